// The stock judgment page and the report page against the gateway.
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/JudgmentCell.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextView.h"
#include "tests/Classes/Research/ResearchTestSupport.h"
#include "tests/support/InputMethods.h"
#include "tests/support/Settle.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QTest>

namespace {

constexpr int kJudgmentWait = qmtest::kResearchWaitMs;

QByteArray judgmentEnvelope(const QJsonValue &payload)
{
    return QJsonDocument(QJsonObject{{"message", "ok"}, {"payload", payload}}).toJson();
}

QJsonObject analystEntry(int id, const QString &name, int reports)
{
    QJsonArray list;
    for (int r = 0; r < reports; ++r) {
        list.append(QJsonObject{{"qmxReportId", 5000 + id * 10 + r}, {"fTargetPriceL", "10.5"}, {"fTargetPriceH", "12"},
                                {"reportDate", QStringLiteral("2024-04-0%1T08:00:00.000Z").arg(r + 1)}});
    }
    return QJsonObject{{"_id", id}, {"analystId", QStringLiteral("a%1").arg(id, 3, 10, QLatin1Char('0'))}, {"name", name},
                       {"winRate", "55.5"}, {"sCode", "600000"}, {"reports", list}};
}

class StockJudgmentTest : public qmtest::ResearchTest {
protected:
    research::StockJudgmentScreen *openPage(const QString &code)
    {
        showScreen(new ui::ViewController());
        auto *page = new research::StockJudgmentScreen();
        page->setCode(code);
        _nav->pushViewController(page, false);
        return page;
    }

    static QStringList v2Sent(const QStringList &sent)
    {
        return sent.filter(QStringLiteral("/reports/V2"));
    }

    static QList<qreal> heights(research::StockJudgmentScreen *page, int section)
    {
        QList<qreal> list;
        for (int row = 0; row < page->tableView()->numberOfRowsInSection(section); ++row)
            list.append(page->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, section)).height());
        return list;
    }

};

TEST_F(StockJudgmentTest, APrefixedCodeAsksForItsSixDigitsAndTheQuoteButtonOpensItPrefixed)
{
    research::StockJudgmentScreen *page = openPage(QStringLiteral("SZ000001"));
    EXPECT_EQ(page->code(), QStringLiteral("000001"));
    EXPECT_EQ(page->segmentView()->titleForSegment(0), QStringLiteral("六个月推荐*篇")) << "until the replies come";
    EXPECT_EQ(page->segmentView()->titleForSegment(1), QStringLiteral("五年内推荐*篇"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return analystRequests().size() == 3; }, kJudgmentWait));
    EXPECT_EQ(analystRequests(), (QStringList{"/analyst/hotStocks//000001/reports/V2?monthsAgo=6",
                                              "/analyst/hotStocks//000001/reports/V2", "/analyst/hotStocks/000001"}));
    auto *quote = qobject_cast<ui::Button *>(page->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->title(ui::Button::State::Normal), QStringLiteral("行情"));
    qmtest::tap(quote);
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened.first().name, QStringLiteral("--"));
    EXPECT_EQ(_opened.first().code, QStringLiteral("SZ000001"));
    _nav->popViewControllerAnimated(false);

    research::StockJudgmentScreen *bare = openPage(QStringLiteral("600000"));
    ASSERT_TRUE(bare->isViewLoaded());
    bare->rightButtonClick(nullptr);
    EXPECT_EQ(_opened.last().code, QStringLiteral("SH600000"));
}

