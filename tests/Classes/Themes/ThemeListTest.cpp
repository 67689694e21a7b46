// The followed-theme list on a shown window against the gateway: the header's sort
// cycle, the single-precision sort, the row texts and colours, the requests it sends
// when it appears and ends when it leaves, one redraw per push however often it loaded,
// the empty list, the screens it opens and a failed load.
#include "Classes/Component/DashedBorderButton.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Themes/FollowedThemeCell.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/Themes/ThemeEditScreen.h"
#include "Classes/Themes/ThemeSort.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "tests/support/AppServicesScope.h"
#include "tests/Classes/Themes/ThemeScreenTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Settle.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/MarketBlocks.h"
#include "tests/support/Taps.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace {

// The gateway's market fixture and followed-theme fixture are looked up with these codes:
// sectorRecord, themeOf and effectOf all take them, and the result of sectorRecord is dereferenced
// at once.
const QString kFirst = QStringLiteral("B$993001");  // a concept block with quotes
const QString kSecond = QStringLiteral("B$993002"); // another one
const QString kHollow = QStringLiteral("B$993006"); // a block without members: no change, no leader
const QString kPlain = QStringLiteral("B$1001");    // a maker's theme, held without a quote below
// The three change colours the rows use: grey for a theme with no quote at all ("0.00%"), red for
// a change of zero or more, green for a fall.
const QColor kGrey(160, 160, 160);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 238, 48);

