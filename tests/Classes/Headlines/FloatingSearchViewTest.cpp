// The floating stock-search list against the local gateway: its lookups on the
// market-data socket, its rows from the gateway's replies, and taps on and beside them.
#include "Classes/Headlines/FloatingSearchView.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/FloatingSearchCell.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/MarketData.h"
#include "tests/support/Taps.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using qmtest::kWaitMs;
constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
constexpr int kListTop = 64;
const QString kLookupPath = QStringLiteral("/kbspirit");

QString lookupRequest(const QString &key)
{
    return QStringLiteral("/kbspirit?input=%1&kuozhan=1&count=20&market=SH,SZ&type=0&qid=5").arg(key);
}

QJsonObject match(const QString &code, const QString &name)
{
    return QJsonObject{{QStringLiteral("DaiMa"), code},
                       {QStringLiteral("MingCheng"), name},
                       {QStringLiteral("ShuXing"), QStringLiteral("1")}};
}

// The body of a lookup reply holding these result groups.
QJsonObject lookupData(const QString &key, const QJsonArray &groups)
{
    return QJsonObject{{QStringLiteral("RepDataJianPanBaoShuChu"),
                        QJsonArray{QJsonObject{{QStringLiteral("GuanJianZi"), key},
                                               {QStringLiteral("JieGuo"), groups}}}}};
}

struct Match {
    QString code;
    QString name;
    bool operator==(const Match &) const = default;
};

// The gateway's stocks whose code digits start with `key`, at most `count`, in its
// order: what its code lookup answers.
QList<Match> marketMatches(const gateway::MarketData &market, const QString &key, int count)
{
    QList<Match> found;
    for (const gateway::Security &security : market.securities()) {
        if (found.size() >= count)
            break;
        if (!security.index && security.code.mid(2).startsWith(key))
            found.append({security.code, security.name});
    }
    return found;
}

void PrintTo(const Match &m, std::ostream *os)
{
    *os << m.code.toStdString() << " " << m.name.toStdString();
}

class FloatingSearchViewTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installLookupRoute();
        ui::Application::sharedApplication().setState(ui::Application::State::Active);
        core::storage::SettingsStore::setValue(gateway().issueAccessToken(), core::storage::SettingsStore::kGatewayAccessTokenKey);
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return core::realtime::MarketDataStore::shareManager().readyState() == core::realtime::MarketDataStore::OPEN; }, kWaitMs))
            << "the market-data socket did not open";
        gateway().clearLog();

        _host = std::make_unique<ui::View>();
        _host->resize(kScreenWidth, kScreenHeight);
        _host->setBackgroundColor(Qt::darkGray);
    }

    void TearDown() override
    {
        _subscriptions.dispose();
        _host.reset();
        core::realtime::MarketDataStore::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        AppTest::TearDown();
    }

    // The gateway's code lookup: its stocks whose code digits start with the input.
    void installLookupRoute()
    {
        gateway::Gateway *g = &gateway();
        gateway().wsRoute(kLookupPath, [g](const gateway::WsRequest &request) -> std::optional<QJsonObject> {
            const QString key = request.queryValue(QStringLiteral("input"));
            const int count = request.queryValue(QStringLiteral("count")).toInt();
            QJsonArray rows;
            for (const Match &m : marketMatches(g->market(), key, count))
                rows.append(match(m.code, m.name));
            return lookupData(key, QJsonArray{QJsonObject{{QStringLiteral("LeiXing"), 1},
                                                          {QStringLiteral("ShuJu"), rows}}});
        });
    }

    // A list as the headlines tab lays it out: below the bar, table half the screen.
    headlines::FloatingSearchView *makeList()
    {
        auto *list = new headlines::FloatingSearchView(_host.get());
        list->setMaxHeight(kScreenHeight / 2.0);
        list->setFrame(0, kListTop, kScreenWidth, kScreenHeight - kListTop);
        _host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_host.get()));
        _subscriptions += list->tapViewSignal().subscribe([this](ui::GestureRecognizer *) { ++_taps; });
        _subscriptions += list->selectedCellSignal().subscribe(
            [this](const core::models::CodeMatchRecord &model) { _selected.append({model.DaiMa, model.MingCheng}); });
        return list;
    }

    // The rows the list shows, read from its cells.
    static QList<Match> shownRows(headlines::FloatingSearchView *list)
    {
        list->tableView()->layoutIfNeeded();
        QList<Match> rows;
        const int count = list->tableView()->numberOfRowsInSection(0);
        for (int row = 0; row < count; ++row) {
            list->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0),
                                                      ui::TableView::ScrollPosition::None, false);
            auto *cell = qobject_cast<headlines::FloatingSearchCell *>(
                list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            if (!cell)
                return {};
            rows.append({cell->codeLabel()->text(), cell->nameLabel()->text()});
        }
        list->tableView()->setContentOffset(QPointF());
        return rows;
    }

    // The code-lookup frames the gateway got, cancels included, once `count` have come.
    QStringList lookupFrames(int count = 2)
    {
        const bool arrived = QTest::qWaitFor(
            [&] {
                const QStringList frames = gateway().wsFrames();
                return std::count_if(frames.begin(), frames.end(), [](const QString &frame) {
                           return frame.contains(QLatin1String("qid=5"));
                       }) >= count;
            },
            kWaitMs);
        EXPECT_TRUE(arrived) << "fewer lookup frames than expected reached the gateway";
        QStringList frames;
        for (const QString &frame : gateway().wsFrames()) {
            if (frame.contains(QLatin1String("qid=5")))
                frames.append(frame);
        }
        return frames;
    }

    static void click(QWidget *root, const QPoint &pointInRoot) { qmtest::tapAt(root, pointInRoot); }

    std::unique_ptr<ui::View> _host;
    int _taps = 0;
    QList<Match> _selected;
    reactive::CompositeDisposable _subscriptions;
};

