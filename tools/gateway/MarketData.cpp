/*
 * Builds and runs a made-up A-share market that a seed fully decides. The constructor draws the
 * indexes, stocks, sectors and world codes, then replays the minutes of the market day already
 * over at `now`. Securities sit in two lists with a code hash each: `_securities` (ids from 1) and
 * `_registered` (sectors, world codes, lookup extras and new stocks, ids from 5001). Each group
 * draws from its own random stream, swapped into `_rng` while `makeStock` runs, so adding a group
 * leaves the other groups' numbers unchanged. `advance()` offers every security one tick through
 * `step()`, which moves the quote, volume, minute bar and tape. `record()` and `fullRecord()` turn
 * a security into the vendor's JSON fields.
 */
#include "tools/gateway/MarketData.h"

#include "tools/gateway/MadeUpNames.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketNumbers.h"
#include "tools/gateway/WorldLists.h"

#include <QDateTime>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

// The base stocks' codes: Shanghai SH600000 to SH600297 in steps of three, Shenzhen SZ000001 to
// SZ000119 in steps of two, and growth board SZ300001 to SZ300118 in steps of three.
constexpr int kShanghaiStocks = 100;
constexpr int kShenzhenStocks = 60;
constexpr int kGrowthStocks = 40;
constexpr int kShanghaiFirst = 600000;
constexpr int kShanghaiStep = 3;
constexpr int kShenzhenFirst = 1;
constexpr int kShenzhenStep = 2;
constexpr int kGrowthFirst = 300001;
constexpr int kGrowthStep = 3;
constexpr int kSecurityCodeDigits = 6;

// The daily limit as a share of the previous close. With a close of 10.00, the main board's
// ceiling and floor are 11.00 and 9.00, and the growth board's are 12.00 and 8.00.
constexpr double kMainBoardLimit = 0.1;
constexpr double kGrowthBoardLimit = 0.2;
constexpr double kPriceTick = 0.01;
constexpr int kOrderBookLevels = 5;

constexpr int kLongestChangeMinutes = 5;
// One entry per tick over five minutes, plus the current price, so `changeOver(s, 5)` can read the
// price exactly five minutes back.
constexpr qsizetype kHistoryLength = kLongestChangeMinutes * kTicksPerMinute + 1;
// The opening volume is this many typical ticks. It is also the floor of the expected volume
// behind "LiangBi", so that ratio is 1.00 at the open.
constexpr int kOpeningTicks = 20;
constexpr int kMaxTradesPerTick = 60;

// These are probabilities compared with `uniform()`: about 3% of drawn stocks are suspended, about
// 40% are open to margin, and half of all trades are buys.
constexpr double kSuspendedShare = 0.03;
constexpr double kMarginShare = 0.4;
constexpr double kBuyShare = 0.5;

const QString kPennyStock = QStringLiteral("SZ000003");
// Stocks the stock screen's tests name: one open for margin trading, one suspended
// and one that trades all day at its previous close (neither of the last two is
// open for margin trading).
const QString kMarginStock = QStringLiteral("SH600000");
const QString kSuspendedStock = QStringLiteral("SH600003");
const QString kFlatStock = QStringLiteral("SH600006");
// Share counts and market values are quoted in units of ten thousand (万).
constexpr double kWan = 10000;
// The penny stock's previous close. `makeStock` rescales its open so that it keeps the drawn
// opening gap.
constexpr double kPennyClose = 0.85;
const QTime kAuctionTime(9, 25);
constexpr int kMorningSlots = MarketCalendar::kMorningSlots;

// The minutes of the session made up when the market opens draw from this stream.
constexpr quint64 kSessionStream = 0x73657373696F6Eull;

// Codes the tests and the app's defaults name; they always trade.
const QStringList kAlwaysTrading = {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), kPennyStock};

// References to the made-up name parts. `addStocks` combines every head with every tail, so there
// must be at least 200 combinations.
const QStringList &kNameHeads = MadeUpNames::companyHeads();
const QStringList &kNameTails = MadeUpNames::companyTails();

// `level` is only a centre: the previous close is drawn within ±10% of it, so 3000 gives something
// between 2700 and 3300.
struct IndexSeed
{
    const char *code;
    const char *name;
    double level;
};
const IndexSeed kIndexes[] = {
    {"SH000001", "上证指数", 3000},
    {"SZ399001", "深证成指", 10000},
    {"SZ399006", "创业板指", 2000},
    {"SH000300", "沪深300", 3800},
};
// Added later than the others: they draw from a stream of their own, so the
// securities above come out as they always did.
const IndexSeed kLaterIndexes[] = {
    {"SH000016", "上证50", 2600},
    {"SH000905", "中证500", 6000},
};
// XOR-ed with the seed in the constructor to give the later indexes a stream of their own.
constexpr quint64 kLaterStream = 0x5eed0016u;
// The extra stocks: codes from SH603000 on, names with one of these endings.
constexpr quint64 kExtraStream = 0x5eed0603u;
// Extra stock i gets code SH(603000 + i), so the first one is SH603000.
constexpr int kExtraFirst = 603000;
// The registered codes (sectors, world codes, lookup and IPO stocks): a stream and an id
// range of their own, after the most stocks a market can have.
constexpr quint64 kRegistryStream = 0x5eed0b10cull;
// Registered codes are numbered from here in the order `addRegistered` appends them.
constexpr int kRegistryFirstId = 5001;
// The members the world lists took on later: registered last, from a stream of their own.
constexpr quint64 kListMemberStream = 0x5eed0b11dull;
// A sector's level at the previous close, and the share of its level a tick moves at most.
constexpr double kLowestSectorLevel = 800;
// A sector's previous close is drawn uniformly between these two levels.
constexpr double kHighestSectorLevel = 1300;
// Each tick moves a stock's walk by a bell-curved share of its price (about kStockTickMove
// on average) and never by more than kMostTicksPerStep price ticks; an index or sector by
// at most kMostIndexStepShare of its level. The daily limit bounds both.
constexpr double kStockTickMove = 0.0002;
constexpr double kIndexTickMove = 0.00007;
constexpr int kMostTicksPerStep = 3;
constexpr double kMostIndexStepShare = 0.0005;
constexpr double kStarBoardLimit = 0.2;
constexpr double kWorldLimit = 0.1;
const QStringList kExtraNameEndings = {
    QStringLiteral("发展"), QStringLiteral("集团"), QStringLiteral("实业"), QStringLiteral("创新"), QStringLiteral("国际"),
};