// Helpers reach into the list's header and cells; _nav is replaced by each openList, so the cases
// that reopen the list always drive the latest stack.
class ThemeListTest : public qmtest::ThemeScreenTest {
protected:
    // The list as the root of a shown navigation stack, once its first load has drawn.
    themes::FollowedThemesScreen *openList()
    {
        // The wait is an EXPECT, not an ASSERT, because gtest's ASSERT macros only work in
        // functions returning void; a timeout still returns the list and the test goes on.
        auto *list = new themes::FollowedThemesScreen();
        _nav = show(list);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->redrawCount() > 0; }, qmtest::kThemeWaitMs));
        return list;
    }

    // The header is the table's section-0 header view; qobject_cast gives null when it is absent
    // or of another type, so callers check it.
    static component::SegmentedBarView *header(themes::FollowedThemesScreen *list)
    {
        return qobject_cast<component::SegmentedBarView *>(list->tableView()->headerViewForSection(0));
    }
    static QString imageOf(themes::FollowedThemesScreen *list, int item)
    {
        // Without a header this returns "?", which no expected image name equals, so a missing
        // header fails the comparison instead of crashing.
        component::SegmentedBarView *bar = header(list);
        return bar ? bar->buttons().at(item)->imageView()->image().name() : QStringLiteral("?");
    }
    static void tapHeader(themes::FollowedThemesScreen *list, int item)
    {
        component::SegmentedBarView *bar = header(list);
        // In a void helper a failing ASSERT only returns from the helper: the calling test keeps
        // running with the tap not made.
        ASSERT_NE(bar, nullptr);
        component::SegmentButton *button = bar->buttons().at(item);
        qmtest::tap(button);
    }
    static void tapBarButton(ui::BarButtonItem *item)
    {
        ASSERT_NE(item, nullptr);
        QWidget *button = item->customView();
        qmtest::tap(button);
    }
    static themes::FollowedThemeCell *cellAt(themes::FollowedThemesScreen *list, int row)
    {
        return qobject_cast<themes::FollowedThemeCell *>(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // A record without a theme gives an empty string, so the list keeps one entry per row and a
    // missing theme shows up as a mismatch.
    static QStringList codesOf(const QList<core::models::FollowedThemeRecord> &rows)
    {
        QStringList out;
        for (const auto &entry : rows)
            out.append(entry.theme ? entry.theme->eCode : QString());
        return out;
    }
    // The store's power map is keyed by rid, which is the theme code plus ".index"; an empty code
    // list counts as arrived.
    static bool influenceArrived(const QStringList &codes)
    {
        const core::models::InfluenceMap *map = themes::FollowedThemeStore::shared().powerMap();
        return std::all_of(codes.begin(), codes.end(), [&](const QString &c) { return map->contains(c + ".index"); });
    }
    // Quotes are keyed by the bare theme code, unlike the influence map.
    static bool quotesArrived(themes::FollowedThemesScreen *list, const QStringList &codes)
    {
        return std::all_of(codes.begin(), codes.end(), [&](const QString &c) { return list->indexInfoMap().contains(c); });
    }

    ui::NavigationController *_nav = nullptr;
};

TEST_F(ThemeListTest, HeaderTapsCycleTheSortableColumnsAndOpenTheEditScreen)
{
    const QStringList codes{kFirst, kSecond, kHollow};
    // The gateway's influence values, larger first: what a descending sort shows.
    QStringList byInfluence = codes;
    // The effects are cut to float before comparing, as the screen's sort does, and stable_sort
    // keeps load order for ties, so this matches the screen's descending order.
    std::stable_sort(byInfluence.begin(), byInfluence.end(), [](const QString &a, const QString &b) {
        return float(gateway::FavorThemes::effectOf(a + ".index")) > float(gateway::FavorThemes::effectOf(b + ".index"));
    });
    // Reversing the descending order equals the screen's ascending order only while no two fixture
    // effects are equal in single precision, since ties keep load order in both directions.
    QStringList byInfluenceUp = byInfluence;
    std::reverse(byInfluenceUp.begin(), byInfluenceUp.end());
    ASSERT_NE(byInfluence, codes) << "the fixture must sort visibly";

    // tap indexes the header buttons: 0 edit, 1 influence, 2 change, 3 leading stock, the order of
    // the titles checked in the empty-list test.
    struct Step {
        int tap;
        QString influenceImage;
        QString changeImage;
        QStringList rows; // empty: not checked
    };
    // sortType and mainSortType are the two values the sort state reports after the last step of
    // the case.
    struct Case {
        const char *name;
        QList<Step> steps;
        int sortType;
        int mainSortType;
        bool opensEdit;
    };
    // Trace of the first case: influence goes sort_down, then sort_up, then back to plain sort
    // with rows in load order; the edit case shows the arrow reset while the rows stay sorted
    // until the list reloads.
    const Case cases[] = {
        {"influence three times: descending, ascending, load order",
         {{1, "sort_down.png", "sort.png", byInfluence},
          {1, "sort_up.png", "sort.png", byInfluenceUp},
          {1, "sort.png", "sort.png", codes}},
         2, 1, false},
        {"change after influence resets the influence arrow",
         {{1, "sort_down.png", "sort.png", byInfluence}, {2, "sort.png", "sort_down.png", {}}}, 1, 3, false},
        {"the leading stock does not sort", {{3, "sort.png", "sort.png", codes}}, 2, 0, false},
        {"edit resets the active column first",
         {{1, "sort_down.png", "sort.png", byInfluence}, {0, "sort.png", "sort.png", byInfluence}}, 2, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new shared store and a fresh login, so the previous case's sort
        // and loaded data cannot leak in.
        themes::FollowedThemeStore::resetShared();
        logIn(codes);
        themes::FollowedThemesScreen *list = openList();
        // Without influence values every row would compare as zero and keep load order, so the
        // sorting steps would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return influenceArrived(codes); }, qmtest::kThemeWaitMs));
        ASSERT_EQ(codesOf(list->rows()), codes);
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.tap);
            tapHeader(list, step.tap);
            // The edit button's image never changes and the leading-stock button has none,
            // whatever column is active.
            EXPECT_EQ(imageOf(list, 0), "porti_edit.png");
            EXPECT_EQ(imageOf(list, 1), step.influenceImage);
            EXPECT_EQ(imageOf(list, 2), step.changeImage);
            EXPECT_EQ(imageOf(list, 3), "");
            if (!step.rows.isEmpty()) {
                EXPECT_EQ(codesOf(list->rows()), step.rows);
            }
        }
        EXPECT_EQ(list->sortState().curSortType(), c.sortType);
        EXPECT_EQ(list->sortState().curMainSortType(), c.mainSortType);
        const bool editOnTop = qobject_cast<themes::ThemeEditScreen *>(_nav->topViewController()) != nullptr;
        EXPECT_EQ(editOnTop, c.opensEdit);
        // Only the edit case pushes the edit screen; popping it makes the list load again, which
        // restores load order and the plain arrow.
        if (editOnTop) {
            // Back from the edit screen the list loads again, in load order.
            _nav->popViewControllerAnimated(false);
            EXPECT_TRUE(QTest::qWaitFor([&] { return codesOf(list->rows()) == codes; }, qmtest::kThemeWaitMs));
            EXPECT_EQ(imageOf(list, 1), "sort.png");
        }
        // Closing the window ends this case's screen before the next case opens a new list.
        _window.reset();
    }
}

