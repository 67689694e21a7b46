// Any bytes as a text frame of the market-data WebSocket: the client's parse and
// mapping, its dispatch by request id to every subject, and what the lists and
// charts read from each delivered value (the quote records, the F10 elements, the
// "JsonTbl" tables of any depth and shape, and the charts' own readers of them: the
// security's table, rows read into bars, the one merge of a live series); and the
// same bytes through the decoder of the whole-market rankings (its quick id peek,
// its parse and mapping on its own thread, and the rows it marks as changed against
// the reply before). Quote replies read straight from their bytes must come out
// exactly as the general path maps them.
#include "fuzz/FuzzSupport.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/QuoteReplyReader.h"
#include "Classes/Core/RealTime/RankingReplyDecoder.h"
#include "Classes/QuoteCharts/ChartFeedRequests.h"
#include "Classes/QuoteCharts/ChartSeries.h"
#include "Platform/Reactive/Disposable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdlib>

namespace {

volatile qsizetype gSink = 0;

// Reads a delivered quote record the way a list row does: every text field.
void readQuote(const core::realtime::StockQuoteRecord &quote)
{
    for (int field = 0; field < core::realtime::StockQuoteRecord::kTextFieldCount; ++field)
        gSink = gSink + quote.text(core::realtime::StockQuoteRecord::Field(field)).size();
    if (const auto again = core::realtime::StockQuoteRecord::fromJson(quote.toJson()); !again)
        std::abort(); // a record writes itself back to JSON that maps again
}

void readMessage(const core::realtime::MarketReplyRecord &message)
{
    const core::realtime::MarketReplyDataRecord &data = message.data();
    gSink = gSink + message.Qid.size() + data.Id.size();
    for (const core::realtime::CodeQuoteRecord &row : data.RepDataQuoteDynaSingle) {
        gSink = gSink + row.Obj.size();
        readQuote(row.Data);
    }
    for (const core::realtime::StockQuoteRecord &quote : data.RepDataStkData)
        readQuote(quote);
    for (const core::realtime::F10RawRecord &record : data.RepDataF10GsgkOutput)
        gSink = gSink + record.fields.size();
    gSink = gSink + data.RepDataXinWenXinXiOutput.size() + data.RepDataJianPanBaoShuChu.size()
        + data.RepDataGeGuTouZiYanBaoOutPut.size() + data.RepDataGongGaoXinXiOutput.size()
        + data.RepDataBlockObjOutput.size();
}

// Walks a table the way the charts do ("data" → rows → cells, tables inside cells),
// bounded so that a frame of 10,000 nested arrays is walked, not recursed into.
void readTable(const QJsonValue &value)
{
    QList<QJsonValue> pending{value};
    int visited = 0;
    while (!pending.isEmpty() && ++visited < 100000) {
        const QJsonValue current = pending.takeLast();
        if (current.isObject()) {
            const QJsonObject object = current.toObject();
            pending.append(object.value(QLatin1String("data")));
            gSink = gSink + object.value(QLatin1String("fields")).toArray().size();
        } else if (current.isArray()) {
            const QJsonArray array = current.toArray();
            for (const QJsonValue &cell : array)
                pending.append(cell);
        } else {
            gSink = gSink + (current.toDouble() > 0) + current.toString().size();
        }
    }
}


// The live series the charts keep across replies: every input merges into them.
QList<QJsonArray> gSeries;
QList<QJsonArray> gSlots;
QList<QJsonObject> gObjectSeries;

// Every list of rows in a table the way the charts find them ("data" → [0] → rows, a
// record's part 1 → "data"), read into bars and merged into the live series.
void readChartRows(const QJsonValue &jsonTbl)
{
    if (const std::optional<QJsonObject> table = quotecharts::ChartFeedRequests::securityTable(jsonTbl))
        gSink = gSink + table->value(QLatin1String("data")).toArray().size();
    QList<QJsonValue> pending{jsonTbl};
    int visited = 0;
    while (!pending.isEmpty() && ++visited < 2000) {
        const QJsonValue current = pending.takeLast();
        QJsonArray candidates;
        if (current.isObject()) {
            candidates = current.toObject().value(QLatin1String("data")).toArray();
        } else if (current.isArray()) {
            candidates = current.toArray();
        } else {
            continue;
        }
        QList<QJsonArray> rows;
        QList<QJsonObject> objectRows;
        for (const QJsonValue &row : std::as_const(candidates)) {
            if (row.isArray())
                rows.append(row.toArray());
            else if (row.isObject())
                objectRows.append(row.toObject());
            pending.append(row);
        }
        for (const quotecharts::PriceBar &bar : quotecharts::barsOfRows(rows))
            gSink = gSink + qsizetype(bar.volume & 1) + (bar.high >= bar.low);
        quotecharts::series::mergePushedRows(gSeries, rows, quotecharts::series::SeriesPush::ByTime);
        quotecharts::series::mergePushedRows(gSlots, rows, quotecharts::series::SeriesPush::LastRow);
        quotecharts::series::mergePushedRows(gObjectSeries, objectRows, quotecharts::series::SeriesPush::ByTime);
    }
    // A long-lived chart drops its series when it asks again; so does this one.
    if (gSeries.size() > 5000)
        gSeries.clear();
    if (gObjectSeries.size() > 5000)
        gObjectSeries.clear();
}

void readObject(const QJsonObject &object)
{
    readTable(object.value(QLatin1String("JsonTbl")));
    readTable(object.value(QLatin1String("Data")).toObject().value(QLatin1String("JsonTbl")));
    readChartRows(object.value(QLatin1String("Data")).toObject().value(QLatin1String("JsonTbl")));
}

reactive::CompositeDisposable *gSubscriptions = nullptr;

void listen(const reactive::Signal<core::realtime::MarketReplyRecord> &signal)
{
    gSubscriptions->add(signal.subscribe([](const core::realtime::MarketReplyRecord &message) { readMessage(message); }));
}

void listen(const reactive::Signal<QJsonObject> &signal)
{
    gSubscriptions->add(signal.subscribe([](const QJsonObject &object) { readObject(object); }));
}

void listen(const reactive::Signal<QJsonValue> &signal)
{
    gSubscriptions->add(signal.subscribe([](const QJsonValue &value) {
        readTable(value);
        readChartRows(value);
    }));
}

void subscribeEverything(core::realtime::MarketDataStore &manager)
{
    gSubscriptions = new reactive::CompositeDisposable;
#define QM_FUZZ_LISTEN(name, Type) listen(manager.name##Among(core::realtime::MarketDataStore::anyOwner));
    QM_WEBSOCKET_SUBJECTS(QM_FUZZ_LISTEN)
#undef QM_FUZZ_LISTEN
    // The hooks run before their subjects send.
    const auto onMessage = [](const core::realtime::MarketReplyRecord &message) { readMessage(message); };
    manager.setCallBack5MinZhangFuBlock(onMessage);
    manager.setCallBackHangyeZhangFuBlock(onMessage);
    manager.setCallBackGaiNianZhangFuBlock(onMessage);
    manager.setCallBackHangYeSortBlock(readObject);
    manager.setCallBackAllZhangFuBlock(onMessage);
    manager.setCallBackAll5MinZhangFuBlock(onMessage);
    manager.setCallBackAllBanKuaiBlock(readObject);
    manager.setCallBackAllBanKuaiZhangFuBlock(onMessage);
}

QObject *gReceiver = nullptr;
core::realtime::RankingReplyDecoder *gDecoder = nullptr;
std::optional<core::realtime::RankingReplyDecoder::Result> gDecoded;

// The decoder's rows marked as changed are exactly those that differ from the reply before.
void checkRowChanges(const core::realtime::MarketReplyRecord &message)
{
    if (!message.stockRowChanges)
        return;
    const QList<core::realtime::StockQuoteRecord> &rows = message.data().RepDataStkData;
    const QList<core::realtime::StockQuoteRecord> &previous = message.stockRowChanges->previous;
    const QList<int> &changed = message.stockRowChanges->changed;
    qsizetype next = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool marked = next < changed.size() && changed.at(next) == i;
        if (marked) {
            ++next;
            continue;
        }
        if (i >= previous.size())
            std::abort(); // a row the reply before did not have is a change
        for (int field = 0; field < core::realtime::StockQuoteRecord::kTextFieldCount; ++field) {
            const auto f = core::realtime::StockQuoteRecord::Field(field);
            if (rows.at(i).text(f) != previous.at(i).text(f))
                std::abort(); // an unmarked row differs
        }
    }
    if (next != changed.size())
        std::abort(); // marks past the rows, or not ascending
}