// Rounds to the nearest whole lot and never returns less than one lot, so zero or negative input
// still gives one lot.
qint64 roundToLot(double shares)
{
    return std::max<qint64>(kLot, qint64(std::llround(shares / kLot)) * kLot);
}

// Left-pads the number to six digits: `code("SZ", 1)` gives "SZ000001".
QString code(const char *market, int number)
{
    return QLatin1String(market) + QString::number(number).rightJustified(kSecurityCodeDigits, QLatin1Char('0'));
}

} // namespace

// The order of construction fixes every id and every stream position. Indexes and base stocks come
// first, then the later indexes, then the extras. `_firstLater` and `_firstExtra` mark where
// `advance` switches streams.
MarketData::MarketData(quint32 seed, const QDateTime &now, int extraStocks)
    : _seed(seed)
    , _rng(seed)
    , _laterRng(quint64(seed) ^ kLaterStream)
    , _extraRng(quint64(seed) ^ kExtraStream)
    , _registryRng(quint64(seed) ^ kRegistryStream)
    , _listMemberRng(quint64(seed) ^ kListMemberStream)
    , _day(MarketCalendar::marketDay(now))
    , _history(seed, _day)
{
    // `slotCount` is measured on the market day, so an instant before the open, at night or on a
    // weekend gives the whole session (241 slots).
    const int slotCount = MarketCalendar::slotsOver(_day, now);
    _closedAtOpening = slotCount >= MarketCalendar::kMinuteSlots;
    addIndexes();
    addStocks();
    _firstLater = _securities.size();
    addLaterIndexes();
    static_assert(kShanghaiStocks + kShenzhenStocks + kGrowthStocks == kBaseStocks);
    _firstExtra = _securities.size();
    // The clamp turns a negative request into no extras and caps the total at `kMostStocks`.
    addExtraStocks(std::clamp(extraStocks, 0, kMostStocks - kBaseStocks));
    // Ids are assigned before `playMinutes`, because its stream is keyed on the id.
    // `openChartData` must run first: `playMinutes` returns without change when no minute is over,
    // which leaves the opening bar and the auction trade in place.
    for (qsizetype i = 0; i < _securities.size(); ++i) {
        _securities[i].id = int(i) + 1;
        _byCode.insert(_securities.at(i).code, i);
        openChartData(_securities[i]);
        playMinutes(_securities[i], slotCount);
    }
    addRegistered();
    for (qsizetype i = 0; i < _registered.size(); ++i) {
        _registered[i].id = kRegistryFirstId + int(i);
        _registeredByCode.insert(_registered.at(i).code, i);
        openChartData(_registered[i]);
        playMinutes(_registered[i], slotCount);
    }
    // A market built at 10:00:30 has 30 slots over, so it resumes from tick 30 ×
    // `kTicksPerMinute`.
    _ticks = slotCount * kTicksPerMinute;
}

// Returns the first `count` non-index codes of `_securities` in list order, so SH600000 comes
// first. Registered codes are never included, and a count of zero or less gives an empty list.
QStringList MarketData::stockCodes(int count) const
{
    QStringList codes;
    for (const Security &security : _securities) {
        if (codes.size() >= count)
            break;
        if (!security.index)
            codes.append(security.code);
    }
    return codes;
}

const QString &MarketData::marginStockCode()
{
    return kMarginStock;
}

const QString &MarketData::suspendedStockCode()
{
    return kSuspendedStock;
}

const QString &MarketData::flatStockCode()
{
    return kFlatStock;
}

const QString &MarketData::pennyStockCode()
{
    return kPennyStock;
}

// The call auction traded the opening volume at the open; the 09:30 minute starts empty.
void MarketData::openChartData(Security &s) const
{
    // The auction bar at 09:25 carries all the opening volume and amount. The 09:30 bar starts at
    // the open with no volume. A suspended stock has no volume and therefore gets no auction
    // trade.
    const qint64 auctionTime = beijingSeconds(_day, kAuctionTime);
    const double open = s.open;
    s.auction = MinuteBar{auctionTime, open, open, open, open, s.volume, s.amount, open};
    s.minutes = {MinuteBar{beijingSeconds(_day, MarketCalendar::kOpeningTime), open, open, open, open, 0, 0, open}};
    s.tape.clear();
    if (s.volume > 0)
        s.tape.append(Trade{auctionTime, open, s.volume, true});
}

