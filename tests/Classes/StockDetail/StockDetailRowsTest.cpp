// The news, announcement/report and empty-list rows: their texts and date lines,
// fed with the gateway's own list items, and pictures of the three rows.
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/Core/RealTime/AnnouncementRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"
#include "Classes/StockDetail/StockDocumentCell.h"
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/StockDetail/NoDataCell.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Resources/Resources.h"
#include "tests/Classes/StockDetail/StockDetailTestSupport.h"
#include "tools/gateway/MarketData.h"
#include "tests/support/TestHelpers.h"

#include <QTest>
#include <QTimeZone>

namespace {

using qmtest::StockDetailTest;
// Every wait on the gateway in this file uses the same limit as the other stock-screen tests.
constexpr int kRowsWaitMs = qmtest::kStockDetailWaitMs;

const QColor kRowBackground(68, 68, 68);
constexpr qreal kWidth = 375;
// This is the news row's height on a 667-point-tall screen. The news test checks that it comes to
// 85.
const qreal kNewsHeight = stockdetail::StockNewsCell::rowHeight(667);

// Gives a cell the shared grey background, a full-width frame of the given height, then shows it
// and lays it out. Label frames are read only after this step, so they hold real sizes.
template <typename Cell>
void place(Cell &cell, qreal height)
{
    cell.setBackgroundColor(kRowBackground);
    cell.setFrame(0, 0, kWidth, height);
    cell.show();
    cell.layoutIfNeeded();
}

// The rows load their pictures from the bundled images.
class StockDetailRows : public ::testing::Test {
protected:
    // The icon and empty-list image checks need the bundled images, so resources are set up before
    // each test.
    void SetUp() override { qmres::init(); }
};

// Maps a JSON object into record type M. A failed mapping fails the test but still returns a
// default M, so the checks that follow still run and report.
template <typename M>
M model(const QJsonObject &json)
{
    std::optional<M> mapped = foundation::mapModel<M>(json);
    EXPECT_TRUE(mapped.has_value());
    return mapped.value_or(M());
}

TEST_F(StockDetailRows, DatesPrintByRowKindAndAnythingButFourteenDigitsLeavesTheLineEmpty)
{
    struct Case {
        const char *name;
        QString stamp;
        QString newsTime;
        QString listDate;
    };
    // The news row keeps date and minutes, and the list row keeps the date only. Seconds are
    // dropped: "20250303143507" gives "2025-03-03 14:35" and "2025-03-03". A day-only stamp,
    // dashed text, month 13 or an empty string does not parse as yyyyMMddHHmmss, so both lines
    // come out empty.
    const Case cases[] = {
        {"fourteen digits", "20250303143507", "2025-03-03 14:35", "2025-03-03"},
        {"first second of a year", "20240101000000", "2024-01-01 00:00", "2024-01-01"},
        {"eight digits, a day only", "20250303", "", ""},
        {"dashed text", "2025-03-03 14:35:07", "", ""},
        {"a month that does not exist", "20251303143507", "", ""},
        {"empty", "", "", ""},
    };
    for (const Case &c : cases) {
        // Puts the case name into any failure message from this loop pass.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::StockNewsCell::timeText(c.stamp), c.newsTime);
        EXPECT_EQ(stockdetail::StockDocumentCell::dateText(c.stamp), c.listDate);
    }
}

TEST_F(StockDetailRows, TheStampsDigitsCarryOverInWhateverZoneTheSharedFormatterHas)
{
    core::baseui::DateFormatter &formatter = core::baseui::DateFormatter::sharedDateFormatter();
    // The formatter is shared, so its zone is saved here and put back at the end. Other tests then
    // see it unchanged.
    const QTimeZone before = formatter.timeZone();
    for (const QByteArray zone : {"Asia/Shanghai", "America/Los_Angeles", "UTC"}) {
        SCOPED_TRACE(zone.toStdString());
        formatter.setTimeZone(QTimeZone(zone));
        // The same stamp prints 23:59 in Shanghai, Los Angeles and UTC, so the digits are read as
        // they stand. Converting between any two of these zones would move 23:59 to another hour
        // and, for at least one pair, another day.
        EXPECT_EQ(stockdetail::StockNewsCell::timeText("20250303235900"), "2025-03-03 23:59");
        // Also checks that formatting does not reset the zone it was given.
        EXPECT_EQ(formatter.timeZone(), QTimeZone(zone)) << "the zone stays as it was set";
    }
    formatter.setTimeZone(before);
}

TEST_F(StockDetailRows, NewsRowShowsTitleTimeAndSourceAndAnEightDigitDateOnlyEmptiesTheTime)
{
    stockdetail::StockNewsCell cell;
    place(cell, kNewsHeight);
    // A full record fills all three labels. The context field appears on none of them.
    cell.configureCell(QVariant::fromValue(model<core::realtime::StockNewsRecord>(
        {{"title", "标题"}, {"date", "20250228093000"}, {"source", "澄川财经"}, {"context", "http://x/1.gz"}})));
    EXPECT_EQ(cell.titleLabel()->text(), "标题");
    EXPECT_EQ(cell.timeLabel()->text(), "2025-02-28 09:30");
    EXPECT_EQ(cell.sourceLabel()->text(), "澄川财经");
    EXPECT_EQ(cell.reuseIdentifier(), "newsCell");

    // The same cell is configured again, so each label must be overwritten. The day-only date
    // empties the time while title and source still update.
    cell.configureCell(QVariant::fromValue(model<core::realtime::StockNewsRecord>(
        {{"title", "另一条"}, {"date", "20250228"}, {"source", "云岭日报"}})));
    EXPECT_EQ(cell.titleLabel()->text(), "另一条");
    EXPECT_EQ(cell.timeLabel()->text(), "");
    EXPECT_EQ(cell.sourceLabel()->text(), "云岭日报");

    // An empty JSON object maps to a record whose fields are empty, and their labels go blank.
    cell.configureCell(QVariant::fromValue(model<core::realtime::StockNewsRecord>({})));
    EXPECT_EQ(cell.titleLabel()->text(), "") << "a missing field leaves its line empty";
    EXPECT_EQ(cell.sourceLabel()->text(), "");

    // The title is already empty from the step before, so this checks that a QVariant of another
    // type leaves the labels as they were.
    cell.configureCell(QVariant(QStringLiteral("not a news item")));
    EXPECT_EQ(cell.titleLabel()->text(), "") << "another kind of model changes nothing";

    // One call colours both the time and source labels, while the title stays white.
    cell.setTimeColor(QColor(160, 160, 160));
    EXPECT_EQ(cell.timeLabel()->textColor(), QColor(160, 160, 160));
    EXPECT_EQ(cell.sourceLabel()->textColor(), QColor(160, 160, 160));
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(Qt::white));
    cell.setUnderLineViewHidden(true);
    EXPECT_TRUE(cell.underLineView()->isHidden());
    // The height scales with the screen height: 85 at 667, and about 93.79 at 736, which matches
    // 85 × 736 / 667.
    EXPECT_NEAR(stockdetail::StockNewsCell::rowHeight(667), 85, 1e-4);
    EXPECT_NEAR(stockdetail::StockNewsCell::rowHeight(736), 93.79, 0.01);
}

