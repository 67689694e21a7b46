// The analyst page against the gateway: the summary values before and after their
// reply, failures, the recommended stocks and the pages they open.
#include "Classes/Research/RecommendedStockCell.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/Research/ResearchTestSupport.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tests/support/Taps.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Every gateway wait in this file uses the research timeout.
constexpr int kAnalystWait = qmtest::kResearchWaitMs;

// Wraps a payload in the gateway's reply envelope, with message "ok".
QByteArray analystEnvelope(const QJsonValue &payload)
{
    return QJsonDocument(QJsonObject{{"message", "ok"}, {"payload", payload}}).toJson();
}

class AnalystDetailTest : public qmtest::ResearchTest {
protected:
    // The page shares the test's analyst object, so figures the page loads show up on the caller's
    // model.
    research::AnalystScreen *openPage(std::shared_ptr<research::AnalystRecord> analyst)
    {
        auto *root = new ui::ViewController();
        showScreen(root);
        auto *page = new research::AnalystScreen();
        page->setAnalystModel(std::move(analyst));
        // The push is not animated, so the view loads at once and the table can be read straight
        // away.
        _nav->pushViewController(page, false);
        EXPECT_TRUE(page->isViewLoaded());
        return page;
    }

    // Builds a model with only an id and a name; every figure starts unset.
    static std::shared_ptr<research::AnalystRecord> analyst(const QString &id, const QString &name)
    {
        auto model = std::make_shared<research::AnalystRecord>();
        model->_id = id;
        model->name = name;
        return model;
    }

    // The values of the five summary rows, "text" or "text|coloured part".
    static QStringList values(research::AnalystScreen *page)
    {
        // The summary rows are rows 0 and 1 of section 0 and rows 0 to 2 of section 1. They come
        // in the order accuracy, rank, total, wins, losses.
        QStringList list;
        const ui::IndexPath rows[] = {ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(1, 0), ui::IndexPath::forRow(0, 1),
                                      ui::IndexPath::forRow(1, 1), ui::IndexPath::forRow(2, 1)};
        for (const ui::IndexPath &ip : rows) {
            // Scrolls first so that cellForRowAtIndexPath has a cell to return.
            page->tableView()->scrollToRowAtIndexPath(ip, ui::TableView::ScrollPosition::None, false);
            ui::TableViewCell *cell = page->tableView()->cellForRowAtIndexPath(ip);
            ui::Label *value = nullptr;
            for (ui::Label *label : cell ? cell->findChildren<ui::Label *>() : QList<ui::Label *>()) {
                // The value is the last right-aligned label in the cell; a row without one is
                // listed as "?".
                if (label->textAlignment() & Qt::AlignRight)
                    value = label;
            }
            if (!value) {
                list.append(QStringLiteral("?"));
                continue;
            }
            QString shown = value->text();
            // Each coloured range is appended after a '|', so "第3名|3" means the 3 is coloured.
            for (const ui::TextRange &range : value->textRanges())
                shown += QLatin1Char('|') + value->text().mid(range.start, range.length);
            list.append(shown);
        }
        return list;
    }
};

TEST_F(AnalystDetailTest, AnAnalystWithoutFiguresShowsNoneUntilTheSummaryComesAndTheOpenerSeesIt)
{
    // The summary reply is delayed 400 ms so that the first read sees the defaults.
    const gateway::AnalystRoutes::Analyst &source = gateway().analysts().analystList().at(2);
    gateway().setPathDelay(QStringLiteral("/analyst/analysts/") + source.id, 400);
    auto model = analyst(source.id, source.name);
    research::AnalystScreen *page = openPage(model);
    EXPECT_EQ(page->title(), source.name + QStringLiteral("的荐股详情"));
    // With no figures, accuracy, rank and total show 无 or 无排名, and wins and losses show zero. The
    // losses range also colours the 只.
    EXPECT_EQ(values(page), (QStringList{"无", "无排名", "无", "0只|0", "0只|0只"}));
    const QJsonObject summary = gateway().analysts().analystSummary(source.id).toObject();
    // rank getting a value marks the summary as handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rank.has_value(); }, kAnalystWait));
    const QString rank = QString::number(summary.value("rank").toInt());
    const QString total = QString::number(summary.value("total").toInt());
    const QString win = QString::number(summary.value("win").toInt());
    const QString lose = QString::number(summary.value("lose").toInt());
    // The accuracy is shown with two decimals, for example 12.345 as "12.35".
    const QString rate = QString::asprintf("%.2f", summary.value("winRate").toDouble());
    EXPECT_EQ(values(page), (QStringList{rate + "%|" + rate, "第" + rank + "名|" + rank, total + "只|" + total,
                                         win + "只|" + win, lose + "只|" + lose + "只"}));
    EXPECT_EQ(model->total, summary.value("total").toDouble()) << "the opener's own object carries the figures";
    EXPECT_EQ(model->winRate, summary.value("winRate").toDouble());
    // Waits for the stock list too, so the screenshot shows a filled page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->stocks().isEmpty(); }, kAnalystWait));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_analyst_detail"));
}