TEST_F(FloatingSearchViewTest, freshListLooksUpSixAndShowsTheMatches)
{
    auto *list = makeList();
    EXPECT_EQ(lookupFrames(), (QStringList{QStringLiteral("/cancel?qid=5"), lookupRequest(QStringLiteral("6"))}));

    const QList<Match> expected = marketMatches(gateway().market(), QStringLiteral("6"), 20);
    ASSERT_EQ(expected.size(), 20) << "the gateway's market should hold twenty codes starting with 6";
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().size() == expected.size(); }, kWaitMs));
    EXPECT_EQ(shownRows(list), expected);
    EXPECT_EQ(list->dataSource().first().DaiMa, expected.first().code);

    qmtest::saveScreenshot(_host.get(), QStringLiteral("floating-list-6"));
}

TEST_F(FloatingSearchViewTest, eachKeyCancelsTheLookupBeforeAndShowsItsOwnReply)
{
    auto *list = makeList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->dataSource().isEmpty(); }, kWaitMs));
    for (const QString &key : {QStringLiteral("60"), QStringLiteral("60001")}) {
        SCOPED_TRACE(key.toStdString());
        gateway().clearLog();
        list->searchStocksWithKey(key);
        EXPECT_EQ(lookupFrames(), (QStringList{QStringLiteral("/cancel?qid=5"), lookupRequest(key)}));
        const QList<Match> expected = marketMatches(gateway().market(), key, 20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownRows(list) == expected; }, kWaitMs));
    }
    EXPECT_LT(list->dataSource().size(), 20) << "the narrower key should match fewer stocks";
    EXPECT_FALSE(list->dataSource().isEmpty());
}

TEST_F(FloatingSearchViewTest, textGoesOutAsTyped)
{
    auto *list = makeList();
    ASSERT_EQ(lookupFrames().size(), 2);
    gateway().clearLog();
    // As typed but for the "%" (as "&" and "#"), which could end the value; a "%1" stays text.
    const QString typed = QStringLiteral("云峰 %1");
    list->searchStocksWithKey(typed);
    EXPECT_EQ(lookupFrames(), (QStringList{QStringLiteral("/cancel?qid=5"), lookupRequest(QStringLiteral("云峰 %251"))}));
}

TEST_F(FloatingSearchViewTest, replyWithoutMatchesEmptiesTheList)
{
    struct Case {
        const char *name;
        std::optional<QJsonObject> data;
    };
    const QJsonObject groupWithoutRows{{QStringLiteral("LeiXing"), 1}, {QStringLiteral("ShuJu"), QJsonArray()}};
    const Case cases[] = {
        {"no lookup at all", QJsonObject{}},
        {"no lookups", QJsonObject{{QStringLiteral("RepDataJianPanBaoShuChu"), QJsonArray()}}},
        {"lookup without groups key",
         QJsonObject{{QStringLiteral("RepDataJianPanBaoShuChu"),
                      QJsonArray{QJsonObject{{QStringLiteral("GuanJianZi"), QStringLiteral("6")}}}}}},
        {"no groups", lookupData(QStringLiteral("6"), QJsonArray())},
        {"group without rows key", lookupData(QStringLiteral("6"), QJsonArray{QJsonObject{{QStringLiteral("LeiXing"), 1}}})},
        {"empty group", lookupData(QStringLiteral("6"), QJsonArray{groupWithoutRows})},
        {"the gateway cannot serve it", std::nullopt},
    };
    auto *list = makeList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->dataSource().isEmpty(); }, kWaitMs));
    const auto full = list->dataSource();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to a full list first, so that emptying it shows.
        list->searchStocksWithKey(QStringLiteral("6"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().size() == full.size(); }, kWaitMs));

        const std::optional<QJsonObject> data = c.data;
        gateway().wsRoute(kLookupPath, [data](const gateway::WsRequest &) { return data; });
        list->searchStocksWithKey(QStringLiteral("x"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().isEmpty(); }, kWaitMs));
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_TRUE(list->tableView()->visibleCells().isEmpty());
        installLookupRoute();
    }
}