TEST_F(StockJudgmentTest, SectionsExpandIntoTheirReportsAndCollapseAgain)
{
    const QJsonArray six{analystEntry(1, QStringLiteral("黄明琪"), 1), analystEntry(2, QStringLiteral("马然"), 3),
                         analystEntry(3, QStringLiteral("王海峰"), 0)};
    gateway().setNextReply(QStringLiteral("/analyst/hotStocks//600000/reports/V2"), 200, "application/json", judgmentEnvelope(six));
    research::StockJudgmentScreen *page = openPage(QStringLiteral("600000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sexMonthDataArray().size() == 3 && !page->fiveYearDataArray().isEmpty(); }, kJudgmentWait));
    EXPECT_EQ(page->segmentView()->titleForSegment(0), QStringLiteral("六个月推荐4篇"));
    EXPECT_EQ(page->segmentView()->titleForSegment(1),
              QStringLiteral("五年内推荐%1篇").arg(gateway().analysts().hotStock("600000").toObject().value("count").toInt()));
    EXPECT_EQ(page->shownList().size(), 3) << "a five-year reply while six months show changes only its title";
    ui::TableView *table = page->tableView();
    EXPECT_EQ(heights(page, 0), (QList<qreal>{106}));
    EXPECT_EQ(heights(page, 1), (QList<qreal>{106, 20}));
    EXPECT_EQ(heights(page, 2), (QList<qreal>{106}));
    auto *expand = qobject_cast<research::JudgmentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 1)));
    ASSERT_NE(expand, nullptr);
    EXPECT_FALSE(expand->dropDownImage()->isHidden());
    auto *head = qobject_cast<research::JudgmentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
    EXPECT_EQ(head->peopleName()->text(), QStringLiteral("马然"));
    EXPECT_EQ(head->zqlLabel()->text(), QStringLiteral("55.50%"));
    EXPECT_EQ(head->mbjLabel()->text(), QStringLiteral("10.50元-12.00元"));
    EXPECT_EQ(head->dateLabel()->text(), QStringLiteral("2024-04-01"));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_judgment_closed"));

    // A one-report analyst cannot open; the expand row opens the section.
    ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(heights(page, 0), (QList<qreal>{106}));
    ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(1, 1)));
    EXPECT_EQ(heights(page, 1), (QList<qreal>{106, 55, 55}));
    auto *middle = qobject_cast<research::JudgmentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 1)));
    auto *last = qobject_cast<research::JudgmentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 1)));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(middle->collapseImage()->isHidden());
    EXPECT_FALSE(last->collapseImage()->isHidden());
    EXPECT_EQ(last->mbj2Label()->text(), QStringLiteral("10.50-12.00"));
    EXPECT_EQ(last->date2Label()->text(), QStringLiteral("2024-04-03"));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_judgment_open"));

    // Each report button opens its own report.
    qmtest::tap(middle->yb2Button());
    auto *report = qobject_cast<research::ReportDetailScreen *>(_nav->topViewController());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->qmxReportId(), 5021);
    _nav->popViewControllerAnimated(false);

    // The last row closes it again.
    ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(2, 1)));
    EXPECT_EQ(heights(page, 1), (QList<qreal>{106, 20}));

    // An analyst without reports: its head row shows no report and its button does nothing.
    auto *empty = qobject_cast<research::JudgmentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->peopleName()->text(), QStringLiteral("王海峰"));
    EXPECT_TRUE(empty->mbjLabel()->text().isEmpty());
    EXPECT_FALSE(empty->ybButton()->isEnabled());
    page->openReport(2, 0);
    EXPECT_EQ(_nav->topViewController(), page);

    // The photo opens the analyst's page with the id and name of the entry.
    qmtest::tap(head->peopleBtn());
    auto *detail = qobject_cast<research::AnalystScreen *>(_nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->analystModel()._id, QStringLiteral("a002"));
    EXPECT_EQ(detail->analystModel().name, QStringLiteral("马然"));
}

