// The event monitor inside a stock screen against the local gateway: the header (chart,
// capital bar, pie and legends, ring, media bar), the post rows of each kind, taps on
// both bars and on posts, and the crosshair holding the screen still.
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Alerts/MonitorMicroblogCell.h"
#include "Classes/Alerts/MonitorPostCell.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/BaseUI/LoadingCell.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/PdfPagesView.h" // the reader's header needs it whole
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/Themes/CapitalFlowRingView.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Classes/Themes/PieLegendRowView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TouchTracker.h"
#include "tests/support/AppServicesScope.h"
#include "tests/Classes/Alerts/MonitorScreenTest.h"
#include "tests/support/Settle.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/TimeZoneScope.h"
#include "tools/gateway/AbnormalPosts.h"

#include <QDate>
#include <QImage>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using namespace qmtest;

const QString kStock = QStringLiteral("SH600000");
const QString kName = QStringLiteral("青禾电气");
const QColor kBlue{90, 150, 255};
const QColor kGrey{160, 160, 160};
const QColor kOrange{255, 148, 46};
const QColor kWhite{255, 255, 255};
const QColor kBand{68, 68, 68};

// Tuesday 2026-12-15 02:45 in Beijing, before that day's session: the market day is
// Monday, and west of Beijing it is still Monday.
const QDateTime kNow(QDate(2026, 12, 15), QTime(2, 45), QTimeZone(8 * 3600));

// Each case runs on a device in Beijing and on one far west of it, the app and the
// gateway on one clock.
class EventMonitorScreenTest : public MonitorScreenTest, public ::testing::WithParamInterface<const char *> {
protected:
    static constexpr int kScreenWaitMs = kMarketWaitMs;

    void SetUp() override
    {
        MonitorScreenTest::SetUp();
        foundation::Clock::setNow(kNow);
        gateway().setNow(kNow);
        core::appservices::AppServices services;
        services.makeEventMonitor = [] { return new alerts::EventMonitorScreen(); };
        _services.emplace(std::move(services));
    }
    void TearDown() override
    {
        _services.reset();
        core::storage::SettingsStore::removeLoginToken();
        MonitorScreenTest::TearDown();
        foundation::Clock::setNow(std::nullopt);
    }

