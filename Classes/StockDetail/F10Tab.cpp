/*
 * Serves the F10 tab's two rows and owns its twelve reply lists. cellForRow builds the page bar or
 * dequeues the current page's cell and fills it from that page's four lists, and heightForRow
 * sizes the page from the same lists. Choosing a page runs upDataTableView, then JudgmentF10,
 * which either reloads or calls getF10 to request the page's four paths. request keeps one
 * subscription per slot in _requests; each reply is converted, stored and followed by a table
 * reload. clearAllData disposes every pending subscription and empties all lists.
 */
#include "Classes/StockDetail/F10Tab.h"

#include "Classes/Core/BaseUI/StringHeight.h"
#include "Classes/StockDetail/F10FinancialsCell.h"
#include "Classes/StockDetail/F10PageBarView.h"
#include "Classes/StockDetail/F10ProfileCell.h"
#include "Classes/StockDetail/F10ShareholderCell.h"
#include "Classes/StockDetail/F10Style.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace stockdetail {

Q_LOGGING_CATEGORY(lcF10, "qm.stockdetail.f10")

namespace {

// The twelve paths in the order of the request groups.
const QString kPaths[] = {
    QStringLiteral("f10/gsgk"),        QStringLiteral("f10/zygc"),        QStringLiteral("f10/gbfh/fhkg"),
    QStringLiteral("f10/glc"),         QStringLiteral("f10/gbfh/gbjg"),   QStringLiteral("f10/gdjc/sjkzr"),
    QStringLiteral("f10/gdjc/sdgd"),   QStringLiteral("f10/gdjc/gdhs"),   QStringLiteral("f10/cwts/zycwzb"),
    QStringLiteral("f10/cwts/lrfpbzy"), QStringLiteral("f10/cwts/zcfzbzy"), QStringLiteral("f10/cwts/xjllbzy"),
};

enum F10Slot : int { Gsgk, Zygc, Fhkg, Glc, Gbjg, Sjkzr, Sdgd, Gdhs, Zycwzb, Lrfpbzy, Zcfzbzy, Xjllbzy };

// Page 0 heights (jkCellHeight): 406 plus 17 per business line plus the scope text; 19 per
// dividend amount line; management 65 plus 19 per manager up to four (65 + 4*19 = 141), 160 above
// four.
constexpr double kMainBusinessBase = 406;
constexpr double kBusinessLine = 17;
constexpr double kPlanLine = 19;
constexpr int kCountedPlans = 4;
constexpr double kManagementBase = 65;
constexpr double kManagementFull = 160;
constexpr double kManagerLine = 19;
constexpr int kManagersBeforeFull = 4;
// Page 1 heights (gbgdCellHeight): counts 50 plus 20 per date, 130 from four dates on; capital
// 120; top ten 70 plus each name's height and 5.
constexpr double kCountsBase = 50;
constexpr double kCountsFull = 130;
constexpr double kCountDate = 20;
constexpr int kDatesBeforeFull = 3;
constexpr double kCapital = 120;
constexpr double kTopTenBase = 70;
constexpr double kHolderGap = 5;
constexpr int kTopHolders = 10;
constexpr float kRowFontSize = 14;

// The elements as typed models; none when an element does not fit its model.
template <class M>
std::optional<QList<M>> typed(const QList<core::realtime::F10RawRecord> &records)
{
    QList<M> list;
    for (const core::realtime::F10RawRecord &record : records) {
        std::optional<M> model = foundation::mapModel<M>(record.fields);
        if (!model)
            return std::nullopt;
        list.append(std::move(*model));
    }
    return list;
}

// A missing message and a reply that fails conversion both end as none, so callers cannot tell
// them apart.
template <class M>
std::optional<QList<M>> typedList(const std::optional<core::realtime::MarketReplyRecord> &message,
                                  QList<core::realtime::F10RawRecord> core::realtime::MarketReplyDataRecord::*array)
{
    if (!message)
        return std::nullopt;
    return typed<M>(message->data().*array);
}

// The JSON objects are passed on unconverted, so this list is none only when the message is
// missing.
std::optional<QList<QJsonObject>> plainList(const std::optional<core::realtime::MarketReplyRecord> &message,
                                            QList<QJsonObject> core::realtime::MarketReplyDataRecord::*array)
{
    if (!message)
        return std::nullopt;
    return message->data().*array;
}

} // namespace