TEST_F(ThemeListTest, TheSortComparesSinglePrecisionValuesAndCountsMissingOnesAsZero)
{
    // A record carrying only a code is enough: the sort reads nothing else from it.
    const auto entry = [](const char *code) {
        core::models::FollowedThemeRecord e;
        e.theme = core::models::ThemeRecord();
        e.theme->eCode = QString::fromLatin1(code);
        return e;
    };
    const QList<core::models::FollowedThemeRecord> rows{entry("B$1"), entry("B$2"), entry("B$3"), entry("B$4")};
    core::models::InfluenceMap power;
    const auto influence = [&](const char *rid, double effect) {
        core::models::InfluenceRecord record;
        record.rid = QString::fromLatin1(rid);
        record.effect = effect;
        power.insert(record.rid, record);
    };
    // 1 and 2 differ only beyond single precision: equal, so they keep their order.
    influence("B$1.index", 0.3);
    influence("B$2.index", 0.30000001);
    influence("B$4.index", -0.01);
    themes::sorting::ThemeQuoteMap quotes;
    const auto quote = [&](const char *code, const char *change) {
        core::realtime::StockQuoteRecord record;
        record.setZhangFu(QString::fromLatin1(change));
        quotes.insert(QString::fromLatin1(code), record);
    };
    // Changes: B$1 1.5, B$4 1.50000001 (equal to 1.5 as a float), B$3 -0.5, B$2 none, so 0;
    // descending gives B$1, B$4, B$2, B$3.
    quote("B$1", "1.5");
    quote("B$3", "-0.5");
    quote("B$4", "1.50000001");

    struct Case {
        const char *name;
        int column;
        int direction;
        QStringList want;
    };
    const Case cases[] = {
        {"influence descending", themes::ThemeSortState::Influence, themes::ThemeSortState::Descending, {"B$1", "B$2", "B$3", "B$4"}},
        {"influence ascending", themes::ThemeSortState::Influence, themes::ThemeSortState::Ascending, {"B$4", "B$3", "B$1", "B$2"}},
        {"change descending", themes::ThemeSortState::Change, themes::ThemeSortState::Descending, {"B$1", "B$4", "B$2", "B$3"}},
        {"change ascending", themes::ThemeSortState::Change, themes::ThemeSortState::Ascending, {"B$3", "B$2", "B$1", "B$4"}},
        {"no direction keeps the rows", themes::ThemeSortState::Change, themes::ThemeSortState::LoadedOrder, {"B$1", "B$2", "B$3", "B$4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // sorted takes the rows by const reference and returns a new list, so the same four rows
        // serve every case.
        EXPECT_EQ(codesOf(themes::sorting::sorted(rows, quotes, power, c.column, c.direction)), c.want);
    }
}

TEST_F(ThemeListTest, ARowShowsInfluenceChangeAndLeaderOfItsOwnThemeOnly)
{
    core::models::FollowedThemeRecord entry;
    entry.theme = core::models::ThemeRecord();
    entry.theme->name = QStringLiteral("储能");
    entry.theme->eCode = QStringLiteral("B$993003");
    core::models::InfluenceRecord power;
    power.rid = QStringLiteral("B$993003.index");
    // Shown as effect times 100 with two decimals: 0.123456 becomes 12.3456, printed "12.35%".
    power.effect = 0.123456;
    const core::models::InfluenceMap withPower{{power.rid, power}};
    // The quote is built from gateway-style JSON: ZhangFu is the change, read as a number or as
    // text, and LingZhangGu holds the leader whose ZhongWenJianCheng is shown.
    const auto record = [](const QJsonObject &json) { return core::realtime::StockQuoteRecord::fromJson(json).value(); };
    const QJsonObject leader{{"ZhongWenJianCheng", "明昇重工"}};

    struct Case {
        const char *name;
        core::models::InfluenceMap power;
        std::optional<core::realtime::StockQuoteRecord> quote;
        QString influence;
        QString change;
        QColor changeColour;
        QString lead;
    };
    // A change of exactly 0 gets a plus sign and red; only a theme with no quote shows the
    // unsigned grey "0.00%".
    const Case cases[] = {
        {"influence x 100, two decimals", withPower, std::nullopt, "12.35%", "0.00%", kGrey, "--"},
        {"no influence record", {}, std::nullopt, "--", "0.00%", kGrey, "--"},
        {"a change of 0 is a red rise", {}, record({{"ZhangFu", 0}, {"LingZhangGu", leader}}), "--", "+0.00%", kRed, "明昇重工"},
        {"a fall is green", {}, record({{"ZhangFu", -1.5}, {"LingZhangGu", leader}}), "--", "-1.50%", kGreen, "明昇重工"},
        {"a quote without a leader", {}, record({{"ZhangFu", "2.345"}}), "--", "+2.35%", kRed, "--"},
    };
    // One cell is reused across all cases, as a table reuses cells, so each configureCell must
    // clear what the last theme left.
    themes::FollowedThemeCell cell;
    cell.resize(375, 55);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row shows another theme's quote first: nothing of it may stay.
        core::models::FollowedThemeRecord other = entry;
        other.theme->eCode = QStringLiteral("B$9");
        cell.configureCell(other, {});
        cell.setRealTimeChange(record({{"ZhangFu", -3}, {"LingZhangGu", QJsonObject{{"ZhongWenJianCheng", "别家"}}}}));

        cell.configureCell(entry, c.power);
        if (c.quote)
            cell.setRealTimeChange(*c.quote);
        EXPECT_EQ(cell.nameLabel()->text(), "储能");
        // The code label drops the first two characters of the eCode.
        EXPECT_EQ(cell.codeLabel()->text(), "993003");
        EXPECT_EQ(cell.influenceLabel()->text(), c.influence);
        EXPECT_EQ(cell.priceRateLabel()->text(), c.change);
        EXPECT_EQ(cell.priceRateLabel()->textColor(), c.changeColour);
        EXPECT_EQ(cell.leadStockLabel()->text(), c.lead);
    }

    // Quarter-width columns; the change label overlaps the influence column by 5.
    EXPECT_EQ(cell.nameLabel()->frame(), QRectF(10, 9, 93.75, 18));
    EXPECT_EQ(cell.codeLabel()->frame(), QRectF(10, 31, 93.75, 15));
    EXPECT_EQ(cell.influenceLabel()->frame(), QRectF(103.75, 0, 93.75, 55));
    EXPECT_EQ(cell.priceRateLabel()->frame(), QRectF(192.5, 16.5, 83, 22));
    EXPECT_EQ(cell.leadStockLabel()->frame(), QRectF(275.5, 0, 93.75, 55));
    // The underline is inset 10 on each side: 375 - 20 = 355.
    EXPECT_EQ(cell.underLineView()->frame(), QRectF(10, 54.2, 355, 0.3));
    EXPECT_EQ(cell.influenceLabel()->textColor(), QColor(255, 188, 0));

    // A cell never configured shows "--" in every value label.
    themes::FollowedThemeCell fresh;
    for (ui::Label *label : {fresh.nameLabel(), fresh.influenceLabel(), fresh.priceRateLabel(), fresh.leadStockLabel()})
        EXPECT_EQ(label->text(), "--");

    // A bare theme record, on a row that showed another theme with its quote and influence.
    cell.configureCell(entry, withPower);
    cell.setRealTimeChange(record({{"ZhangFu", -3}, {"LingZhangGu", leader}}));
    core::models::ThemeRecord bare;
    bare.name = QStringLiteral("光伏");
    bare.eCode = QStringLiteral("B$993010");
    // Configuring with a bare theme record clears the influence, quote and leader the row held
    // before: grey "0.00%" and "--".
    cell.configureCellWithTopicModel(bare);
    EXPECT_EQ(cell.nameLabel()->text(), "光伏");
    EXPECT_EQ(cell.codeLabel()->text(), "993010");
    EXPECT_EQ(cell.priceRateLabel()->text(), "0.00%");
    EXPECT_EQ(cell.priceRateLabel()->textColor(), kGrey);
    EXPECT_EQ(cell.influenceLabel()->text(), "--");
    EXPECT_EQ(cell.leadStockLabel()->text(), "--");
}

TEST_F(ThemeListTest, RowsShowTheGatewaysInfluenceQuotesAndLeaders)
{
    const QStringList codes{kFirst, kHollow, kPlain};
    logIn(codes);
    // The first quotes leave the maker's theme out, as a vendor that has not quoted it yet.
    QJsonArray firstQuotes;
    // Only two of the three codes get quotes, so kPlain stays without one for the whole test.
    for (const QString &code : {kFirst, kHollow})
        firstQuotes.append(*gateway::MarketBlocks::sectorRecord(gateway().market(), code));
    // The next /stkdata reply is replaced by this one, built from the gateway's own sector
    // records.
    gateway().setNextMarketData("/stkdata",
                                QJsonObject{{"Id", gateway::MarketBlocks::kStkDataKind}, {"RepDataStkData", firstQuotes}});
    themes::FollowedThemesScreen *list = openList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotesArrived(list, {kFirst, kHollow}) && influenceArrived(codes); },
                                qmtest::kThemeWaitMs));
    // Settling lets the redraws that follow these arrivals finish before the cells are read.
    settle();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);

    themes::FollowedThemeCell *quoted = cellAt(list, 0);
    const core::realtime::StockQuoteRecord quote = list->indexInfoMap().value(kFirst);
    EXPECT_EQ(quoted->nameLabel()->text(), gateway().favorThemes().themeOf(kFirst).value("name").toString());
    EXPECT_EQ(quoted->codeLabel()->text(), "993001");
    // The same format as the cell: effect times 100, two decimals, a percent sign.
    EXPECT_EQ(quoted->influenceLabel()->text(),
              QString::asprintf("%0.2f%%", gateway::FavorThemes::effectOf(kFirst + ".index") * 100));
    const float change = core::baseui::floatValueOfText(quote.ZhangFu());
    // floatValueOfText parses the change text; zero or more is expected red, below zero green.
    EXPECT_EQ(quoted->priceRateLabel()->textColor(), change >= 0 ? kRed : kGreen);
    EXPECT_TRUE(quoted->priceRateLabel()->text().endsWith('%'));
    EXPECT_EQ(quoted->leadStockLabel()->text(), quote.LingZhangGu().value("ZhongWenJianCheng").toString());
    EXPECT_NE(quoted->leadStockLabel()->text(), "--");

    themes::FollowedThemeCell *hollow = cellAt(list, 1);
    // kHollow has a quote but no change and no leader: a signed red zero, unlike kPlain's grey
    // unsigned zero.
    EXPECT_EQ(hollow->priceRateLabel()->text(), "+0.00%");
    EXPECT_EQ(hollow->priceRateLabel()->textColor(), kRed);
    EXPECT_EQ(hollow->leadStockLabel()->text(), "--");

    themes::FollowedThemeCell *plain = cellAt(list, 2);
    EXPECT_EQ(plain->codeLabel()->text(), "1001");
    EXPECT_EQ(plain->priceRateLabel()->text(), "0.00%");
    EXPECT_EQ(plain->priceRateLabel()->textColor(), kGrey);
    EXPECT_EQ(plain->leadStockLabel()->text(), "--");

    // Sorted by change, each row's change is no larger than the one above.
    tapHeader(list, 2);
    // Starting from float max lets the first row pass; a row with no quote counts as change zero.
    float above = std::numeric_limits<float>::max();
    for (const core::models::FollowedThemeRecord &entry : list->rows()) {
        const float value = themes::sorting::changeOf(entry, list->indexInfoMap());
        EXPECT_LE(value, above);
        above = value;
    }
    // Sorting must keep every row, quoted or not.
    EXPECT_EQ(list->rows().size(), 3);
}

