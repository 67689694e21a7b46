#include "Classes/Core/RealTime/RankingReplyDecoder.h"

#include "Classes/Core/RealTime/QuoteReplyReader.h"

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaObject>
#include <QRunnable>
#include <QThread>

#include <limits>

namespace core {

struct RankingReplyDecoder::State {
    QHash<int, QList<StockQuoteRecord>> lastRows; // the rows last decoded per id
};

// What a finished job reaches on the receiver's thread, as long as the decoder lives.
struct RankingReplyDecoder::Hub {
    Done done;
    int pending = 0;
};

namespace {

qsizetype skipSpaces(QByteArrayView bytes, qsizetype at)
{
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r'))
        ++at;
    return at;
}

// Digits after optional spaces and a sign, as the client reads its ids; nothing
// when there are no digits. Stops at the first other character.
std::optional<int> leadingDigits(QByteArrayView text)
{
    qsizetype i = skipSpaces(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    qint64 value = 0;
    const qsizetype first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (i == first)
        return std::nullopt;
    return int(negative ? -value : value);
}

// The rows of `message` against those last decoded for the same id.
void attachRowChanges(MarketReplyRecord &message, int qid, QHash<int, QList<StockQuoteRecord>> &last)
{
    if (!message.Data) {
        last.remove(qid);
        return;
    }
    const QList<StockQuoteRecord> &rows = std::as_const(message.Data->RepDataStkData);
    auto changes = std::make_shared<StockRowChanges>();
    changes->previous = last.value(qid);
    const QList<StockQuoteRecord> &previous = std::as_const(changes->previous);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i >= previous.size() || !rows.at(i).sameValues(previous.at(i)))
            changes->changed.append(int(i));
    }
    last.insert(qid, rows);
    message.stockRowChanges = std::move(changes);
}

} // namespace

RankingReplyDecoder::RankingReplyDecoder(QObject *receiver, Done done)
    : _receiver(receiver)
    , _hub(std::make_shared<Hub>())
    , _state(std::make_shared<State>())
{
    _pool.setMaxThreadCount(1);
    _pool.setThreadPriority(QThread::LowPriority);
    _pool.setObjectName(QStringLiteral("RankingReplyDecoder"));
    _hub->done = std::move(done);
}

RankingReplyDecoder::~RankingReplyDecoder()
{
    _pool.clear();
    _pool.waitForDone();
}

bool RankingReplyDecoder::decodesQid(int qid)
{
    return qid == qidValue(MarketRequestId::AllZhangFu) || qid == qidValue(MarketRequestId::All5MinZhangFu);
}

std::optional<int> RankingReplyDecoder::peekQid(QByteArrayView bytes)
{
    // A quotation mark inside a text is escaped, so `"Qid"` followed by a colon can
    // only be a key; the replies carry it once, at the top.
    constexpr QByteArrayView kKey("\"Qid\"");
    const qsizetype found = bytes.lastIndexOf(kKey);
    if (found < 0 || bytes.indexOf(kKey) != found)
        return std::nullopt;
    qsizetype at = skipSpaces(bytes, found + kKey.size());
    if (at >= bytes.size() || bytes[at] != ':')
        return std::nullopt;
    at = skipSpaces(bytes, at + 1);
    if (at >= bytes.size())
        return std::nullopt;
    if (bytes[at] == '"') {
        const qsizetype close = bytes.indexOf('"', at + 1);
        if (close < 0)
            return std::nullopt;
        const QByteArrayView text = bytes.sliced(at + 1, close - at - 1);
        if (text.contains('\\'))
            return std::nullopt;
        return leadingDigits(text);
    }
    // A number: only a plain integer, ended by a delimiter.
    qsizetype end = at;
    if (end < bytes.size() && bytes[end] == '-')
        ++end;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9')
        ++end;
    if (end == at || end >= bytes.size())
        return std::nullopt;
    const char next = bytes[end];
    if (next != ',' && next != '}' && next != ' ' && next != '\n' && next != '\r' && next != '\t')
        return std::nullopt;
    return leadingDigits(bytes.sliced(at, end - at));
}

bool RankingReplyDecoder::busy() const
{
    return _hub->pending > 0;
}

void RankingReplyDecoder::post(std::function<Result(State &)> job)
{
    ++_hub->pending;
    // The worker holds the hub weakly and never touches it: only the posted call,
    // on the receiver's thread, does.
    _pool.start([state = _state, job = std::move(job), receiver = _receiver, hub = std::weak_ptr<Hub>(_hub)] {
        Result result = job(*state);
        QMetaObject::invokeMethod(
            receiver,
            [hub, result = std::move(result)] {
                if (const std::shared_ptr<Hub> live = hub.lock()) {
                    --live->pending;
                    live->done(result);
                }
            },
            Qt::QueuedConnection);
    });
}

void RankingReplyDecoder::decode(const QByteArray &bytes)
{
    post([bytes](State &state) {
        Result result;
        if (std::optional<MarketReplyRecord> read = QuoteReplyReader::read(bytes)) {
            result.bytes = bytes;
            result.message = std::move(read);
        } else {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
            if (error.error == QJsonParseError::NoError && document.isObject()) {
                result.reply = document.object();
                result.message = fnd::mapModel<MarketReplyRecord>(result.reply);
            }
        }
        if (result.message) {
            const std::optional<int> qid = leadingDigits(result.message->Qid.toLatin1());
            if (qid && decodesQid(*qid))
                attachRowChanges(*result.message, *qid, state.lastRows);
        }
        return result;
    });
}

void RankingReplyDecoder::pass(Result result)
{
    post([result = std::move(result)](State &) { return result; });
}

void RankingReplyDecoder::forget(int qid)
{
    // Behind the replies already given, so none of them is compared with nothing.
    _pool.start([state = _state, qid] { state->lastRows.remove(qid); });
}

} // namespace core