F10Tab::F10Tab(QObject *parent)
    : QObject(parent)
{
}

F10Tab::~F10Tab() = default;

// With no handler set, stored replies change the lists but nothing is redrawn.
void F10Tab::reloadTable()
{
    if (_reload)
        _reload();
}

// Any index other than Profile or Shareholders falls to the fixed finance height of 580.
qreal F10Tab::heightForRow(int row) const
{
    if (row == 0)
        return kPageBarHeight;
    switch (_F10Index) {
    case Profile:
        return qreal(jkCellHeight());
    case Shareholders:
        return qreal(gbgdCellHeight());
    default:
        return cwCellHeight();
    }
}

ui::TableViewCell *F10Tab::cellForRow(ui::TableView &tableView, int row)
{
    const qreal w = ui::Screen::width();
    if (row == 0) {
        const QString identifier = QString::fromLatin1(kPageBarIdentifier);
        // The page bar is made once per cell; a reused cell only needs its selection refreshed.
        if (ui::TableViewCell *cell = tableView.dequeueReusableCell(identifier)) {
            // The page may have been chosen by the host while the bar was away.
            if (auto *bar = cell->findChild<F10PageBarView *>())
                bar->showSelection(_F10Index);
            return cell;
        }
        auto *cell = new ui::TableViewCell(identifier);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        auto *bar = new F10PageBarView(QRectF(0, 0, w, kPageBarHeight), cell);
        bar->setPDelegate(this);
        bar->showSelection(_F10Index);
        return cell;
    }

    ui::TableViewCell *cell = nullptr;
    switch (_F10Index) {
    case Profile: {
        auto *page = tableView.dequeueReusableCell<F10ProfileCell>(QString::fromLatin1(F10ProfileCell::kReuseIdentifier));
        page->configureBusinessMixCell(F10BusinessMixDataSource);
        page->configurefhkgCell(F10JKfhkgDataSource);
        page->configureCell(F10ProfileDataSource);
        page->configuregsggCell(F10JKgsggDataSource);
        cell = page;
        break;
    }
    case Shareholders: {
        auto *page = tableView.dequeueReusableCell<F10ShareholderCell>(QString::fromLatin1(F10ShareholderCell::kReuseIdentifier));
        page->configureCell(F10GBGDDataSource);
        page->configureSJKZRCell(F10GBGDxjkzrDataSource);
        page->configureCGBLCell(F10GBGDcgblDataSource);
        page->configureGDHSCell(F10GBGDgdhsDataSource);
        cell = page;
        break;
    }
    default: {
        auto *page = tableView.dequeueReusableCell<F10FinancialsCell>(QString::fromLatin1(F10FinancialsCell::kReuseIdentifier));
        page->configureCell(F10FinancialsDataSource);
        page->configureLRBCell(F10IncomeStatementDataSource);
        page->configureZCFZBCell(F10BalanceSheetDataSource);
        page->configureXJLLBCell(F10CashFlowDataSource);
        cell = page;
        break;
    }
    }
    // Background and selection style are set on every return, so a reused page cell gets them too.
    cell->setBackgroundColor(f10::style::kGrey40);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

void F10Tab::upDataTableView(qint64 index)
{
    _F10Index = index;
    JudgmentF10();
}

void F10Tab::JudgmentF10()
{
    // A list that is none and an empty list both count 0 and trigger a request. For example,
    // Shareholders with three objects in F10GBGDDataSource reloads without requesting. Only that
    // first list is checked, so the page's other three lists are not re-requested even when they
    // are none.
    auto decide = [this](qsizetype count) {
        if (count == 0)
            getF10();
        else
            reloadTable();
    };
    switch (_F10Index) {
    case Profile:
        decide(F10ProfileDataSource ? F10ProfileDataSource->size() : 0);
        break;
    case Shareholders: {
        const qsizetype count = F10GBGDDataSource ? F10GBGDDataSource->size() : 0;
        qCDebug(lcF10, "%lld", static_cast<long long>(count));
        decide(count);
        break;
    }
    case Financials: {
        const qsizetype count = F10FinancialsDataSource ? F10FinancialsDataSource->size() : 0;
        qCDebug(lcF10, "%lld", static_cast<long long>(count));
        decide(count);
        break;
    }
    // An index outside the three pages neither requests nor reloads.
    default:
        break;
    }
}

// The lists are not cleared first; the old ones stay drawn until each reply replaces them.
void F10Tab::getF10()
{
    switch (_F10Index) {
    case Profile:
        jkF10CellRequest();
        break;
    case Shareholders:
        gbgdF10Request();
        break;
    case Financials:
        cwF10Request();
        break;
    default:
        break;
    }
}

void F10Tab::jkF10CellRequest()
{
    // So that the finance page is asked for again the next time it is chosen.
    F10FinancialsDataSource.reset();
    request(Gsgk, [this](const auto &m) {
        F10ProfileDataSource = typedList<F10CompanyProfileRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10GsgkOutput);
    }, true);
    request(Zygc, [this](const auto &m) {
        F10BusinessMixDataSource = typedList<F10BusinessMixListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10ZygcOutput);
    }, true);
    request(Fhkg, [this](const auto &m) {
        F10JKfhkgDataSource = typedList<F10DividendListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10GbfhFhkgOutput);
    }, true);
    request(Glc, [this](const auto &m) {
        F10JKgsggDataSource = typedList<F10ManagerListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10GlcOutPut);
    }, true);
}