TEST_F(StockJudgmentTest, AListWithABadElementShowsNothingAndAnEmptySegmentAsksAgain)
{
    QJsonArray six{analystEntry(1, QStringLiteral("黄明琪"), 2), analystEntry(2, QStringLiteral("马然"), 1)};
    QJsonObject spoilt = six.at(1).toObject();
    spoilt.remove(QStringLiteral("_id"));
    six[1] = spoilt;
    gateway().setNextReply(QStringLiteral("/analyst/hotStocks//999999/reports/V2"), 200, "application/json", judgmentEnvelope(six));
    research::StockJudgmentScreen *page = openPage(QStringLiteral("999999"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v2Sent(analystRequests()).size() == 2 && page->segmentView()->titleForSegment(1) != QStringLiteral("五年内推荐*篇"); }, kJudgmentWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->segmentView()->titleForSegment(0) == QStringLiteral("六个月推荐0篇"); }, kJudgmentWait));
    EXPECT_EQ(page->tableView()->numberOfSections(), 0);
    // A stock that is no hot stock: the header stays as it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return analystRequests().contains(QStringLiteral("/analyst/hotStocks/999999")); }, kJudgmentWait));
    ASSERT_TRUE(qmtest::settleHttp()); // its reply has been handled
    EXPECT_TRUE(page->codeLine()->text().isEmpty());
    EXPECT_EQ(page->headerCell()->targetPriceRangeLabel()->text(), QStringLiteral("--"));

    gateway().clearLog();
    page->segmentView()->tapSegment(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kJudgmentWait));
    EXPECT_EQ(analystRequests(), QStringList{QStringLiteral("/analyst/hotStocks//999999/reports/V2")});
}

TEST_F(StockJudgmentTest, HotSummaryFillsTheHeaderUnlessItHoldsANull)
{
    const QJsonObject hot = gateway().analysts().hotStockPage(1).at(0).toObject();
    const QString code = hot.value("sCode").toString();
    research::StockJudgmentScreen *page = openPage(code);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->codeLine()->text().isEmpty(); }, kJudgmentWait));
    EXPECT_EQ(page->codeLine()->text(), hot.value("sName").toString() + QLatin1Char(' ') + code);
    EXPECT_EQ(page->codeLine()->textColor(), QColor(128, 128, 128)) << "the system grey";
    EXPECT_EQ(page->headerCell()->targetPriceRangeLabel()->text(),
              QString::asprintf("%.2f元-%.2f元", hot.value("minFTargetPriceL").toDouble(), hot.value("maxFTargetPriceH").toDouble()));
    EXPECT_EQ(page->headerCell()->winLabel()->text(), QString::asprintf("%.2f%%", hot.value("forceIndex").toDouble()));
    EXPECT_EQ(page->topView()->frame(), QRectF(10, 0, ui::Screen::width() - 20, 113));
    EXPECT_EQ(page->tableView()->frame().top(), 123);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->shownList().isEmpty(); }, kJudgmentWait));
    _window.reset();

    gateway().setNextReply(QStringLiteral("/analyst/hotStocks/") + code, 200, "application/json",
                           judgmentEnvelope(QJsonObject{{"sName", "x"}, {"sCode", code}, {"forceIndex", QJsonValue()}}));
    page = openPage(code);
    ASSERT_TRUE(QTest::qWaitFor([&] { return analystRequests().contains(QStringLiteral("/analyst/hotStocks/") + code); }, kJudgmentWait));
    ASSERT_TRUE(qmtest::settleHttp()); // its reply has been handled
    EXPECT_TRUE(page->codeLine()->text().isEmpty());
    EXPECT_EQ(page->headerCell()->winLabel()->text(), QStringLiteral("--"));
}