TEST_F(AnalystDetailTest, SummaryRepliesWithMissingFiguresOrAFailure)
{
    struct Case {
        const char *name;
        int status;
        QJsonValue payload;
        QStringList shown;
    };
    // "12.35%" comes from 12.345. A rate of 0.5 shows 无 even though its rank shows. After a
    // failure the preset rank 2 and accuracy 40 remain, while total reads 无.
    const Case cases[] = {
        {"rank and accuracy only", 200, QJsonObject{{"rank", 3}, {"winRate", 12.345}},
         {"12.35%|12.35", "第3名|3", "无", "0只|0", "0只|0只"}},
        {"accuracy below 1 %", 200, QJsonObject{{"rank", 9}, {"winRate", 0.5}, {"total", 7}, {"win", 5}, {"lose", 2}},
         {"无", "第9名|9", "7只|7", "5只|5", "2只|2只"}},
        {"a failed summary keeps rank and accuracy", 500, QJsonValue(), {"40.00%|40.00", "第2名|2", "无", "0只|0", "0只|0只"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto model = analyst(QStringLiteral("a002"), QStringLiteral("马然"));
        model->rank = 2;
        model->winRate = 40;
        model->total = 5;
        // The reply applies to the next summary request only; a failure gets a 500 with an error
        // body.
        gateway().setNextReply(QStringLiteral("/analyst/analysts/a002"), c.status, "application/json",
                               c.status == 200 ? analystEnvelope(c.payload) : QByteArray(R"({"message":"serverError"})"));
        research::AnalystScreen *page = openPage(model);
        // The wait expects win to be set after every reply, the failing one included.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->win.has_value() && !page->stocks().isEmpty(); }, kAnalystWait));
        EXPECT_EQ(values(page), c.shown);
        // Dropping the window lets the next case open a fresh page.
        _window.reset();
    }
}

TEST_F(AnalystDetailTest, RecommendedStocksShowTheirRowsAndOpenStockAndReport)
{
    const QJsonArray list{
        QJsonObject{{"_id", "s1"}, {"sName", "青禾电气"}, {"sCode", "600000"}, {"maxRate", "12.3"}, {"qmxReportId", 1234},
                    {"reportDate", "2024-05-06T16:00:00.000Z"}},
        QJsonObject{{"_id", "s2"}, {"sName", "嘉穗控股"}, {"sCode", "000001"}, {"maxRate", "-4.5"}, {"qmxReportId", 16777217},
                    {"reportDate", "2024-05-06T15:59:00.000Z"}},
    };
    // maxRate arrives as a string, and the second report id is large, 16777217.
    gateway().setNextReply(QStringLiteral("/analyst/analysts/a001/stocks"), 200, "application/json", analystEnvelope(list));
    research::AnalystScreen *page = openPage(analyst(QStringLiteral("a001"), QStringLiteral("黄明琪")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->stocks().size() == 2; }, kAnalystWait));
    // The empty-list footer stays hidden while the list has stocks.
    EXPECT_TRUE(page->footerLabel()->isHidden());
    ui::TableView *table = page->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
    // Scrolls to the second row so that both stock cells exist.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(1, 2), ui::TableView::ScrollPosition::None, false);
    auto *first = qobject_cast<research::RecommendedStockCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2)));
    auto *second = qobject_cast<research::RecommendedStockCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 2)));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->analystDetailName()->text(), QStringLiteral("青禾电气"));
    EXPECT_EQ(first->analystDetailCode()->text(), QStringLiteral("600000"));
    // Gains show a plus sign and two decimals: "12.3" gives "+12.30%".
    EXPECT_EQ(first->analystZhangFu()->text(), QStringLiteral("+12.30%"));
    EXPECT_EQ(second->analystZhangFu()->text(), QStringLiteral("-4.50%")) << "a stock that only fell";
    // Dates are shown in Beijing time, UTC+8, so 16:00Z moves to the next day and 15:59Z does not.
    EXPECT_EQ(first->analystDate()->text(), QStringLiteral("2024-05-07")) << "16:00Z is the next day in Beijing";
    EXPECT_EQ(second->analystDate()->text(), QStringLiteral("2024-05-06"));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_analyst_detail_stocks"));
    auto *header = table->headerViewForSection(2);
    ASSERT_NE(header, nullptr);
    QStringList headerTexts;
    for (ui::Label *label : header->findChildren<ui::Label *>())
        headerTexts.append(label->text());
    // The first header text is the analyst's name followed by 的荐股列表.
    EXPECT_EQ(headerTexts, (QStringList{"黄明琪的荐股列表", "   股票名称", "推荐日期", "最高点涨幅", "依据研报"}));

    // Each row opens its stock; back on the page for the next.
    for (int row : {0, 1}) {
        ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(row, 2)));
        ASSERT_EQ(_opened.size(), row + 1);
        EXPECT_NE(_nav->topViewController(), page);
        while (_nav->topViewController() != page)
            _nav->popViewControllerAnimated(false);
    }
    // Codes gain a market prefix: 600000 becomes SH600000 and 000001 becomes SZ000001.
    EXPECT_EQ(_opened.at(0).code, QStringLiteral("SH600000"));
    EXPECT_EQ(_opened.at(0).name, QStringLiteral("青禾电气"));
    EXPECT_EQ(_opened.at(1).code, QStringLiteral("SZ000001"));

    // A summary row only deselects.
    const int depth = int(_nav->viewControllers().size());
    // Tapping a summary row pushes nothing.
    ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(_nav->viewControllers().size(), depth);

    // The second row's lock button opens that row's report by its qmxReportId.
    qmtest::tap(second->lockBtn());
    auto *report = qobject_cast<research::ReportDetailScreen *>(_nav->topViewController());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->qmxReportId(), 16777217);
}