    // A stock screen on its first tab, its monitor's microblog posts and pie in.
    alerts::EventMonitorScreen *open()
    {
        _screen = new stockdetail::StockScreen();
        _screen->setSCode(kStock);
        _screen->setSName(kName);
        show(_screen);
        auto *monitor = qobject_cast<alerts::EventMonitorScreen *>(_screen->tabSection()->eventMonitorScreen());
        EXPECT_NE(monitor, nullptr);
        if (!monitor)
            return nullptr;
        EXPECT_TRUE(settled());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return monitor->hasList(0) && !monitor->sliceDataSource().isEmpty()
                    && !monitor->powerColumnarView()->dataSource().isEmpty() && rows() == 1 + gateway::abnormal::kPostCount;
            },
            kScreenWaitMs));
        return monitor;
    }
    // The stock screen refreshes its monitor (emptying the lists) a moment after it
    // appears; the lists a test reads are the ones loaded after that.
    bool settled() const
    {
        return QTest::qWaitFor([&] { return !_screen->isRefreshPending(); }, kScreenWaitMs);
    }

    int rows() const { return _screen->tableView()->numberOfRowsInSection(0); }
    // A post's summary measured as its row is: adaptive 14 at the screen's width less 50,
    // at most 1000 high.
    static qreal summaryHeight(const QString &summary)
    {
        return std::min<qreal>(
            ui::Label::heightOfText(summary, core::baseui::adaptiveFont(14), ui::Screen::width() - 50), 1000);
    }
    qreal rowHeight(int row) const
    {
        return _screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).height();
    }
    ui::TableViewCell *cellAt(int row)
    {
        const ui::IndexPath path = ui::IndexPath::forRow(row, 0);
        _screen->tableView()->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Middle, false);
        return _screen->tableView()->cellForRowAtIndexPath(path);
    }
    void tap(QWidget *widget)
    {
        ASSERT_TRUE(widget->isVisible());
        qmtest::tap(widget);
    }
    // Scrolls the table so that `widget` lies 300 points below the screen's top.
    void bringIntoView(QWidget *widget)
    {
        ui::TableView *table = _screen->tableView();
        const QPoint inTable = widget->mapTo(table, QPoint(0, 0));
        table->setContentOffset(QPointF(0, std::max<qreal>(0, table->contentOffset().y() + inTable.y() - 300)));
    }
    void tapItem(component::SegmentedBarView *bar, int index)
    {
        bringIntoView(bar->buttons().at(index));
        tap(bar->buttons().at(index));
    }
    // Row `row` a little below the screen's top, the media bar above it.
    void showRow(int row)
    {
        ui::TableView *table = _screen->tableView();
        table->setContentOffset(QPointF(0, table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).y() - 120));
    }
    // The monitor's header at the top of the screen, under the tab bar.
    void showHeader()
    {
        ui::TableView *table = _screen->tableView();
        table->setContentOffset(QPointF(0, table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).y() - 40));
    }

    // Where `widget` lies in the window.
    QRect inWindow(const QWidget *widget) const
    {
        return QRect(widget->mapTo(_window.get(), QPoint(0, 0)), widget->size());
    }
    // Whether a pixel is drawn in `colour`: within 24 of it in each channel, as the
    // full-coverage pixels of text and pictures are.
    static std::function<bool(QColor)> near(const QColor &colour)
    {
        return [colour](const QColor &pixel) {
            return std::abs(pixel.red() - colour.red()) <= 24 && std::abs(pixel.green() - colour.green()) <= 24
                && std::abs(pixel.blue() - colour.blue()) <= 24;
        };
    }
    // The pixels of `image` (a grab of the window) inside `area` (window points) that `picks`.
    static int pixelsIn(const QImage &image, const QRect &area, const std::function<bool(QColor)> &picks)
    {
        const qreal scale = image.devicePixelRatio();
        const QRect pixels =
            QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale).toAlignedRect() & image.rect();
        int count = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                count += picks(image.pixelColor(x, y)) ? 1 : 0;
        }
        return count;
    }
    // The colour that fills a medium's round icon, read a little inside its left edge.
    static QColor iconFill(const QString &name)
    {
        const QImage icon = ui::Image::named(name).toImage();
        return icon.pixelColor(icon.width() / 8, icon.height() / 2);
    }

    stockdetail::StockScreen *_screen = nullptr;
    TimeZoneScope _zone{GetParam()};

    std::optional<qmtest::AppServicesScope> _services;
};