TEST_F(StockJudgmentTest, ReportPageShowsTheReportInBeijingTimeUnderItsTitleBlock)
{
    const QJsonObject report{{"Title", "青禾电气（600000）深度报告：息差企稳，资产质量改善，维持买入评级并上调目标价"},
                             {"InstituteNameCN", "岚澈证券"}, {"AuthorName", "黄明琪"},
                             {"ReportDate", "2024-05-06T15:30:00.000Z"},
                             {"Brief", QString("第一段摘要。\n").repeated(40)}};
    gateway().setNextReply(QStringLiteral("/analyst/reports/1234.000000"), 200, "application/json", judgmentEnvelope(report));
    showScreen(new ui::ViewController());
    auto *page = new research::ReportDetailScreen();
    page->setQmxReportId(1234);
    _nav->pushViewController(page, false);
    EXPECT_EQ(page->title(), QStringLiteral("研报详情"));
    EXPECT_EQ(page->qmxReportIdStr(), QStringLiteral("1234.000000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->titleLabel()->text().isEmpty(); }, kJudgmentWait));
    EXPECT_EQ(page->dateLabel()->text(), QStringLiteral("2024-05-06 23:30"));
    EXPECT_EQ(page->sourceLabel()->text(), QStringLiteral("岚澈证券"));
    EXPECT_EQ(page->rememberLabel()->text(), QStringLiteral("黄明琪"));
    EXPECT_FALSE(page->textViewShouldBeginEditing());
    const QRectF block = page->titleView()->frame();
    EXPECT_EQ(block.height(), page->titleLabel()->frame().height() + research::ReportDetailScreen::kTitleBlockExtra);
    const QRectF text = page->textView()->frame();
    EXPECT_EQ(text.top(), block.bottom()) << "the abstract starts under the title block";
    EXPECT_EQ(text.height(), page->textView()->contentSize().height());
    EXPECT_GT(text.height(), 400) << "the whole abstract is laid out";
    EXPECT_EQ(page->baseScroll()->contentSize(), QSizeF(ui::Screen::width(), text.height() + block.bottom()));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_report"));
}

// The abstract takes no typing, but a reader selects and copies from it: a double click on a
// word, the select-all key, the copy key; through the window, inside the page that scrolls it.
TEST_F(StockJudgmentTest, TheReportsAbstractIsSelectedAndCopiedButNotTyped)
{
    const QString brief = QStringLiteral("Margins stabilised in the first quarter.\n第二段摘要。\n");
    gateway().setNextReply(QStringLiteral("/analyst/reports/77.000000"), 200, "application/json",
                           judgmentEnvelope(QJsonObject{{"Title", "青禾电气深度报告"}, {"Brief", brief}}));
    showScreen(new ui::ViewController());
    auto *page = new research::ReportDetailScreen();
    page->setQmxReportId(77);
    _nav->pushViewController(page, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->textView()->text() == brief; }, kJudgmentWait));
    _window->activateWindow(); // no window manager does it under Xvfb
    ASSERT_TRUE(QTest::qWaitForWindowActive(_window.get()));
    ui::TextView *abstract = page->textView();
    QWindow *window = _window->windowHandle();

    const QRectF line = abstract->lineRect(0);
    const qreal onStabilised = QFontMetricsF(abstract->font()).horizontalAdvance(QStringLiteral("Margins stabil"));
    QTest::mouseDClick(window, Qt::LeftButton, {},
                       qmtest::windowPointOf(abstract, QPointF(line.left() + onStabilised, line.center().y())));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keySequence(window, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("stabilised")) << "the word under the double click";

    QTest::keySequence(window, QKeySequence::SelectAll);
    QTest::keySequence(window, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), brief);
    ASSERT_TRUE(qmtest::runQueuedCalls());
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_report_abstract_selected"));

    QTest::keyClick(window, Qt::Key_X);
    QTest::keySequence(window, QKeySequence::Paste);
    QTest::keyClick(window, Qt::Key_Backspace);
    EXPECT_EQ(abstract->text(), brief) << "nothing typed, pasted or deleted";
    EXPECT_FALSE(abstract->isFirstResponder());

    // An input method: the abstract answers that it takes none, and what one composes and
    // commits all the same changes nothing.
    EXPECT_FALSE(qmtest::focusTakesInputMethods());
    QInputMethodEvent composing(QStringLiteral("nihao"), {{QInputMethodEvent::Cursor, 5, 1, QVariant()}});
    ASSERT_TRUE(qmtest::sendToFocusObjectRegardless(composing));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    ASSERT_TRUE(qmtest::sendToFocusObjectRegardless(commit));
    EXPECT_EQ(abstract->text(), brief) << "nothing composed or committed";
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keySequence(window, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), brief) << "the selection stays";
}

} // namespace