TEST_F(AnalystDetailTest, FooterTellsOfNoReportsOnlyForAnEmptyList)
{
    // Analyst a012's stock list is empty, so the footer appears with its message.
    research::AnalystScreen *page = openPage(analyst(QStringLiteral("a012"), QStringLiteral("孙浩然")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->footerLabel()->isHidden(); }, kAnalystWait));
    EXPECT_EQ(page->footerLabel()->text(), QStringLiteral("该研究员五年内都未发布过研报"));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 0);
    // The footer label is installed as the table's footer view.
    EXPECT_EQ(page->tableView()->tableFooterView(), page->footerLabel());
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_analyst_detail_empty"));
    _window.reset();

    // A failed stocks reply must not be taken for an empty list.
    gateway().setNextReply(QStringLiteral("/analyst/analysts/a001/stocks"), 500, "application/json", R"({"message":"x"})");
    page = openPage(analyst(QStringLiteral("a001"), QStringLiteral("黄明琪")));
    // Waits until the stocks request is logged, then settles the HTTP traffic so its failure has
    // been handled before the checks.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == QStringLiteral("/analyst/analysts/a001/stocks"))
                return true;
        }
        return false;
    }, kAnalystWait));
    ASSERT_TRUE(qmtest::settleHttp()); // the failed reply has been handled
    EXPECT_TRUE(page->footerLabel()->isHidden());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 0);
}

} // namespace