// The first `slotCount` minute slots of the session, made up a minute at a time from a
// stream of the security's own (the ticks' streams stay as they were), then the next
// minute's empty bar while the session lasts. A suspended stock does not trade.
void MarketData::playMinutes(Security &s, int slotCount) const
{
    // Only suspended stocks and suspended sectors are skipped here. Other index-flagged codes,
    // such as world levels, are still played even when marked suspended.
    const int played = std::min(slotCount, MarketCalendar::kMinuteSlots);
    if (played <= 0 || (s.suspended && (!s.index || s.sector)))
        return;
    // Mixing the seed, the id and the day means a security's replayed minutes depend only on these
    // three, not on how many other securities exist.
    Rng rng((quint64(_seed) << 40) ^ (quint64(s.id) << 20) ^ quint64(_day.toJulianDay()) ^ kSessionStream);
    const bool flat = s.code == kFlatStock;
    // An index walks a third of a stock's move.
    const double move = s.index ? kMinuteMove / 3 : kMinuteMove;
    const double ceiling = round2(s.prevClose * (1 + s.limitRatio));
    const double floor = std::max(kMinPrice, round2(s.prevClose * (1 - s.limitRatio)));
    s.minutes.clear();
    double price = s.last;
    for (int slot = 0; slot < played; ++slot) {
        const double open = price;
        // The flat stock closes every minute at its previous close. Any other security moves by a
        // uniform share within ±`move` of the minute's open, rounded to the fen and kept within
        // the limits.
        price = flat ? s.prevClose : std::clamp(round2(open * (1 + rng.uniform(-move, move))), floor, ceiling);
        const double wick = flat ? 0 : kMinuteWick;
        MinuteBar bar;
        bar.time = beijingSeconds(_day, slotTime(slot));
        bar.open = open;
        bar.close = price;
        // The wicks stretch the high above the larger of open and close, and the low below the
        // smaller, but never past the daily limits.
        bar.high = std::min(ceiling, round2(std::max(open, price) * (1 + rng.uniform(0, wick))));
        bar.low = std::max(floor, round2(std::min(open, price) * (1 - rng.uniform(0, wick))));
        bar.volume = roundToLot(double(s.typicalTickVolume) * kTicksPerMinute
                                * rng.uniform(kLeastMinuteVolume, kMostMinuteVolume));
        bar.amount = std::round(double(bar.volume) * price);
        s.volume += bar.volume;
        s.amount += bar.amount;
        // Outer (buy) volume takes between 25% and 75% of the bar's volume, and is capped so it
        // never exceeds the total volume.
        s.outerVolume += roundToLot(double(bar.volume) * rng.uniform(kBuyShare / 2, kBuyShare * 1.5));
        s.outerVolume = std::min(s.outerVolume, s.volume);
        s.lastVolume = roundToLot(double(bar.volume) / kTicksPerMinute);
        s.trades += rng.bounded(kTicksPerMinute, kTicksPerMinute * kMaxTradesPerTick);
        s.high = std::max(s.high, bar.high);
        s.low = std::min(s.low, bar.low);
        // The running average includes the auction volume, since `s.volume` and `s.amount` started
        // from the opening values.
        bar.average = s.amount / double(s.volume);
        s.minutes.append(bar);
    }
    s.last = price;
    // The price history holds a price a tick: each minute's close for its ticks.
    s.history.clear();
    // Keeps the last six minutes' closes, each repeated once per tick, then trims to
    // `kHistoryLength`. With 100 slots played, slots 94 to 99 fill `6 × kTicksPerMinute` entries.
    // The trimmed history starts at slot 94's last entry, so `changeOver(s, 5)` compares with slot
    // 94's close.
    for (int slot = std::max(0, played - kLongestChangeMinutes - 1); slot < played; ++slot) {
        for (int tick = 0; tick < kTicksPerMinute; ++tick)
            s.history.append(s.minutes.at(slot).close);
    }
    s.history = s.history.mid(std::max<qsizetype>(0, s.history.size() - kHistoryLength));
    // The last minute's final trades.
    s.tape.clear();
    // Built backwards from the last tick of the last played minute. Each trade stores the
    // cumulative volume at that tick, which falls by `lastVolume` per step back, the same meaning
    // `recordTrade` gives the field.
    qint64 cumulative = s.volume;
    for (int k = 0; k < kTapeLength; ++k) {
        const int tick = played * kTicksPerMinute - 1 - k;
        s.tape.prepend(Trade{tickTime(tick), price, cumulative, rng.uniform() < kBuyShare});
        cumulative -= s.lastVolume;
    }
    // While the session lasts, the next slot gets an empty bar at the current price, which
    // `recordTrade` then fills.
    if (played < MarketCalendar::kMinuteSlots) {
        const double average = s.amount / double(s.volume);
        s.minutes.append(MinuteBar{beijingSeconds(_day, slotTime(played)), price, price, price, price, 0, 0, average});
    }
}