TEST_F(ThemeListTest, AppearingAsksTheListQuotesAndInfluenceAndLeavingEndsThem)
{
    logIn({kFirst, kSecond});
    themes::FollowedThemesScreen *list = openList();
    // Each code is followed by a comma, including the last; qid 25 is the list's subscription.
    const QString quotes = QStringLiteral("/stkdata?obj=B$993001,B$993002,&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                          "ZuiXinJia,LingZhangGu&sub=1&mode=2&qid=25");
    // On appearing the list cancels request 25 twice, then subscribes again.
    const QStringList onAppear{"/cancel?qid=25", "/cancel?qid=25", quotes};
    EXPECT_EQ(framesAfter(3), onAppear);
    const QString effects = QStringLiteral("GET /influence/effects?rids=B$993001.index,B$993002.index,");
    ASSERT_TRUE(QTest::qWaitFor([&] { return httpLog().contains(effects); }, qmtest::kThemeWaitMs));
    const QStringList http = httpLog();
    // The theme list is fetched both when the view loads and on each load.
    EXPECT_EQ(http.count("GET /main/themes"), 2) << "on loading the view and on each load";
    EXPECT_EQ(http.count("GET /main/users/favorTheme/leadingStocks"), 1);
    // The influence call is sent only after the leading-stocks reply, and only once.
    EXPECT_LT(http.indexOf("GET /main/users/favorTheme/leadingStocks"), http.indexOf(effects));
    EXPECT_EQ(http.count(effects), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotesArrived(list, {kFirst, kSecond}); }, qmtest::kThemeWaitMs));

    // Another screen covers the list: request 25 ends, and pushes reach the list no more.
    gateway().clearLog();
    _nav->pushViewController(new ui::ViewController(), false);
    EXPECT_EQ(framesAfter(1), QStringList{"/cancel?qid=25"});
    settle();
    const int redraws = list->redrawCount();
    // A second subscriber keeps the store's realtime stream live, so the tick has someone to push
    // to while the list must not redraw.
    const qmtest::ScopedSubscription other = themes::FollowedThemeStore::shared().getRealThemeInfo().subscribe([](const auto &) {});
    gateway().tick();
    settle();
    EXPECT_EQ(list->redrawCount(), redraws);
    other.dispose();

    // Back on top: the same requests again.
    gateway().clearLog();
    // Popping the covering screen makes the list appear again, which repeats the same three frames
    // and the influence call.
    _nav->popViewControllerAnimated(false);
    EXPECT_EQ(framesAfter(3), onAppear);
    EXPECT_TRUE(QTest::qWaitFor([&] { return httpLog().contains(effects); }, qmtest::kThemeWaitMs));
}