TEST_F(StockDetailRows, ReportRowShowsItsOwnTitleAndAnAnnouncementRowIgnoresIt)
{
    // One JSON object carries both kinds' title and date fields, so each row type's choice between
    // them shows in its labels.
    const QJsonObject both{{"title", "公告标题"},
                           {"yanBaoBiaoTi", "研报标题"},
                           {"date", "20250301120000"},
                           {"baoGaoRiQi", "20250302120000"}};
    stockdetail::StockDocumentCell cell;
    place(cell, stockdetail::StockDocumentCell::kRowHeight);

    // As a report, the row reads yanBaoBiaoTi and baoGaoRiQi, so its date is 2025-03-02 rather
    // than 03-01.
    cell.configureCell(QVariant::fromValue(model<core::realtime::ResearchReportRecord>(both)), stockdetail::StockDocumentCell::kTypeReport);
    EXPECT_EQ(cell.titleLabel()->text(), "研报标题");
    EXPECT_EQ(cell.timeLabel()->text(), "2025-03-02");

    // As an announcement, the same JSON gives the title field and 2025-03-01 from date.
    cell.configureCell(QVariant::fromValue(model<core::realtime::AnnouncementRecord>(both)), stockdetail::StockDocumentCell::kTypeAnnouncement);
    EXPECT_EQ(cell.titleLabel()->text(), "公告标题");
    EXPECT_EQ(cell.timeLabel()->text(), "2025-03-01");

    // A day-only date empties the date line here too.
    cell.configureCell(QVariant::fromValue(model<core::realtime::AnnouncementRecord>({{"title", "日期只有天"}, {"date", "20250301"}})),
                       stockdetail::StockDocumentCell::kTypeAnnouncement);
    EXPECT_EQ(cell.titleLabel()->text(), "日期只有天");
    EXPECT_EQ(cell.timeLabel()->text(), "");

    // Type 2 is read as a report, but the variant holds an announcement. Nothing changes, and the
    // title from the previous step stays.
    cell.configureCell(QVariant::fromValue(model<core::realtime::AnnouncementRecord>(both)), 2);
    EXPECT_EQ(cell.titleLabel()->text(), "日期只有天") << "any other type wants a report";

    EXPECT_EQ(cell.linkLabel()->text(), "查看全文");
    EXPECT_FALSE(cell.iconView()->image().isNull());
    // The icon is 16×16, sits 10 points in from the right edge with its top at 56, so x = 375 - 10
    // - 16 = 349. The link label ends 5 points left of it, at 344.
    EXPECT_EQ(cell.iconView()->frame(), QRectF(kWidth - 10 - 16, 56, 16, 16));
    EXPECT_EQ(cell.linkLabel()->frame().right(), kWidth - 10 - 16 - 5);
}