TEST_P(EventMonitorScreenTest, HeaderHoldsTheChartPieLegendsAndMediaBar)
{
    alerts::EventMonitorScreen *monitor = open();
    ASSERT_NE(monitor, nullptr);
    const qreal w = ui::Screen::width();
    EXPECT_FLOAT_EQ(float(rowHeight(0)), float(w) / 3.0f + 560);
    core::baseui::BaseView *head = monitor->headView();
    EXPECT_EQ(head->frame(), QRectF(0, 0, w, qreal(float(w) / 3.0f + 560)));
    EXPECT_EQ(monitor->powerColumnarView()->frame(), QRectF(0, 0, w, 300));
    EXPECT_EQ(monitor->powerColumnarView()->chartType(), 1);
    EXPECT_EQ(monitor->powerCapitalSegment()->frame(), QRectF(0, 340, w, 30));
    EXPECT_EQ(monitor->pieChartBackView()->frame(), QRectF(0, 380, w, w / 3 + 130));
    EXPECT_EQ(monitor->segmentView()->frame(), QRectF(0, w / 3 + 530, w, 30));
    EXPECT_TRUE(monitor->capitalFlowView()->isHidden());
    EXPECT_EQ(monitor->pieChartView()->pieRadius(), qreal(float(w) / 6.0f));

    // The 30 days of the stock's record and its capital rows reached the chart: a bar on
    // every trading day of the 30 days up to the gateway's market day (Monday 12-14), a
    // zero line on the weekends and on Tuesday, whose session has not begun.
    themes::InfluenceColumnsView *columns = monitor->powerColumnarView();
    EXPECT_EQ(columns->dataSource().size(), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !columns->mapCapitalData().isEmpty(); }, kScreenWaitMs));
    const QList<themes::InfluenceColumnsView::CapitalBar> bars = columns->capitalBars();
    ASSERT_EQ(bars.size(), themes::InfluenceColumnsView::kDays);
    EXPECT_EQ(columns->dayTextOfSlot(29), "12/15");
    EXPECT_EQ(columns->dayTextOfSlot(28), "12/14");
    EXPECT_EQ(columns->dayTextOfSlot(27), "周日");
    int drawn = 0;
    for (int slot = 0; slot < bars.size(); ++slot) {
        const QDate day = QDate(2026, 12, 15).addDays(slot - 29);
        const bool traded = day.dayOfWeek() <= 5 && day <= QDate(2026, 12, 14);
        EXPECT_EQ(!bars.at(slot).zeroLine, traded) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(bars.at(slot).rect.height() > 0, traded) << day.toString(Qt::ISODate).toStdString();
        drawn += traded ? 1 : 0;
    }
    EXPECT_EQ(drawn, 21);

    // One legend row per slice, tagged 97531 + i, in the palette's colours.
    const QList<themes::PieLegendRowView *> legends = monitor->legendRows();
    ASSERT_EQ(legends.size(), monitor->sliceDataSource().size());
    for (int i = 0; i < legends.size(); ++i) {
        EXPECT_EQ(legends.at(i)->tag(), alerts::EventMonitorScreen::kLegendTagBase + i);
        EXPECT_EQ(legends.at(i)->frame(), alerts::EventMonitorScreen::legendFrame(i, w, w));
        EXPECT_EQ(legends.at(i)->nameLabel()->text(), monitor->sliceDataSource().at(i).name);
    }
    ASSERT_EQ(monitor->pieChartView()->slices().size(), legends.size());
    EXPECT_EQ(monitor->pieChartView()->slices().at(2).color, QColor(211, 31, 32));

    // Bars as they start.
    component::SegmentedBarView *capital = monitor->powerCapitalSegment();
    EXPECT_EQ(capital->getTextAtIndex(0), "影响力分布");
    EXPECT_EQ(capital->getTextAtIndex(1), "日内资金流向");
    EXPECT_EQ(capital->buttons().at(0)->titleLabel()->textColor(), kBlue);
    EXPECT_EQ(capital->buttons().at(1)->titleLabel()->textColor(), kGrey);
    component::SegmentedBarView *media = monitor->segmentView();
    const QStringList titles{"微博", "微信", "博客", "资讯", "BBS", "股吧"};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(media->getTextAtIndex(i), titles.at(i));
    EXPECT_EQ(media->buttons().at(0)->titleLabel()->textColor(), kOrange);
    EXPECT_EQ(media->buttons().at(1)->titleLabel()->textColor(), kWhite);
    showHeader();
    saveScreenshot(_window.get(), "monitor_pie");
    saveScreenshot(columns, QStringLiteral("monitor_capital_bars_") + GetParam());
}