TEST_F(ThemeListTest, AfterThreeLoadsOnePushRedrawsOnceAndOneInfluenceReplyOnce)
{
    // No login here: the rows come from the local table, in the order saveLocally keeps.
    saveLocally({kFirst, kSecond});
    // The influence calls are held at the gateway until the test lets their replies go.
    const QString effects = QString::fromLatin1(gateway::FavorThemes::kEffectsPath);
    // Every request whose path starts with the effects path is held until the predicate is
    // cleared.
    gateway().setHttpHold([effects](const gateway::Request &r) { return r.path.startsWith(effects); });
    int replies = 0;
    // Counts every reply on the portfolio theme stream, for any owner, across all three loads and
    // the later tick.
    const qmtest::ScopedSubscription counter =
        core::realtime::MarketDataStore::shareManager().callBackPortfolioThemeAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const auto &) { ++replies; });
    themes::FollowedThemesScreen *list = openList();
    list->loadDataSource();
    list->loadDataSource();
    // Each load's request is answered once at once; its influence call waits at the gateway.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == 3 && gateway().heldHttp().size() == 3; }, qmtest::kThemeWaitMs));
    ASSERT_FALSE(influenceArrived({kFirst}));

    int redraws = list->redrawCount();
    gateway().setHttpHold({}); // answers the three, in the order they came
    ASSERT_TRUE(qmtest::settleHttp());
    ASSERT_TRUE(influenceArrived({kFirst, kSecond}));
    // Three influence replies arrive, yet the list redraws once, since it keeps a single
    // subscription.
    EXPECT_EQ(list->redrawCount(), redraws + 1) << "three influence replies, one subscription";

    redraws = list->redrawCount();
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == 4; }, qmtest::kThemeWaitMs));
    // Every push the tick sent has been delivered by the end of a round trip behind it.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(replies, 4);
    EXPECT_EQ(list->redrawCount(), redraws + 1) << "one push, one redraw";
    counter.dispose();
}