// Only the share-structure request reloads on failure. A failure of the other three leaves their
// lists and the table as they were.
void F10Tab::gbgdF10Request()
{
    request(Gbjg, [this](const auto &m) {
        F10GBGDDataSource = plainList(m, &core::realtime::MarketReplyDataRecord::RepDataF10GbfhGbjgOutput);
    }, true);
    request(Sjkzr, [this](const auto &m) {
        F10GBGDxjkzrDataSource = plainList(m, &core::realtime::MarketReplyDataRecord::RepDataF10GdjcSjkzrOutPut);
    }, false);
    request(Sdgd, [this](const auto &m) {
        F10GBGDcgblDataSource = plainList(m, &core::realtime::MarketReplyDataRecord::RepDataF10GdjcSdgdOutput);
    }, false);
    request(Gdhs, [this](const auto &m) {
        F10GBGDgdhsDataSource = typedList<F10HolderCountListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10GdjcGdhsOutput);
    }, false);
}

// As on page 1, only the deciding list's request reloads the table after a failure.
void F10Tab::cwF10Request()
{
    request(Zycwzb, [this](const auto &m) {
        F10FinancialsDataSource =
            typedList<F10KeyFinancialsListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10CwtsZycwzbOutput);
    }, true);
    request(Lrfpbzy, [this](const auto &m) {
        F10IncomeStatementDataSource =
            typedList<F10IncomeStatementListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10CwtsLrfpbzyOutput);
    }, false);
    request(Zcfzbzy, [this](const auto &m) {
        F10BalanceSheetDataSource =
            typedList<F10BalanceSheetListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10CwtsZcfzbzyOutput);
    }, false);
    request(Xjllbzy, [this](const auto &m) {
        F10CashFlowDataSource =
            typedList<F10CashFlowListRecord>(m, &core::realtime::MarketReplyDataRecord::RepDataF10CwtsXjllbzyOutput);
    }, false);
}

void F10Tab::request(int slot, std::function<void(const std::optional<core::realtime::MarketReplyRecord> &)> store,
                                   bool reloadOnError)
{
    // Without reloadOnError the failure handler does nothing, so the previous list and table stay
    // unchanged.
    std::function<void(const reactive::Error &)> failed;
    if (reloadOnError) {
        failed = reactive::guard(this, [this](const reactive::Error &) {
            reloadTable();
        });
    } else {
        failed = [](const reactive::Error &) {};
    }
    // Dropping the previous subscription first gives up its request, so an older
    // reply of this path can never land after a newer request.
    _requests[size_t(slot)].dispose();
    // store runs even for a none message, which replaces the list with none before the reload.
    _requests[size_t(slot)].set(f10Signal(kPaths[slot]).subscribe(
        reactive::guard(this, [this, store](const std::optional<core::realtime::MarketReplyRecord> &message) {
            store(message);
            reloadTable();
        }),
        failed));
}

reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> F10Tab::f10Signal(const QString &path) const
{
    // The code is read when the subscription is made, so a setSCode after sending does not change
    // requests already in flight.
    return StockDetailRequests().getStockF10SignalByCode(_sCode, path);
}