// Everything a reply read straight from its bytes can hold.
bool sameMessage(const core::realtime::MarketReplyRecord &a, const core::realtime::MarketReplyRecord &b)
{
    if (a.Qid != b.Qid || a.Qid.isNull() != b.Qid.isNull() || a.Err != b.Err || a.Counter != b.Counter
        || a.Data.has_value() != b.Data.has_value())
        return false;
    if (!a.Data)
        return true;
    const core::realtime::MarketReplyDataRecord &x = *a.Data;
    const core::realtime::MarketReplyDataRecord &y = *b.Data;
    if (x.Id != y.Id || x.Id.isNull() != y.Id.isNull() || x.RepDataStkData.size() != y.RepDataStkData.size()
        || !y.RepDataQuoteDynaSingle.isEmpty() || !y.RepDataXinWenXinXiOutput.isEmpty())
        return false;
    for (qsizetype i = 0; i < x.RepDataStkData.size(); ++i) {
        if (!x.RepDataStkData.at(i).sameValues(y.RepDataStkData.at(i)))
            return false;
    }
    return true;
}

void decodeOffThread(const QByteArray &bytes)
{
    static_cast<void>(core::realtime::RankingReplyDecoder::peekQid(bytes));
    gDecoded.reset();
    gDecoder->decode(bytes);
    while (!gDecoded)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The worker maps exactly as the general path (parse, then map) does, whether it
    // read the reply straight from its bytes or parsed it.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool object = error.error == QJsonParseError::NoError && document.isObject();
    std::optional<core::realtime::MarketReplyRecord> general;
    if (object)
        general = foundation::mapModel<core::realtime::MarketReplyRecord>(document.object());
    if (gDecoded->message.has_value() != general.has_value())
        std::abort();
    if (!gDecoded->bytes.isEmpty()) {
        if (!sameMessage(*gDecoded->message, *general))
            std::abort();
    } else if (object && gDecoded->reply != document.object()) {
        std::abort();
    }
    if (const std::optional<core::realtime::MarketReplyRecord> read = core::realtime::QuoteReplyReader::read(bytes);
        read && (!general || !sameMessage(*read, *general)))
        std::abort(); // the direct reader took what the general path refuses, or read it otherwise
    if (gDecoded->message) {
        readMessage(*gDecoded->message);
        checkRowChanges(*gDecoded->message);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    subscribeEverything(core::realtime::MarketDataStore::shareManager());
    gReceiver = new QObject();
    gDecoder = new core::realtime::RankingReplyDecoder(gReceiver, [](const core::realtime::RankingReplyDecoder::Result &result) { gDecoded = result; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    core::realtime::MarketDataStore &manager = core::realtime::MarketDataStore::shareManager();
    // A frame of the client's current connection (none is open here, and the
    // client takes frames of the connection it holds).
    const QByteArray bytes = qmfuzz::bytes(data, size);
    manager.webSocketDidReceiveMessage(manager.webSocket(), bytes);
    // Large ranking replies come back from the client's decoder as posted events.
    qmfuzz::drainEvents();
    decodeOffThread(bytes);
    return 0;
}