TEST_P(EventMonitorScreenTest, MicroblogRowsShowAuthorTimeIconAndColouredWords)
{
    alerts::EventMonitorScreen *monitor = open();
    ASSERT_NE(monitor, nullptr);
    const QList<alerts::MonitorPostRecord> posts = monitor->postsOf(0);
    ASSERT_EQ(posts.size(), gateway::abnormal::kPostCount);
    EXPECT_EQ(posts.last().releaseDate, "昨天") << "an unreadable time sorts last";
    ASSERT_EQ(ui::Screen::height(), 667) << "the row heights below are those of a 667 high screen";
    for (int row = 1; row <= 3; ++row) {
        auto *cell = qobject_cast<alerts::MonitorMicroblogCell *>(cellAt(row));
        ASSERT_NE(cell, nullptr) << row;
        const alerts::MonitorPostRecord &post = posts.at(row - 1);
        EXPECT_EQ(cell->reuseIdentifier(), "dynamicMonitorWeiBoCell");
        EXPECT_EQ(cell->nameLabel()->text(), post.author);
        EXPECT_EQ(cell->sourceLabel()->text(), "来自：" + post.mediaName);
        EXPECT_EQ(cell->iconImageView()->image().name(), alerts::MonitorMicroblogCell::iconNameOfMedia(post.mediaName));
        EXPECT_TRUE(cell->underline()->isHidden());
        EXPECT_EQ(cell->backgroundColor(), row % 2 == 0 ? QColor(40, 40, 40) : kBand) << "post row " << row - 1;
        // The summary, a gap of 12 (667 x 12 / 667 in single precision), then 54 and 10.
        EXPECT_NEAR(rowHeight(row), summaryHeight(post.summary) + 12 + 54 + 10, 1e-4);
        EXPECT_GT(summaryHeight(post.summary), 0);
        // The summary holds the name and the code: grey with those words in yellow.
        const QList<ui::TextRange> ranges = cell->contentLabel()->textRanges();
        ASSERT_GE(ranges.size(), 3) << row;
        EXPECT_EQ(ranges.first().color, kGrey);
        const ui::TextRange code = ui::TextRange::of(post.summary, "600000");
        EXPECT_TRUE(std::any_of(ranges.begin(), ranges.end(), [&](const ui::TextRange &r) {
            return r.start == code.start && r.length == code.length && r.color == QColor(255, 255, 0);
        }));
    }
    auto *first = qobject_cast<alerts::MonitorMicroblogCell *>(cellAt(1));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->timeLabel()->text().endsWith("小时前")) << "released today";
    auto *third = qobject_cast<alerts::MonitorMicroblogCell *>(cellAt(3));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->timeLabel()->text(), posts.at(2).releaseDate.mid(5, 5).replace('-', '/'));

    // What the frame shows of each row once it is laid out: the medium's icon, the author
    // in white, the time in grey and the summary grey with its words in yellow.
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        showRow(row);
        auto *cell = qobject_cast<alerts::MonitorMicroblogCell *>(
            _screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return cell->nameLabel()->frame().width() > 0 && cell->contentLabel()->frame().height() > 0; },
            kScreenWaitMs))
            << "the row was never laid out";
        ASSERT_TRUE(runQueuedCalls());
        const QImage frame = _window->grab().toImage();
        const QColor iconColour = iconFill(alerts::MonitorMicroblogCell::iconNameOfMedia(posts.at(row - 1).mediaName));
        const QRect icon = inWindow(cell->iconImageView());
        EXPECT_GT(pixelsIn(frame, icon, near(iconColour)), icon.width() * icon.height() / 3)
            << "the icon of " << posts.at(row - 1).mediaName.toStdString();
        EXPECT_GT(pixelsIn(frame, inWindow(cell->nameLabel()), near(kWhite)), 10) << "the author in white";
        const QRect time = inWindow(cell->timeLabel());
        EXPECT_GT(pixelsIn(frame, time, near(kGrey)), 5) << "the time in grey";
        EXPECT_EQ(pixelsIn(frame, time, near(kWhite)), 0) << "the time in grey";
        const QRect content = inWindow(cell->contentLabel());
        EXPECT_GT(pixelsIn(frame, content, near(QColor(255, 255, 0))), 10) << "the stock's words in yellow";
        EXPECT_GT(pixelsIn(frame, content, near(kGrey)), 10) << "the other words in grey";
        EXPECT_EQ(pixelsIn(frame, content, near(kWhite)), 0) << "no word in white";
        saveImage(frame, QStringLiteral("monitor_weibo_posts_%1").arg(row));
    }
}