TEST_F(ThemeListTest, AnEmptyListShowsTheHeaderAndTheAddButtonWhichOpensTheSearch)
{
    // With no login and no local rows the list loads empty.
    themes::FollowedThemesScreen *list = openList();
    settle();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_NE(header(list), nullptr);
    // The header spans the 375-point width, 30 high, even with no rows.
    EXPECT_EQ(header(list)->frame(), QRectF(0, 0, 375, 30));
    EXPECT_EQ(header(list)->backgroundColor(), QColor(40, 40, 40));
    QStringList titles;
    for (component::SegmentButton *item : header(list)->buttons())
        titles.append(item->getTitle());
    EXPECT_EQ(titles, (QStringList{"编辑", "全网影响力", "涨幅", "龙头股"}));
    // No loading indicator stays up after an empty load.
    EXPECT_EQ(list->loadingView(), nullptr);

    component::DashedBorderButton *add = list->addButton();
    ASSERT_FALSE(add->isHidden());
    EXPECT_EQ(add->frame().size(), QSizeF(125, 125));
    EXPECT_EQ(add->frame().center(), list->view()->bounds().center());
    EXPECT_EQ(add->imageView()->image().name(), "addTheme.png");
    EXPECT_FALSE(add->imageView()->image().isNull());
    // With no codes no quote subscription and no influence call go out.
    for (const QString &frame : gateway().wsFrames())
        EXPECT_FALSE(frame.startsWith("/stkdata")) << frame.toStdString();
    EXPECT_TRUE(httpLog().filter("effects").isEmpty());

    qmtest::tap(add);
    EXPECT_EQ(_opened, QStringList{"search"});
}