// The wall time of the tick that makes `ticks` ticks since the open, three seconds
// apart within each minute slot; every tick after the close is at 15:00.
qint64 MarketData::tickTime(int ticks) const
{
    // In the afternoon a slot's ticks fall in the minute before its bar's stamp. Slot 121's ticks
    // start at 13:00:00 while `slotTime(121)` is 13:01. In the morning, slot s starts at 09:30 + s
    // minutes, the same as its bar.
    const int slot = ticks / kTicksPerMinute;
    if (slot >= MarketCalendar::kMinuteSlots)
        return beijingSeconds(_day, MarketCalendar::kClosingTime);
    const QTime start = slot <= kMorningSlots
        ? MarketCalendar::kOpeningTime.addSecs(qint64(slot) * MarketCalendar::kSecondsPerMinute)
        : MarketCalendar::kAfternoonOpeningTime.addSecs(qint64(slot - kMorningSlots - 1)
                                                        * MarketCalendar::kSecondsPerMinute);
    return beijingSeconds(_day, start) + qint64(ticks % kTicksPerMinute) * kSecondsPerTick;
}

void MarketData::recordTrade(Security &s, qint64 shares, bool buy) const
{
    // The slot comes from elapsed tick seconds and is capped at the last slot, so ticks after the
    // close land in the 15:00 bar.
    const int slot = std::min(kLastMinuteSlot, _ticks * kSecondsPerTick / MarketCalendar::kSecondsPerMinute);
    const qint64 slotStart = beijingSeconds(_day, slotTime(slot));
    const double price = s.last;
    // `step` has already added this trade to `s.volume` and `s.amount`, so the average includes
    // it.
    const double average = s.volume > 0 ? s.amount / double(s.volume) : price;
    // The first tick of a new slot opens that slot's bar at the current price. Later ticks of the
    // same slot widen and close it.
    if (s.minutes.isEmpty() || s.minutes.constLast().time != slotStart)
        s.minutes.append(MinuteBar{slotStart, price, price, price, price, 0, 0, average});
    MinuteBar &bar = s.minutes.last();
    bar.high = std::max(bar.high, price);
    bar.low = std::min(bar.low, price);
    bar.close = price;
    bar.volume += shares;
    bar.amount += std::round(double(shares) * price);
    bar.average = average;

    // The tape keeps only the newest `kTapeLength` trades, dropping the oldest first.
    s.tape.append(Trade{tickTime(_ticks), price, s.volume, buy});
    while (s.tape.size() > kTapeLength)
        s.tape.removeFirst();
}

const QStringList &MarketData::indexCodes()
{
    // Built once, and holds only the four first indexes, not the later ones.
    static const QStringList codes = [] {
        QStringList list;
        for (const auto &index : kIndexes)
            list.append(QLatin1String(index.code));
        return list;
    }();
    return codes;
}

void MarketData::addIndexes()
{
    constexpr double kLevelSpread = 0.1;
    constexpr int kIndexTickLots = 100000;
    constexpr int kMostIndexTickSteps = 10;
    for (const auto &seed : kIndexes) {
        Security index;
        index.code = QLatin1String(seed.code);
        index.name = QString::fromUtf8(seed.name);
        index.index = true;
        index.limitRatio = kMainBoardLimit;
        index.prevClose = round2(seed.level * _rng.uniform(1 - kLevelSpread, 1 + kLevelSpread));
        index.open = index.last = index.high = index.low = index.prevClose;
        index.history = {index.prevClose};
        // Index tick volume is a drawn multiple of 100000 lots.
        index.typicalTickVolume = kIndexTickLots * kLot * _rng.bounded(1, kMostIndexTickSteps);
        _securities.append(index);
    }
}

void MarketData::addLaterIndexes()
{
    // Same shape as `addIndexes`, but every draw comes from `_laterRng`, so the main stream's
    // draws for the base securities are untouched.
    for (const auto &seed : kLaterIndexes) {
        Security index;
        index.code = QLatin1String(seed.code);
        index.name = QString::fromUtf8(seed.name);
        index.index = true;
        index.limitRatio = kMainBoardLimit;
        index.prevClose = round2(seed.level * _laterRng.uniform(0.9, 1.1));
        index.open = index.last = index.high = index.low = index.prevClose;
        index.history = {index.prevClose};
        index.typicalTickVolume = 100000 * kLot * _laterRng.bounded(1, 10);
        _securities.append(index);
    }
}

void MarketData::addStocks()
{
    QStringList names;
    for (const QString &head : kNameHeads) {
        for (const QString &tail : kNameTails)
            names.append(head + tail);
    }
    // A Fisher–Yates shuffle on the main stream. It decides which name each base stock gets.
    for (qsizetype i = names.size() - 1; i > 0; --i)
        names.swapItemsAt(i, qsizetype(_rng.next() % quint64(i + 1)));

    // Names are dealt in order to Shanghai, then Shenzhen main board, then growth board, so each
    // name is used once.
    qsizetype next = 0;
    for (int i = 0; i < kShanghaiStocks; ++i)
        addStock(code("SH", kShanghaiFirst + i * kShanghaiStep), names.at(next++), kMainBoardLimit);
    for (int i = 0; i < kShenzhenStocks; ++i)
        addStock(code("SZ", kShenzhenFirst + i * kShenzhenStep), names.at(next++), kMainBoardLimit);
    for (int i = 0; i < kGrowthStocks; ++i)
        addStock(code("SZ", kGrowthFirst + i * kGrowthStep), names.at(next++), kGrowthBoardLimit);
}

