/*
 * Builds the A-share page's market-data request strings, sends them and listens for replies
 * through the shared client under the owning object, and cancels them by id. Each send claims its
 * request id for the owner before the text goes out with that id's qid filled in. A sector ranking
 * reply is reduced to a choice of concept and industry codes, whose quotes the page then requests.
 */
#include "Classes/Market/AShareMarketRequests.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Market/MarketClient.h"
#include "Classes/Market/MarketRequestText.h"

namespace market {

namespace {

// Claims the id for the owner first, then fills the %1 placeholder with the id's qid value.
void send(const QString &text, core::realtime::MarketRequestId id, QObject *owner)
{
    client().claim(id, owner);
    client().sendData(text.arg(core::realtime::qidValue(id)));
}

// Asks the all-A-share block for five rows (start=0, count=5) sorted by orderBy and subscribed,
// with the qid left as %1 for send. When desc is false the sort is ascending, so ZhangFu with desc
// false gives the five lowest.
QString topText(const QString &orderBy, bool desc, const QString &fields)
{
    return QStringLiteral("/stkdata?gql=block=") + request_text::allAShareBlock() + QStringLiteral("&orderby=") + orderBy
        + QStringLiteral("&desc=") + (desc ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("&start=0&count=5&field=") + fields + QStringLiteral("&mode=2&sub=1&qid=%1");
}

// The page's ids, in the order they are cancelled.
constexpr core::realtime::MarketRequestId kPageRequests[] = {core::realtime::MarketRequestId::Hangqing,       core::realtime::MarketRequestId::DieFu,
                                          core::realtime::MarketRequestId::ZhangFu,        core::realtime::MarketRequestId::HangYeZhangFu,
                                          core::realtime::MarketRequestId::GaiNianZhangFu, core::realtime::MarketRequestId::FiveMinZhangFu,
                                          core::realtime::MarketRequestId::FiveMinDieFu,   core::realtime::MarketRequestId::HangYeSort};

const QString kTopFields = QStringLiteral("ZhongWenJianCheng,ZuiXinJia,ZhangFu");
const QString kFiveMinTopFields = QStringLiteral("FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu");

// An empty code list returns before the claim, so the id is neither owned nor sent. The qid is
// appended as a number, not through arg.
void sendSectorQuotes(const QStringList &codes, core::realtime::MarketRequestId id, QObject *owner)
{
    if (codes.isEmpty())
        return;
    client().claim(id, owner);
    client().sendData(QStringLiteral("/stkdata?obj=") + request_text::codeList(codes)
                      + QStringLiteral("&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                       "ZuiXinJia,LingZhangGu&qid=")
                      + QString::number(core::realtime::qidValue(id)));
}

// A code counts as a concept sector when it starts with either of these two prefixes. The industry
// prefix differs from both, so no code passes both tests.
bool isConcept(const QString &code)
{
    return code.startsWith(QLatin1String("B$993")) || code.startsWith(QLatin1String("B$994"));
}

bool isIndustry(const QString &code)
{
    return code.startsWith(QLatin1String("B$991"));
}

// One step of either pass: an entry is taken unless its value is an explicit null.
void take(const QJsonValue &entry, qsizetype most, QStringList &concepts, QStringList &industries)
{
    const QJsonObject object = entry.toObject();
    const QString code = object.value(QStringLiteral("Obj")).toString();
    // Only a Value key that is present and null excludes the entry; a missing Value key still lets
    // it be taken.
    const bool nullValue = object.contains(QStringLiteral("Value")) && object.value(QStringLiteral("Value")).isNull();
    // The size check runs before the append, so a list can grow to most + 1. With most 2, a list
    // stops at three codes.
    if (concepts.size() <= most && isConcept(code) && !nullValue)
        concepts.append(code);
    if (industries.size() <= most && isIndustry(code) && !nullValue)
        industries.append(code);
}

} // namespace

void AShareMarketRequests::getIndexInfo()
{
    send(QStringLiteral("/quote/dyna?obj=SH000001,SZ399001,SZ399006,SH000300,SH000016,SH000905&field=Id,ZhangFu,"
                        "ZhangDie,ZuiXinJia&sub=1&qid=%1"),
         core::realtime::MarketRequestId::Hangqing, _owner);
}

void AShareMarketRequests::getZhangFuTop10()
{
    send(topText(QStringLiteral("ZhangFu"), true, kTopFields), core::realtime::MarketRequestId::ZhangFu, _owner);
}

void AShareMarketRequests::getDieFuTop10()
{
    send(topText(QStringLiteral("ZhangFu"), false, kTopFields), core::realtime::MarketRequestId::DieFu, _owner);
}

void AShareMarketRequests::get5MinZhangFu()
{
    send(topText(QStringLiteral("FenZhongZhangFu5"), true, kFiveMinTopFields), core::realtime::MarketRequestId::FiveMinZhangFu, _owner);
}

void AShareMarketRequests::get5MinDieFu()
{
    send(topText(QStringLiteral("FenZhongZhangFu5"), false, kFiveMinTopFields), core::realtime::MarketRequestId::FiveMinDieFu, _owner);
}

void AShareMarketRequests::getHangYeSort()
{
    send(QStringLiteral("/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=%1"),
         core::realtime::MarketRequestId::HangYeSort, _owner);
}

void AShareMarketRequests::getHangYeZhangFu(const QStringList &codes)
{
    sendSectorQuotes(codes, core::realtime::MarketRequestId::HangYeZhangFu, _owner);
}

void AShareMarketRequests::getGaiNianZhangFu(const QStringList &codes)
{
    sendSectorQuotes(codes, core::realtime::MarketRequestId::GaiNianZhangFu, _owner);
}

void AShareMarketRequests::cancelAllSubscribe()
{
    // Cancels every page id in kPageRequests order, whoever claimed it. cancelOwnedSubscribes
    // walks the same list but acts only where _owner is the owner.
    for (const core::realtime::MarketRequestId id : kPageRequests)
        client().cancelWithQid(id);
}

void AShareMarketRequests::cancelOwnedSubscribes() const
{
    for (const core::realtime::MarketRequestId id : kPageRequests)
        client().cancelIfOwner(id, _owner);
}

AShareMarketRequests::SectorChoice AShareMarketRequests::getHangyeTop3AndBottom3(const QJsonArray &ranking)
{
    // The head pass takes up to three of each kind, then the tail pass fills each list up to six.
    SectorChoice choice;
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        take(ranking.at(i), 2, choice.GaiNian, choice.HangYe);
        // Stops early only when both kinds have exactly three. If one kind has fewer than three in
        // the whole ranking, the pass walks to the end.
        if (choice.GaiNian.size() == 3 && choice.HangYe.size() == 3)
            break;
    }
    // Walks back from the last entry. take does not check for duplicates, so on a short ranking a
    // code taken from the head can be taken again here.
    for (qsizetype i = ranking.size() - 1; i >= 0; --i) {
        take(ranking.at(i), 5, choice.GaiNian, choice.HangYe);
        if (choice.GaiNian.size() == 6 && choice.HangYe.size() == 6)
            break;
    }
    return choice;
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::getIndexInfoSignal() const
{
    return client().callBackHangqing(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::getZhangFuTop10Signal() const
{
    return client().callBackZhangFu(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::getDieFuTop10Signal() const
{
    return client().callBackDieFu(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::get5MinZhangFuSignal() const
{
    return client().callBack5MinZhangFu(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::get5MinDieFuSignal() const
{
    return client().callBack5MinDieFu(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::getHangYeZhangFuSignal() const
{
    return client().callBackHangYeZhangFu(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> AShareMarketRequests::getGaiNianZhangFuSignal() const
{
    return client().callBackGaiNianZhangFu(_owner);
}

reactive::Signal<AShareMarketRequests::SectorChoice> AShareMarketRequests::getHangYeSortSignal() const
{
    return client().callBackHangYeSort(_owner).map([](const QJsonObject &data) {
        // The old sector quote ids are cancelled before the new choice reaches subscribers, which
        // then request quotes for the new codes under the same two ids.
        client().cancelWithQid(core::realtime::MarketRequestId::HangYeZhangFu);
        client().cancelWithQid(core::realtime::MarketRequestId::GaiNianZhangFu);
        // A missing RepDataPaiXu gives an empty array and so an empty choice.
        return getHangyeTop3AndBottom3(data.value(QStringLiteral("RepDataPaiXu")).toArray());
    });
}

} // namespace market