TEST_F(ThemeListTest, RowsAndBarButtonsOpenTheirScreens)
{
    logIn({kFirst, kSecond});
    themes::FollowedThemesScreen *list = openList();
    // Row 1 is kSecond, the second code given to logIn.
    ASSERT_TRUE(qmtest::tapRow(list->tableView(), ui::IndexPath::forRow(1, 0)));
    const QString name = gateway().favorThemes().themeOf(kSecond).value("name").toString();
    EXPECT_EQ(_opened, QStringList{"detail " + name + " " + kSecond});
    _nav->popViewControllerAnimated(false);

    tapBarButton(list->navigationItem()->rightBarButtonItem());
    _nav->popViewControllerAnimated(false);
    tapBarButton(list->navigationItem()->leftBarButtonItem());
    _nav->popViewControllerAnimated(false);
    // The first entry is the detail screen, so mid(1) keeps the two bar-button screens: right
    // opens search, left opens messages.
    EXPECT_EQ(_opened.mid(1), (QStringList{"search", "messages"}));

    // Logged out the message centre waits for a login.
    reactive::Subject<reactive::Unit> login;
    // The scope installs these services for the rest of the test; login returns the subject's
    // signal, which emits only when sent.
    core::appservices::AppServices services;
    services.login = [&] { return login.signal(); };
    const qmtest::AppServicesScope installed(std::move(services));
    // Without a login token the left button asks to log in and opens nothing until the signal
    // emits.
    core::storage::SettingsStore::removeLoginToken();
    _opened.clear();
    tapBarButton(list->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(_opened.isEmpty());
    login.sendNext(reactive::Unit{});
    login.sendCompleted();
    EXPECT_EQ(_opened, QStringList{"messages"});
}

TEST_F(ThemeListTest, AFailedLoadKeepsTheRowsAndStopsTheIndicators)
{
    logIn({kFirst, kSecond});
    themes::FollowedThemesScreen *list = openList();
    // From here the gateway answers the theme list with status 500.
    gateway().favorThemes().setFailStatus(500);
    // Showing the indicator first lets the test see the failure dismiss it.
    list->showLoadingView();
    list->loadDataSource();
    // The settle request goes on the list path, so it is answered after the failing list request
    // and its reply has been handled.
    settle(QString::fromLatin1(gateway::FavorThemes::kListPath).mid(6));
    EXPECT_EQ(codesOf(list->rows()), (QStringList{kFirst, kSecond}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->loadingView(), nullptr);
}

TEST_F(ThemeListTest, Screenshots)
{
    // The empty list is shot first, then its window is closed before the full list opens.
    themes::FollowedThemesScreen *empty = openList();
    settle();
    _window->layoutIfNeeded();
    // The empty list: no rows, the add button shown in the middle of the screen.
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_NE(empty->addButton(), nullptr);
    EXPECT_TRUE(empty->addButton()->isVisible());
    EXPECT_EQ(empty->addButton()->frame().center(), empty->view()->bounds().center());
    qmtest::saveScreenshot(_window.get(), QStringLiteral("theme_list_empty"));
    _window.reset();

    // Five themes, including B$994007 and kPlain, to fill the sorted screenshot.
    const QStringList codes{kFirst, kSecond, kHollow, QStringLiteral("B$994007"), kPlain};
    logIn(codes);
    themes::FollowedThemesScreen *list = openList();
    // Only the two themes with known quotes are waited for; influence is needed for all five to
    // sort.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotesArrived(list, {kFirst, kSecond}) && influenceArrived(codes); },
                                qmtest::kThemeWaitMs));
    // One tap on the influence column sorts descending, shown by sort_down.
    tapHeader(list, 1);
    _window->layoutIfNeeded();
    // Sorted by influence, larger first: each row shows its theme, code and influence.
    EXPECT_EQ(imageOf(list, 1), "sort_down.png");
    EXPECT_FALSE(list->addButton()->isVisible());
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), codes.size());
    float above = std::numeric_limits<float>::max();
    for (int row = 0; row < codes.size(); ++row) {
        SCOPED_TRACE(row);
        themes::FollowedThemeCell *cell = cellAt(list, row);
        ASSERT_NE(cell, nullptr);
        const QString code = list->rows().at(row).theme->eCode;
        // Effects compared as floats, as the screen sorts them, so equal-in-float values may sit
        // in load order.
        const float effect = float(gateway::FavorThemes::effectOf(code + ".index"));
        EXPECT_LE(effect, above);
        above = effect;
        EXPECT_EQ(cell->nameLabel()->text(), gateway().favorThemes().themeOf(code).value("name").toString());
        // The code label shows the code without its first two characters.
        EXPECT_EQ(cell->codeLabel()->text(), code.mid(2));
        EXPECT_EQ(cell->influenceLabel()->text(),
                  QString::asprintf("%0.2f%%", gateway::FavorThemes::effectOf(code + ".index") * 100));
    }
    qmtest::saveScreenshot(_window.get(), QStringLiteral("theme_list_sorted"));
}

} // namespace