void MarketData::addExtraStocks(int count)
{
    // addStock draws from the main stream: the extras get theirs in its place.
    const Rng main = _rng;
    _rng = _extraRng;
    const qsizetype names = kNameHeads.size() * kNameTails.size();
    for (int i = 0; i < count; ++i) {
        // The head cycles fastest, then the tail, then the ending. With H heads, extra H + 2 gets
        // head 2, tail 1 and the first ending.
        const QString name = kNameHeads.at(i % kNameHeads.size()) + kNameTails.at(i / kNameHeads.size() % kNameTails.size())
                             + kExtraNameEndings.at(i / names % kExtraNameEndings.size());
        addStock(code("SH", kExtraFirst + i), name, kMainBoardLimit);
    }
    _extraRng = _rng;
    _rng = main;
}

void MarketData::addStock(const QString &stockCode, const QString &name, double limitRatio)
{
    _securities.append(makeStock(stockCode, name, limitRatio));
}

Security MarketData::makeStock(const QString &stockCode, const QString &name, double limitRatio)
{
    constexpr double kLowestClose = 3;
    constexpr double kHighestClose = 60;
    constexpr double kOpeningGap = 0.02;
    constexpr double kFewestShares = 2e8;
    constexpr double kMostShares = 5e9;
    constexpr double kLeastFloat = 0.5;
    constexpr int kFewestTickLots = 50;
    constexpr int kMostTickLots = 2000;
    constexpr double kLeastEarnings = 0.05;
    constexpr double kMostEarnings = 2.5;
    constexpr double kLeastBook = 1;
    constexpr double kMostBook = 15;

    Security stock;
    stock.code = stockCode;
    stock.name = name;
    stock.limitRatio = limitRatio;
    stock.prevClose = round2(_rng.uniform(kLowestClose, kHighestClose));
    stock.open = round2(stock.prevClose * (1 + _rng.uniform(-kOpeningGap, kOpeningGap)));
    if (stockCode == kPennyStock) {
        // Keeps the drawn opening gap: with a drawn close of 20.00 and open of 20.20, the open
        // becomes round2(0.85 × 20.20 / 20.00) = 0.86.
        stock.open = round2(kPennyClose * stock.open / stock.prevClose);
        stock.prevClose = kPennyClose;
    }
    stock.totalShares = std::round(_rng.uniform(kFewestShares, kMostShares));
    stock.floatShares = std::round(stock.totalShares * _rng.uniform(kLeastFloat, 1));
    stock.earningsPerShare = round2(_rng.uniform(kLeastEarnings, kMostEarnings));
    stock.bookPerShare = round2(_rng.uniform(kLeastBook, kMostBook));
    stock.typicalTickVolume = kLot * _rng.bounded(kFewestTickLots, kMostTickLots);
    // Codes in `kAlwaysTrading` are always open to margin and are never suspended by the draw.
    stock.marginTrading = _rng.uniform() < kMarginShare || kAlwaysTrading.contains(stockCode);
    stock.suspended = _rng.uniform() < kSuspendedShare && !kAlwaysTrading.contains(stockCode);
    // Fixed after the draws, so the other stocks come out as they always did.
    if (stockCode == kMarginStock)
        stock.marginTrading = true;
    if (stockCode == kSuspendedStock || stockCode == kFlatStock)
        stock.marginTrading = false;
    // The named suspended stock is always suspended, and the flat stock never is, whatever was
    // drawn.
    stock.suspended = (stock.suspended || stockCode == kSuspendedStock) && stockCode != kFlatStock;
    if (stockCode == kFlatStock)
        stock.open = stock.prevClose;
    // A suspended stock sits at its previous close with no opening volume, amount or trades.
    if (stock.suspended) {
        stock.open = stock.last = stock.high = stock.low = stock.prevClose;
        stock.history = {stock.last};
    } else {
        stock.last = stock.high = stock.low = stock.open;
        stock.history = {stock.last};
        stock.volume = stock.typicalTickVolume * kOpeningTicks;
        stock.outerVolume = stock.volume / 2;
        stock.lastVolume = stock.typicalTickVolume;
        stock.amount = std::round(double(stock.volume) * stock.open);
        stock.trades = kOpeningTicks * kMaxTradesPerTick / 2;
    }
    return stock;
}

const Security *MarketData::find(const QString &securityCode) const
{
    // `_securities` is searched first, so a code in both lists resolves to the base entry. An
    // unknown code gives null.
    if (const auto it = _byCode.constFind(securityCode); it != _byCode.cend())
        return &_securities.at(*it);
    const auto it = _registeredByCode.constFind(securityCode);
    return it == _registeredByCode.cend() ? nullptr : &_registered.at(*it);
}

Security *MarketData::findMutable(const QString &code)
{
    // The `const_cast` is sound because the lists it points into belong to this non-const object.
    return const_cast<Security *>(find(code));
}

const Security *MarketData::findNamed(const QString &name) const
{
    // A linear scan in list order, returning the first security with that exact name, or null.
    for (const QList<Security> *list : {&_securities, &_registered}) {
        for (const Security &security : *list) {
            if (security.name == name)
                return &security;
        }
    }
    return nullptr;
}

const QList<QPair<QString, QString>> &MarketData::lookupExtras()
{
    // A STAR-market pair, two B shares and a growth-board stock the lists do not show.
    static const QList<QPair<QString, QString>> extras = {
        {QStringLiteral("SH688001"), MadeUpNames::company(688001)},
        {QStringLiteral("SH688002"), MadeUpNames::company(688002)},
        {QStringLiteral("SH900901"), MadeUpNames::company(900901) + QStringLiteral("B股")},
        {QStringLiteral("SZ200011"), MadeUpNames::company(200011) + QStringLiteral("B股")},
        {QStringLiteral("SZ300750"), MadeUpNames::company(300750)},
    };
    return extras;
}