TEST_F(FloatingSearchViewTest, onlyTheFirstGroupOfTheFirstLookupIsShown)
{
    auto *list = makeList();
    const QJsonObject first{{QStringLiteral("ShuJu"), QJsonArray{match(QStringLiteral("SH600000"), QStringLiteral("甲"))}}};
    const QJsonObject second{{QStringLiteral("ShuJu"), QJsonArray{match(QStringLiteral("SZ000001"), QStringLiteral("乙"))}}};
    QJsonObject data = lookupData(QStringLiteral("6"), QJsonArray{first, second});
    QJsonArray lookups = data.value(QStringLiteral("RepDataJianPanBaoShuChu")).toArray();
    lookups.append(lookupData(QStringLiteral("7"), QJsonArray{second})
                       .value(QStringLiteral("RepDataJianPanBaoShuChu")).toArray().first());
    data.insert(QStringLiteral("RepDataJianPanBaoShuChu"), lookups);
    gateway().wsRoute(kLookupPath, [data](const gateway::WsRequest &) { return data; });

    list->searchStocksWithKey(QStringLiteral("6"));
    const QList<Match> expected{{QStringLiteral("SH600000"), QStringLiteral("甲")}};
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownRows(list) == expected; }, kWaitMs));
}

TEST_F(FloatingSearchViewTest, tableHeightIsCappedAndTheBackdropFillsTheList)
{
    auto *list = makeList();
    struct Case {
        qreal maxHeight;
        qreal tableHeight;
    };
    for (const Case c : {Case{333.5, 333.5}, Case{600, 500}, Case{500, 500}}) {
        SCOPED_TRACE(c.maxHeight);
        list->setMaxHeight(c.maxHeight);
        list->layoutIfNeeded();
        EXPECT_EQ(list->tableView()->frame(), QRectF(20, 0, kScreenWidth - 40, c.tableHeight));
        EXPECT_EQ(list->backGroundView()->frame(), list->bounds());
    }
}

TEST_F(FloatingSearchViewTest, tapOnARowPicksItsStockAndATapBesideTheRowsClosesTheList)
{
    auto *list = makeList();
    // Two matches, so that the table has empty room below its rows.
    gateway().wsRoute(kLookupPath, [](const gateway::WsRequest &) -> std::optional<QJsonObject> {
        return lookupData(QStringLiteral("6"),
                          QJsonArray{QJsonObject{{QStringLiteral("ShuJu"),
                                                  QJsonArray{match(QStringLiteral("SH600000"), QStringLiteral("云峰银行")),
                                                             match(QStringLiteral("SH600004"), QStringLiteral("白鹭机场"))}}}});
    });
    list->searchStocksWithKey(QStringLiteral("6"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->tableView()->visibleCells().size() == 2; }, kWaitMs));
    list->layoutIfNeeded();
    qmtest::saveScreenshot(_host.get(), QStringLiteral("floating-list-two-rows"));

    const QPoint listOrigin(0, kListTop);
    const qreal rowHeight = headlines::FloatingSearchView::kRowHeight;
    struct Case {
        const char *name;
        QPoint pointInList;
        int taps;
        QList<Match> selected;
    };
    const Case cases[] = {
        {"second row", QPoint(100, int(rowHeight * 1.5)), 0, {{QStringLiteral("SH600004"), QStringLiteral("白鹭机场")}}},
        {"first row, on its code", QPoint(200, int(rowHeight / 2)), 0, {{QStringLiteral("SH600000"), QStringLiteral("云峰银行")}}},
        {"table below the rows", QPoint(100, int(rowHeight * 3)), 1, {}},
        {"backdrop beside the table", QPoint(10, int(rowHeight / 2)), 1, {}},
        {"backdrop below the table", QPoint(100, 500), 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        _taps = 0;
        _selected.clear();
        click(_host.get(), listOrigin + c.pointInList);
        EXPECT_EQ(_taps, c.taps);
        EXPECT_EQ(_selected, c.selected);
        EXPECT_FALSE(list->tableView()->indexPathForSelectedRow().has_value()) << "the picked row stays selected";
    }
}

TEST_F(FloatingSearchViewTest, rowsShowNameAndCodeOnTheRowColour)
{
    auto *list = makeList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->tableView()->visibleCells().isEmpty(); }, kWaitMs));
    auto *cell = qobject_cast<headlines::FloatingSearchCell *>(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->frame().height(), headlines::FloatingSearchView::kRowHeight);
    EXPECT_EQ(cell->nameLabel()->frame(), QRectF(23, 12, 120, 26));
    EXPECT_EQ(cell->codeLabel()->frame().left(), 23 + 120 + 40);
    EXPECT_EQ(cell->underLineView()->frame(), QRectF(0, 49.5, cell->frame().width(), 0.5));

    // What the row shows: its colour where no text is, and white text.
    const QImage row = cell->grab().toImage();
    EXPECT_EQ(row.pixelColor(5, 5), QColor(32, 39, 65));
    bool whiteText = false;
    for (int x = 23; x < 143 && !whiteText; ++x)
        whiteText = row.pixelColor(x, 25) == QColor(Qt::white);
    EXPECT_TRUE(whiteText) << "no white text in the name";
}

} // namespace