TEST_P(EventMonitorScreenTest, CapitalFlowItemGrowsTheHeaderShowsTheRingAndHidesPosts)
{
    alerts::EventMonitorScreen *monitor = open();
    ASSERT_NE(monitor, nullptr);
    const qreal start = rowHeight(0);
    gateway().clearLog();
    tapItem(monitor->powerCapitalSegment(), 1);
    EXPECT_TRUE(monitor->isCapitalFlowSelected());
    EXPECT_DOUBLE_EQ(rowHeight(0), start + 100);
    EXPECT_FALSE(monitor->capitalFlowView()->isHidden());
    EXPECT_EQ(rows(), 1) << "no post rows under the ring";
    EXPECT_EQ(monitor->powerCapitalSegment()->buttons().at(1)->titleLabel()->textColor(), kBlue);
    EXPECT_EQ(monitor->powerCapitalSegment()->buttons().at(0)->titleLabel()->textColor(), kGrey);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return monitor->capitalFlowView()->dataSource() && monitor->capitalFlowView()->junJia(); },
        kScreenWaitMs));
    const QStringList frames = gateway().wsFrames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const QString &f) { return f.endsWith("qid=45"); }));
    EXPECT_TRUE(frames.contains("/stkdata?obj=SH600000&field=JunJia&qid=46"));
    showHeader();
    saveScreenshot(_window.get(), "monitor_ring");

    // The selected item again changes nothing.
    gateway().clearLog();
    tapItem(monitor->powerCapitalSegment(), 1);
    EXPECT_DOUBLE_EQ(rowHeight(0), start + 100);
    EXPECT_TRUE(framesBeforeMarker().isEmpty());

    tapItem(monitor->powerCapitalSegment(), 0);
    EXPECT_DOUBLE_EQ(rowHeight(0), start);
    EXPECT_TRUE(monitor->capitalFlowView()->isHidden());
    EXPECT_EQ(rows(), 1 + gateway::abnormal::kPostCount);
}

TEST_P(EventMonitorScreenTest, MediaBarFetchesOtherMediaAndShowsTheirRows)
{
    alerts::EventMonitorScreen *monitor = open();
    ASSERT_NE(monitor, nullptr);
    component::SegmentedBarView *media = monitor->segmentView();
    tapItem(media, 1);
    EXPECT_EQ(monitor->currentSourceType(), 11);
    EXPECT_EQ(media->selectedIndex(), 1);
    EXPECT_EQ(media->buttons().at(1)->titleLabel()->textColor(), kOrange);
    EXPECT_EQ(media->buttons().at(0)->titleLabel()->textColor(), kWhite);
    EXPECT_EQ(rows(), 2) << "header and the loading row";
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 1 + gateway::abnormal::kPostCount; }, kScreenWaitMs));
    const QList<alerts::MonitorPostRecord> posts = monitor->postsOf(1);
    auto *cell = qobject_cast<alerts::MonitorPostCell *>(cellAt(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "dynamicMonitorBoKeCell");
    EXPECT_EQ(cell->nameLabel()->text(), posts.first().title);
    EXPECT_EQ(cell->contentLabel()->text(), posts.first().summary);
    EXPECT_EQ(cell->timeLabel()->text(), posts.first().releaseDate + " 来自：" + posts.first().mediaName);
    EXPECT_DOUBLE_EQ(rowHeight(1), summaryHeight(posts.first().summary) + 82);
    // Laid out as the row asks: title at the top, text under it, time at the bottom.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->nameLabel()->frame().width() > 0; }, kScreenWaitMs));
    EXPECT_EQ(cell->nameLabel()->frame().topLeft(), QPointF(10, 15));
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().y(), cell->nameLabel()->frame().bottom() + 10);
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().right(), cell->rightArrowImageView()->frame().x() - 10);
    EXPECT_DOUBLE_EQ(cell->timeLabel()->frame().bottom(), cell->bounds().height() - 15);
    EXPECT_DOUBLE_EQ(cell->rightArrowImageView()->frame().right(), cell->bounds().width() - 20);
    showRow(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell->contentLabel()->isVisible(); }, kScreenWaitMs));
    saveScreenshot(_window.get(), "monitor_other_posts");

    // The selected item again changes nothing.
    gateway().clearLog();
    tapItem(media, 1);
    ASSERT_TRUE(settleHttp());
    EXPECT_TRUE(gateway().requests().isEmpty());
    EXPECT_EQ(rows(), 1 + gateway::abnormal::kPostCount);

    // News rows under 资讯.
    tapItem(media, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasList(3); }, kScreenWaitMs));
    auto *news = qobject_cast<stockdetail::StockNewsCell *>(cellAt(1));
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->reuseIdentifier(), "dynamicMonitorZiXunCell");
    ASSERT_EQ(ui::Screen::height(), 667);
    EXPECT_NEAR(rowHeight(1), 85, 1e-4) << "667 x 85 / 667 in single precision";

    // A news row opens its "context" in the reader under its title.
    const core::realtime::StockNewsRecord item = monitor->newsList().first();
    const QString postId = QUrlQuery(QUrl(item.context).query()).queryItemValue("post");
    gateway().clearLog();
    tap(news);
    auto *reader = qobject_cast<stockdetail::DocumentReaderScreen *>(_screen->navigationController()->topViewController());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->title(), item.title);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<gateway::LoggedRequest> all = gateway().requests();
            return std::any_of(all.begin(), all.end(), [&](const gateway::LoggedRequest &r) {
                return r.path == "/m/page" && r.queryValue("post") == postId;
            });
        },
        20000));
}