namespace {

// A stock the draws left suspended, trading from its open instead.
Security trading(Security s)
{
    // Puts a suspended stock into the same opening state `makeStock` gives a trading one. Its
    // prices stay at the previous close that suspension set.
    if (!s.suspended)
        return s;
    s.suspended = false;
    s.volume = s.typicalTickVolume * kOpeningTicks;
    s.outerVolume = s.volume / 2;
    s.lastVolume = s.typicalTickVolume;
    s.amount = std::round(double(s.volume) * s.open);
    s.trades = kOpeningTicks * kMaxTradesPerTick / 2;
    return s;
}

} // namespace

// Sectors come first (in `MarketBlocks::sectors()` order), then world codes not in `joinedLists`,
// lookup extras and new stocks, all from the registry stream. List members follow from their own
// stream. `_firstListMember` marks the switch for `advance`.
void MarketData::addRegistered()
{
    // makeStock draws from the main stream: the registered codes get theirs in its place.
    const Rng main = _rng;
    _rng = _registryRng;
    for (const Sector &sector : MarketBlocks::sectors()) {
        Security s;
        s.code = sector.code;
        s.name = sector.name;
        s.index = true;
        s.sector = true;
        s.members = sector.members;
        // A sector without members never trades.
        s.suspended = sector.members.isEmpty();
        s.limitRatio = kMainBoardLimit;
        // The sector's open lies within ±0.5% of its previous close. Its opening amount is the
        // volume times ten, not times its level.
        s.prevClose = round2(_rng.uniform(kLowestSectorLevel, kHighestSectorLevel));
        s.open = round2(s.prevClose * (1 + _rng.uniform(-0.005, 0.005)));
        if (s.suspended)
            s.open = s.prevClose;
        s.last = s.high = s.low = s.open;
        s.history = {s.last};
        s.typicalTickVolume = 20000 * kLot * _rng.bounded(1, 10);
        s.volume = s.typicalTickVolume * kOpeningTicks;
        s.amount = std::round(double(s.volume) * 10);
        _registered.append(s);
    }
    const auto addWorld = [this](const WorldSecurity &world) {
        // Letters after the market: a stock of Hong Kong ("HK" and five digits) or the US
        // ("US…"); the tiles, global indexes, commodities and currencies are levels.
        const bool stock = (world.code.startsWith(QLatin1String("HK")) && world.code.mid(2).toInt() > 0)
            || world.code.startsWith(QLatin1String("US"));
        // The drawn opening gap is carried over to the world close. A drawn close of 20.00 with
        // open 20.40 and a world close of 300 gives an open of 306, never below `kMinPrice`.
        Security s = trading(makeStock(world.code, world.name, kWorldLimit));
        const double open = round2(world.prevClose * s.open / s.prevClose);
        s.prevClose = world.prevClose;
        s.open = s.last = s.high = s.low = std::max(kMinPrice, open);
        s.history = {s.last};
        s.index = !stock;
        s.marginTrading = false;
        s.suspended = world.suspended;
        if (s.suspended) {
            s.open = s.last = s.high = s.low = s.prevClose;
            s.history = {s.last};
        }
        // Recomputed because the open changed. The volume stays as `trading` set it.
        s.amount = std::round(double(s.volume) * s.open);
        _registered.append(s);
    };
    for (const WorldSecurity &world : MarketBlocks::worldSecurities()) {
        if (!world.joinedLists)
            addWorld(world);
    }
    for (const auto &[extraCode, name] : lookupExtras()) {
        // STAR-market and growth-board codes get the wider limit.
        const bool wideLimit = extraCode.startsWith(QLatin1String("SH688")) || extraCode.startsWith(QLatin1String("SZ300"));
        _registered.append(trading(makeStock(extraCode, name, wideLimit ? kStarBoardLimit : kMainBoardLimit)));
    }
    for (const auto &[ipoCode, name] : WorldLists::newStocks())
        _registered.append(trading(makeStock(ipoCode, name, kMainBoardLimit)));
    // The registry stream is saved before the list-member stream takes `_rng`, so each continues
    // from its own position during `advance`.
    _registryRng = _rng;
    _firstListMember = _registered.size();
    _rng = _listMemberRng;
    for (const WorldSecurity &world : MarketBlocks::worldSecurities()) {
        if (world.joinedLists)
            addWorld(world);
    }
    _listMemberRng = _rng;
    _rng = main;
}

// Moves the quote and the walk's exact value together and widens high and low. Volume, tape and
// history wait for the next `step`. Returns false for an unknown code.
bool MarketData::setLast(const QString &code, double price)
{
    Security *s = findMutable(code);
    if (!s)
        return false;
    s->last = price;
    s->exact = price;
    s->high = std::max(s->high, price);
    s->low = std::min(s->low, price);
    return true;
}

bool MarketData::setSuspended(const QString &code, bool suspended)
{
    // Only the flag changes. `step` and `playMinutes` read it to skip suspended stocks and
    // sectors.
    Security *s = findMutable(code);
    if (!s)
        return false;
    s->suspended = suspended;
    return true;
}