// Without profile data the main-business part stays 406. Example: 5 business lines and a 40-high
// scope text give 406 + 85 + 40 = 531. A plan with two of its four amounts present adds 38; three
// managers add 65 + 57 = 122. The sum is truncated to an integer.
qint64 F10Tab::jkCellHeight() const
{
    const float w = float(ui::Screen::width());
    double mainBusiness = kMainBusinessBase;
    if (F10ProfileDataSource && !F10ProfileDataSource->isEmpty()) {
        qsizetype lines = 0;
        // Business lines come from the last entry of the last business-mix record; a missing or
        // empty list counts 0.
        if (F10BusinessMixDataSource && !F10BusinessMixDataSource->isEmpty()
            && !F10BusinessMixDataSource->last().Data.isEmpty())
            lines = F10BusinessMixDataSource->last().Data.last().data.size();
        const QString scope = F10ProfileDataSource->first().zyfw;
        mainBusiness += kBusinessLine * double(lines) + double(qint64(core::baseui::heightForString(scope, kRowFontSize, w)));
    }
    double dividends = 0;
    if (F10JKfhkgDataSource && !F10JKfhkgDataSource->isEmpty()) {
        QList<F10DividendRecord> plans = F10JKfhkgDataSource->first().Data;
        if (plans.size() > kCountedPlans)
            plans = plans.mid(plans.size() - kCountedPlans);
        for (const F10DividendRecord &plan : std::as_const(plans)) {
            const int amounts = int(!plan.Mgsg.isNull()) + int(!plan.Mgzz.isNull()) + int(!plan.Mgp.isNull())
                + int(!plan.Mgfh.isNull());
            // A plan with no amounts still takes one 19-high line.
            dividends += kPlanLine * std::max(amounts, 1);
        }
    }
    double management = kManagementBase;
    if (F10JKgsggDataSource) {
        const qsizetype m = F10JKgsggDataSource->isEmpty() ? 0 : F10JKgsggDataSource->first().data.size();
        management = m > kManagersBeforeFull ? kManagementFull : kManagementBase + kManagerLine * double(m);
    }
    return qint64(mainBusiness + dividends + management);
}

qint64 F10Tab::gbgdCellHeight() const
{
    // A missing list keeps 50, and an empty list or empty first record also gives 50. Example: two
    // dates give 90; four or more give 130. With no holder data either, the total is 50 + 120 + 70
    // = 240.
    double counts = kCountsBase;
    if (F10GBGDgdhsDataSource) {
        const qsizetype k = F10GBGDgdhsDataSource->isEmpty() ? 0 : F10GBGDgdhsDataSource->first().Data.size();
        counts = k > kDatesBeforeFull ? kCountsFull : kCountsBase + kCountDate * double(k);
    }
    double topTen = kTopTenBase;
    if (F10GBGDcgblDataSource && !F10GBGDcgblDataSource->isEmpty()) {
        const QJsonArray periods = F10GBGDcgblDataSource->first().value(QStringLiteral("Data")).toArray();
        const QJsonArray holders =
            periods.isEmpty() ? QJsonArray() : periods.last().toObject().value(QStringLiteral("Data")).toArray();
        // The list is largest first: the top ten are its first ten.
        const float half = float(ui::Screen::width()) * 0.5f;
        for (qsizetype i = 0; i < std::min<qsizetype>(holders.size(), kTopHolders); ++i) {
            const QString name = holders[i].toObject().value(QStringLiteral("Gdmc")).toString();
            topTen += double(core::baseui::heightForString(name, kRowFontSize, half)) + kHolderGap;
        }
    }
    qCDebug(lcF10, "%f,,%f,%f", counts, kCapital, topTen);
    return qint64(counts + kCapital + topTen);
}

// _F10Index is kept, so the same page is shown once new data arrives.
void F10Tab::clearAllData()
{
    // A reply still on its way belongs to the stock shown before.
    for (reactive::SerialDisposable &pending : _requests)
        pending.dispose();
    F10ProfileDataSource.reset();
    F10BusinessMixDataSource.reset();
    F10JKfhkgDataSource.reset();
    F10JKgsggDataSource.reset();
    F10GBGDDataSource.reset();
    F10GBGDxjkzrDataSource.reset();
    F10GBGDcgblDataSource.reset();
    F10GBGDgdhsDataSource.reset();
    F10FinancialsDataSource.reset();
    F10IncomeStatementDataSource.reset();
    F10BalanceSheetDataSource.reset();
    F10CashFlowDataSource.reset();
}

} // namespace stockdetail