TEST_P(EventMonitorScreenTest, CrosshairHoldsTheScreenStill)
{
    alerts::EventMonitorScreen *monitor = open();
    ASSERT_NE(monitor, nullptr);
    themes::InfluenceColumnsView *chart = monitor->powerColumnarView();
    const QPointF inPlot = chart->getPowerRect().center();
    chart->touchTracker()->send(ui::Touch::Phase::Began, inPlot);
    EXPECT_TRUE(chart->showCursor());
    EXPECT_FALSE(_screen->tableView()->isScrollEnabled());
    chart->touchTracker()->send(ui::Touch::Phase::Ended, inPlot);
    EXPECT_TRUE(_screen->tableView()->isScrollEnabled());
}

TEST_P(EventMonitorScreenTest, APostOpensTheReaderAndOnlyTheMakersHostsGetTheToken)
{
    // A token the gateway knows: an unknown one is answered 401, which logs out.
    const QString token = gateway().issueLoginToken();
    core::storage::SettingsStore::setLoginToken(token);
    alerts::EventMonitorScreen *monitor = open();
    ASSERT_NE(monitor, nullptr);
    const QList<alerts::MonitorPostRecord> posts = monitor->postsOf(0);
    struct Case {
        int row;
        bool cookie;
    };
    // Row 3 is the post whose link is on "localhost", another host name of the gateway.
    for (const Case &c : QList<Case>{{1, true}, {3, false}}) {
        const alerts::MonitorPostRecord &post = posts.at(c.row - 1);
        ASSERT_EQ(post.url.contains("localhost"), !c.cookie);
        gateway().clearLog();
        ui::TableViewCell *cell = cellAt(c.row);
        ASSERT_NE(cell, nullptr);
        tap(cell);
        auto *reader = qobject_cast<stockdetail::DocumentReaderScreen *>(_screen->navigationController()->topViewController());
        ASSERT_NE(reader, nullptr) << c.row;
        EXPECT_EQ(reader->title(), post.title);
        EXPECT_EQ(reader->keyWordStr(), _screen->sName()) << "the name as the word to find";
        const QString postId = QUrlQuery(QUrl(post.url).query()).queryItemValue("post");
        const auto pageRequests = [&] {
            QList<gateway::LoggedRequest> out;
            for (const gateway::LoggedRequest &r : gateway().requests()) {
                if (r.path == "/m/page" && r.queryValue("post") == postId)
                    out << r;
            }
            return out;
        };
        // The reader looks at the page first, then its web view loads it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageRequests().size() >= 2; }, 20000)) << c.row;
        const QList<gateway::LoggedRequest> seen = pageRequests();
        const bool anyCookie = std::any_of(seen.begin(), seen.end(), [&](const gateway::LoggedRequest &r) {
            return r.header("Cookie").contains(token.toUtf8());
        });
        EXPECT_EQ(anyCookie, c.cookie) << c.row;

        _screen->navigationController()->popViewControllerAnimated(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _screen->navigationController()->topViewController() == _screen; },
                                    kScreenWaitMs));
        // Back on view, the stock screen refreshes its monitor.
        ASSERT_TRUE(settled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasList(0) && rows() == 1 + gateway::abnormal::kPostCount; },
                                    kScreenWaitMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, EventMonitorScreenTest, ::testing::ValuesIn(kMarketTestZones), zoneTestName);

} // namespace