void MarketData::advance()
{
    // Incremented first, so `recordTrade` and `tickTime` stamp this tick's trades with the new
    // tick.
    ++_ticks;
    for (qsizetype i = 0; i < _securities.size(); ++i) {
        // Each group keeps stepping on the stream that drew it, matching the bounds set in the
        // constructor and `addRegistered`.
        Rng &rng = i >= _firstExtra ? _extraRng : i >= _firstLater ? _laterRng : _rng;
        step(_securities[i], rng);
    }
    for (qsizetype i = 0; i < _registered.size(); ++i)
        step(_registered[i], i >= _firstListMember ? _listMemberRng : _registryRng);
}

// One tick of a security: its walk moves by a plausible step within the daily limit,
// the quote is the walk rounded to the fen, and the tick's trade is recorded.
void MarketData::step(Security &s, Rng &rng)
{
    constexpr double kLeastTickShare = 0.2;
    constexpr double kMostTickShare = 1.8;
    if (s.suspended && (!s.index || s.sector))
        return;
    // A switch may have set the quote: the walk goes on from there.
    if (s.exact <= 0 || std::abs(s.exact - s.last) >= kPriceTick / 2)
        s.exact = s.last;
    // The sum of three uniforms is a cheap bell curve that stays deterministic.
    const double bell = (rng.uniform() + rng.uniform() + rng.uniform() - 1.5) * 2;
    const double most = s.index ? s.exact * kMostIndexStepShare : kMostTicksPerStep * kPriceTick;
    const double move = std::clamp(s.exact * bell * (s.index ? kIndexTickMove : kStockTickMove), -most, most);
    const double ceiling = round2(s.prevClose * (1 + s.limitRatio));
    const double floor = std::max(kMinPrice, round2(s.prevClose * (1 - s.limitRatio)));
    // The flat stock draws like the others, so they come out as they always did.
    s.exact = s.code == kFlatStock ? s.prevClose : std::clamp(s.exact + move, floor, ceiling);
    const double price = round2(s.exact);
    s.last = price;
    s.high = std::max(s.high, price);
    s.low = std::min(s.low, price);

    // Tick volume ranges from 0.2 to 1.8 typical ticks and is rounded to whole lots.
    const qint64 shares = roundToLot(double(s.typicalTickVolume) * rng.uniform(kLeastTickShare, kMostTickShare));
    s.volume += shares;
    s.lastVolume = shares;
    const bool buy = rng.uniform() < kBuyShare;
    if (buy)
        s.outerVolume += shares;
    s.amount += std::round(double(shares) * price);
    recordTrade(s, shares, buy);
    s.trades += rng.bounded(1, kMaxTradesPerTick);
    s.history.append(price);
    // Trimmed to `kHistoryLength`, the length `changeOver` needs for five minutes.
    if (s.history.size() > kHistoryLength)
        s.history.removeFirst();
}

int MarketData::ticksAt(const QDateTime &instant) const
{
    // An instant after the market day gives all 241 slots, and therefore 241 × `kTicksPerMinute` −
    // 1.
    const int over = MarketCalendar::slotsOver(_day, instant);
    const QDateTime wall = instant.toTimeZone(beijing());
    if (wall.date() < _day)
        return 0;
    const QTime time = wall.time();
    const bool trading = wall.date() == _day
        && ((time >= MarketCalendar::kOpeningTime && time < MarketCalendar::kMorningCloseTime)
            || (time >= MarketCalendar::kAfternoonOpeningTime && time < MarketCalendar::kClosingTime));
    // At 10:00:30 on the market day, 30 slots are over, so the tick is 30 × `kTicksPerMinute` + 30
    // / `kSecondsPerTick`.
    if (trading)
        return over * kTicksPerMinute + time.second() / kSecondsPerTick;
    // Over lunch and after the close the last minute before the break is complete; the
    // next tick would open the following one.
    return over * kTicksPerMinute - 1;
}