TEST_F(StockDetailRows, ALongTitleStopsAtTwoLines)
{
    stockdetail::StockDocumentCell cell;
    place(cell, stockdetail::StockDocumentCell::kRowHeight);
    // Layout runs after each configure, so the title frame's height reflects its text.
    cell.configureCell(QVariant::fromValue(model<core::realtime::AnnouncementRecord>({{"title", "短"}})), 0);
    cell.layoutIfNeeded();
    const qreal oneLine = cell.titleLabel()->frame().height();
    cell.configureCell(QVariant::fromValue(model<core::realtime::AnnouncementRecord>({{"title", QString(200, QChar(u'长'))}})), 0);
    cell.layoutIfNeeded();
    const qreal cut = cell.titleLabel()->frame().height();
    // Between 1.5 and 2.5 one-line heights means exactly two lines. At this width, 200 characters
    // would need many more lines.
    EXPECT_GT(cut, 1.5 * oneLine);
    EXPECT_LT(cut, 2.5 * oneLine);
}

class StockDetailRowsWithGatewayTest : public StockDetailTest {
protected:
    void SetUp() override
    {
        // Resources are set up before the market-client fixture runs its own setup.
        qmres::init();
        StockDetailTest::SetUp();
    }
};

TEST_F(StockDetailRowsWithGatewayTest, RowsShowTheGatewaysFirstItems)
{
    QObject vmOwner;
    // vmOwner is the requests object's parent and lives for the whole test.
    const stockdetail::StockDetailRequests vm(&vmOwner);
    std::optional<core::realtime::MarketReplyRecord> news;
    std::optional<core::realtime::MarketReplyRecord> gongGao;
    std::optional<core::realtime::MarketReplyRecord> yanBao;
    // The bag holds the three subscriptions and is disposed at the end, so no callback writes to
    // these locals after the test leaves.
    reactive::CompositeDisposable bag;
    bag.add(vm.getStockNewsSignalByCode("SH600000").subscribe([&](const auto &m) { news = m; }));
    bag.add(vm.getStockGongGaoSignalByCode("SH600000").subscribe([&](const auto &m) { gongGao = m; }));
    bag.add(vm.getStockYanBaoSignalByCode("SH600000").subscribe([&](const auto &m) { yanBao = m; }));
    // All three replies must arrive; otherwise the test stops here instead of reading empty
    // optionals below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return news && gongGao && yanBao; }, kRowsWaitMs));

    // Takes the first item of the first data block. value(0) yields a default record if a list is
    // empty, rather than reading out of range.
    const core::realtime::StockNewsRecord newsItem = news->data().RepDataXinWenXinXiOutput.value(0).Data.value(0);
    const core::realtime::AnnouncementRecord announcementItem = gongGao->data().RepDataGongGaoXinXiOutput.value(0).Data.value(0);
    const core::realtime::ResearchReportRecord reportItem = yanBao->data().RepDataGeGuTouZiYanBaoOutPut.value(0).Data.value(0);
    // The expected time text is built by parsing the stamp separately. A stamp that does not parse
    // would make that comparison meaningless, hence the assert.
    const QDateTime stamp = QDateTime::fromString(newsItem.date, "yyyyMMddHHmmss");
    ASSERT_TRUE(stamp.isValid());

    stockdetail::StockNewsCell newsRow;
    place(newsRow, kNewsHeight);
    newsRow.configureCell(QVariant::fromValue(newsItem));
    EXPECT_EQ(newsRow.titleLabel()->text(), newsItem.title);
    EXPECT_EQ(newsRow.timeLabel()->text(), stamp.toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(newsRow.sourceLabel()->text(), newsItem.source);
    newsRow.layoutIfNeeded();
    // Layout runs before the screenshot so the saved picture matches the final frames.
    qmtest::saveScreenshot(&newsRow, "stock-detail-news-row");

    stockdetail::StockDocumentCell gongGaoRow;
    place(gongGaoRow, stockdetail::StockDocumentCell::kRowHeight);
    gongGaoRow.configureCell(QVariant::fromValue(announcementItem), stockdetail::StockDocumentCell::kTypeAnnouncement);
    EXPECT_EQ(gongGaoRow.titleLabel()->text(), announcementItem.title);
    EXPECT_EQ(gongGaoRow.timeLabel()->text(),
              QDateTime::fromString(announcementItem.date, "yyyyMMddHHmmss").toString("yyyy-MM-dd"));

    stockdetail::StockDocumentCell yanBaoRow;
    place(yanBaoRow, stockdetail::StockDocumentCell::kRowHeight);
    yanBaoRow.configureCell(QVariant::fromValue(reportItem), stockdetail::StockDocumentCell::kTypeReport);
    EXPECT_EQ(yanBaoRow.titleLabel()->text(), reportItem.yanBaoBiaoTi);
    EXPECT_EQ(yanBaoRow.timeLabel()->text(),
              QDateTime::fromString(reportItem.baoGaoRiQi, "yyyyMMddHHmmss").toString("yyyy-MM-dd"));
    yanBaoRow.layoutIfNeeded();
    qmtest::saveScreenshot(&yanBaoRow, "stock-detail-report-row");

    stockdetail::NoDataCell empty;
    place(empty, 200);
    // The empty-list row needs its picture loaded from the bundled images. It is then placed 60
    // points from the top and centred across the 375-point width.
    ASSERT_FALSE(empty.noDataImageView()->image().isNull());
    const QRectF picture = empty.noDataImageView()->frame();
    EXPECT_EQ(picture.top(), 60);
    EXPECT_NEAR(picture.center().x(), kWidth / 2, 0.5);
    EXPECT_EQ(empty.reuseIdentifier(), "noDataCell");
    qmtest::saveScreenshot(&empty, "stock-detail-empty-row");
    // Ends the three subscriptions before the fixture tears down the gateway connection.
    bag.dispose();
}

} // namespace