QString MarketData::timeText() const
{
    // Rendered in Beijing time. After the close `tickTime` gives 15:00:00.
    return QDateTime::fromSecsSinceEpoch(tickTime(_ticks), beijing()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double MarketData::changeOver(const Security &s, int minutes) const
{
    // When the history is shorter than the look-back, the oldest entry is used. A past price of
    // zero or less gives 0.
    const qsizetype back = qsizetype(minutes) * kTicksPerMinute;
    const double then = s.history.at(std::max<qsizetype>(0, s.history.size() - 1 - back));
    return then > 0 ? round2((s.last - then) / then * kPercent) : 0;
}

MarketData::OrderBook MarketData::orderBookFor(const QStringList &fields)
{
    // Any order-book field, whether a "WeiTuo…" level, "WeiCha" or "WeiBi", makes the full record
    // include the book.
    const bool book = std::any_of(fields.begin(), fields.end(), [](const QString &field) {
        return field.startsWith(QLatin1String("WeiTuo")) || field == QLatin1String("WeiCha")
            || field == QLatin1String("WeiBi");
    });
    return book ? OrderBook::Included : OrderBook::Left;
}

QJsonObject MarketData::record(const Security &security, const QStringList &fields) const
{
    // The book is only computed when asked for. "Obj" is always present, and requested names the
    // record lacks are skipped.
    const QJsonObject full = fullRecord(security, orderBookFor(fields));
    QJsonObject picked{{QStringLiteral("Obj"), security.code}};
    for (const QString &field : fields) {
        const auto it = full.constFind(field);
        if (it != full.constEnd())
            picked.insert(field, *it);
    }
    return picked;
}

QJsonObject MarketData::fullRecord(const Security &s, OrderBook book) const
{
    const double last = s.last;
    const double open = s.open;
    const double high = s.high;
    const double low = s.low;
    const double change = round2(last - s.prevClose);
    // The volume expected by now: the typical tick volume times the ticks so far, at least 20.
    // "LiangBi" divides the volume by it.
    const double expectedVolume = double(s.typicalTickVolume) * std::max(kOpeningTicks, _ticks);

    QJsonObject r{
        {QStringLiteral("Obj"), s.code},
        {QStringLiteral("Id"), s.id},
        {QStringLiteral("ZhongWenJianCheng"), s.name},
        {QStringLiteral("ShiJian"), timeText()},
        {QStringLiteral("ZuiXinJia"), last},
        {QStringLiteral("ZuoShou"), s.prevClose},
        {QStringLiteral("KaiPanJia"), open},
        {QStringLiteral("ZuiGaoJia"), high},
        {QStringLiteral("ZuiDiJia"), low},
        {QStringLiteral("ZhangDie"), change},
        {QStringLiteral("ZhangFu"), round2(change / s.prevClose * kPercent)},
        {QStringLiteral("ZhenFu"), round2((high - low) / s.prevClose * kPercent)},
        {QStringLiteral("ChengJiaoLiang"), s.volume},
        {QStringLiteral("ChengJiaoE"), s.amount},
        {QStringLiteral("XianShou"), s.lastVolume},
        {QStringLiteral("ZongChengJiaoBiShu"), s.trades},
        {QStringLiteral("JunJia"), s.volume > 0 ? round2(s.amount / double(s.volume)) : last},
        {QStringLiteral("LiangBi"), round2(double(s.volume) / expectedVolume)},
        {QStringLiteral("ShiFouTingPai"), s.suspended ? 1 : 0},
    };
    for (int minutes = 1; minutes <= kLongestChangeMinutes; ++minutes)
        r.insert(QStringLiteral("FenZhongZhangFu%1").arg(minutes), changeOver(s, minutes));
    // Indexes, sectors and world levels stop here, without turnover, valuation or order-book
    // fields.
    if (s.index)
        return r;

    r.insert(QStringLiteral("HuanShou"), round2(double(s.volume) / s.floatShares * kPercent));
    r.insert(QStringLiteral("WaiPan"), s.outerVolume);
    r.insert(QStringLiteral("NeiPan"), s.volume - s.outerVolume);
    r.insert(QStringLiteral("ZhangTing"), round2(s.prevClose * (1 + s.limitRatio)));
    r.insert(QStringLiteral("DieTing"), round2(s.prevClose * (1 - s.limitRatio)));
    r.insert(QStringLiteral("ShiYingLv"), round2(last / s.earningsPerShare));
    r.insert(QStringLiteral("ShiJingLv"), round2(last / s.bookPerShare));
    r.insert(QStringLiteral("ZongShiZhi"), round2(last * s.totalShares / kWan));
    r.insert(QStringLiteral("LiuTongShiZhi"), round2(last * s.floatShares / kWan));
    r.insert(QStringLiteral("ZongGuBen"), round2(s.totalShares / kWan));
    r.insert(QStringLiteral("LiuTongAGu"), round2(s.floatShares / kWan));
    r.insert(QStringLiteral("RongZiRongQuanBiaoJi"), s.marginTrading ? 1 : 0);
    // A suspended stock never gets a book, and neither does a request without book fields.
    if (!s.suspended && book == OrderBook::Included)
        addOrderBook(s, r);
    return r;
}

void MarketData::addOrderBook(const Security &s, QJsonObject &r) const
{
    constexpr int kFewestLevelLots = 10;
    constexpr int kMostLevelLots = 3000;
    // A book drawn from its own stream, so reading it never moves the market.
    Rng book((quint64(s.id) << 32) ^ quint64(_ticks));
    qint64 bids = 0;
    qint64 asks = 0;
    for (int level = 1; level <= kOrderBookLevels; ++level) {
        const qint64 bidShares = kLot * book.bounded(kFewestLevelLots, kMostLevelLots);
        const qint64 askShares = kLot * book.bounded(kFewestLevelLots, kMostLevelLots);
        bids += bidShares;
        asks += askShares;
        // Prices step one fen per level from the last price. A last price of 10.00 gives bids at
        // 9.99 down to 9.95 and asks at 10.01 up to 10.05.
        r.insert(QStringLiteral("WeiTuoMaiRuJia%1").arg(level), round2(s.last - level * kPriceTick));
        r.insert(QStringLiteral("WeiTuoMaiRuLiang%1").arg(level), bidShares);
        r.insert(QStringLiteral("WeiTuoMaiChuJia%1").arg(level), round2(s.last + level * kPriceTick));
        r.insert(QStringLiteral("WeiTuoMaiChuLiang%1").arg(level), askShares);
    }
    // "WeiCha" is bids minus asks, and "WeiBi" is that difference over the sum, scaled by
    // `kPercent`.
    r.insert(QStringLiteral("WeiCha"), bids - asks);
    r.insert(QStringLiteral("WeiBi"), round2(double(bids - asks) / double(bids + asks) * kPercent));
}

} // namespace gateway
