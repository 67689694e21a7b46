// The F10 tab against the gateway: which page asks for what, the page bar, the
// row heights, and what each page shows.
#include "Classes/Core/BaseUI/StringHeight.h"
#include "Classes/StockDetail/F10FinancialsCell.h"
#include "Classes/StockDetail/F10PageBarDelegate.h"
#include "Classes/StockDetail/F10PageBarView.h"
#include "Classes/StockDetail/F10ProfileCell.h"
#include "Classes/StockDetail/F10ShareholderCell.h"
#include "Platform/Services/ExternalBrowser.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "tests/Classes/StockDetail/F10TestSupport.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/F10Routes.h"

#include <QJsonArray>

namespace {

using namespace f10_test;

const QStringList kProfilePaths = {"/f10/gsgk", "/f10/zygc", "/f10/gbfh/fhkg", "/f10/glc"};
const QStringList kHolderPaths = {"/f10/gbfh/gbjg", "/f10/gdjc/sjkzr", "/f10/gdjc/sdgd", "/f10/gdjc/gdhs"};
const QStringList kFinancePaths = {"/f10/cwts/zycwzb", "/f10/cwts/lrfpbzy", "/f10/cwts/zcfzbzy",
                                   "/f10/cwts/xjllbzy"};

class F10TabTest : public F10Test {
protected:
    stockdetail::F10PageBarView *pageBar()
    {
        ui::TableViewCell *cell = host->table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
        return cell ? cell->findChild<stockdetail::F10PageBarView *>() : nullptr;
    }

    // Taps a page button the way a finger does.
    void tapPage(int index)
    {
        stockdetail::F10PageBarView *bar = pageBar();
        ASSERT_TRUE(bar);
        ui::Button *button = bar->buttons().at(index);
        qmtest::tap(button);
    }

    // Waits until the page's deciding list and its three others have answered.
    void waitForPage(const QStringList &paths)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered(paths); }, kWaitMs)) << f10Paths().join(' ').toStdString();
        QCoreApplication::processEvents();
    }

    bool answered(const QStringList &paths)
    {
        stockdetail::F10Tab &t = *host->tab;
        if (paths == kProfilePaths)
            return t.F10ProfileDataSource && t.F10BusinessMixDataSource && t.F10JKfhkgDataSource && t.F10JKgsggDataSource;
        if (paths == kHolderPaths)
            return t.F10GBGDDataSource && t.F10GBGDxjkzrDataSource && t.F10GBGDcgblDataSource
                && t.F10GBGDgdhsDataSource;
        return t.F10FinancialsDataSource && t.F10IncomeStatementDataSource && t.F10BalanceSheetDataSource
            && t.F10CashFlowDataSource;
    }

    ui::TableViewCell *pageCell() { return host->table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)); }
};

TEST_F(F10TabTest, EachPageAsksForItsFourPathsInOrder)
{
    host->tab->JudgmentF10();
    waitForPage(kProfilePaths);
    EXPECT_EQ(f10Paths(), kProfilePaths);
    for (const gateway::LoggedRequest &request : gateway().requests()) {
        EXPECT_EQ(request.queryValue("obj"), kCode);
        EXPECT_TRUE(gateway().isAccessToken(request.queryValue("token")));
    }

    gateway().clearLog();
    tapPage(1);
    waitForPage(kHolderPaths);
    EXPECT_EQ(f10Paths(), kHolderPaths);

    gateway().clearLog();
    tapPage(2);
    waitForPage(kFinancePaths);
    EXPECT_EQ(f10Paths(), kFinancePaths);
}

TEST_F(F10TabTest, AChoiceRequestsOnlyWhileItsPageHasNoData)
{
    enum class Do { Open, Tap, Refresh };
    struct Step {
        const char *name;
        Do action;
        int page;
        QStringList requested;
    };
    const Step steps[] = {
        {"the tab opens on the profile", Do::Open, 0, kProfilePaths},
        {"first choice of the holders", Do::Tap, 1, kHolderPaths},
        {"the profile again only reloads", Do::Tap, 0, {}},
        {"the holders again only reload", Do::Tap, 1, {}},
        {"first choice of the finance page", Do::Tap, 2, kFinancePaths},
        {"the finance page again only reloads", Do::Tap, 2, {}},
        {"pull-to-refresh asks again", Do::Refresh, 2, kFinancePaths},
        {"back to the profile, no request", Do::Tap, 0, {}},
        {"finance is still held", Do::Tap, 2, {}},
        {"back to the profile once more", Do::Tap, 0, {}},
        {"refreshing the profile", Do::Refresh, 0, kProfilePaths},
        {"which cleared the finance list", Do::Tap, 2, kFinancePaths},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        gateway().clearLog();
        const int reloadsBefore = host->reloads;
        if (step.action == Do::Open)
            host->tab->JudgmentF10();
        else if (step.action == Do::Tap)
            tapPage(step.page);
        else
            host->header->beginRefreshing();
        EXPECT_EQ(host->tab->F10Index(), step.page);
        if (step.requested.isEmpty()) {
            EXPECT_EQ(host->reloads, reloadsBefore + 1);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return host->reloads >= reloadsBefore + 4; }, kWaitMs));
        }
        EXPECT_EQ(f10Paths(), step.requested);
        if (step.name == QString("first choice of the finance page")) {
            EXPECT_TRUE(host->tab->F10FinancialsDataSource);
        }
        if (step.action == Do::Refresh && step.page == 0) {
            EXPECT_FALSE(host->tab->F10FinancialsDataSource);
        }
    }
}

TEST_F(F10TabTest, AFailedTopHoldersRequestStillCountsThePageAsLoaded)
{
    gateway().setFailingF10Path("/f10/gdjc/sdgd");
    host->tab->JudgmentF10();
    waitForPage(kProfilePaths);
    gateway().clearLog();
    tapPage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->tab->F10GBGDgdhsDataSource && host->tab->F10GBGDDataSource; },
                                kWaitMs));
    EXPECT_FALSE(host->tab->F10GBGDcgblDataSource);
    EXPECT_EQ(f10Paths(), kHolderPaths);

    gateway().clearLog();
    tapPage(0);
    tapPage(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f10Paths().isEmpty());
    auto *page = qobject_cast<stockdetail::F10ShareholderCell *>(pageCell());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->arrsdgdModels().isEmpty());
    EXPECT_EQ(page->arrgdhsLabels().size(), 16);
}

TEST_F(F10TabTest, AFailedProfileRequestReloadsAndTheNextChoiceAsksAgain)
{
    gateway().setFailingF10Path("/f10/gsgk");
    const int before = host->reloads;
    host->tab->JudgmentF10();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->reloads >= before + 4; }, kWaitMs));
    EXPECT_FALSE(host->tab->F10ProfileDataSource);
    EXPECT_EQ(host->tab->heightForRow(1), host->tab->jkCellHeight());

    gateway().setFailingF10Path(QString());
    gateway().clearLog();
    tapPage(0);
    waitForPage(kProfilePaths);
    EXPECT_EQ(f10Paths(), kProfilePaths);
}

TEST_F(F10TabTest, ClearingDropsTheRepliesStillOnTheirWay)
{
    gateway().setDelay(200);
    host->tab->JudgmentF10();
    host->tab->clearAllData();
    // Asked after the profile, so answered after it would have been.
    host->tab->upDataTableView(1);
    waitForPage(kHolderPaths);
    EXPECT_FALSE(host->tab->F10ProfileDataSource);
    EXPECT_FALSE(host->tab->F10BusinessMixDataSource);
    EXPECT_FALSE(host->tab->F10JKfhkgDataSource);
    EXPECT_FALSE(host->tab->F10JKgsggDataSource);
}

class RecordingDelegate : public stockdetail::F10PageBarDelegate {
public:
    void upDataTableView(qint64 index) override { taps.append(index); }
    QList<qint64> taps;
};

TEST_F(F10TabTest, ThePageBarColoursTheChosenButtonAndRepeatsATapOnIt)
{
    stockdetail::F10PageBarView bar(QRectF(0, 0, 375, 50));
    bar.show();
    RecordingDelegate delegate;
    bar.setPDelegate(&delegate);
    ASSERT_EQ(bar.buttons().size(), 3);
    EXPECT_EQ(bar.buttons()[0]->currentTitle(), "简况");
    EXPECT_EQ(bar.buttons()[1]->currentTitle(), "股本股东");
    EXPECT_EQ(bar.buttons()[2]->currentTitle(), "财务");
    const qreal w = (375 - 29) / 3.0;
    EXPECT_NEAR(bar.buttons()[2]->frame().x(), 10 + 2 * (w + 3), 0.01);
    EXPECT_NEAR(bar.buttons()[2]->frame().width(), w, 0.01);
    EXPECT_EQ(bar.buttons()[2]->frame().height(), 30);

    auto colours = [&](int selected) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ui::Button *b = bar.buttons()[i];
            EXPECT_EQ(b->backgroundColor(),
                      i == selected ? stockdetail::F10PageBarView::kSelectedBackground : stockdetail::F10PageBarView::kBackgroundGrey);
            EXPECT_EQ(b->titleColor(), i == selected ? stockdetail::F10PageBarView::kSelectedTitle
                                                     : stockdetail::F10PageBarView::kTitleGrey);
        }
    };
    colours(0);
    qmtest::tap(bar.buttons()[2]);
    colours(2);
    qmtest::tap(bar.buttons()[2]);
    colours(2);
    qmtest::tap(bar.buttons()[1]);
    colours(1);
    EXPECT_EQ(delegate.taps, (QList<qint64>{2, 2, 1}));
}

TEST_F(F10TabTest, ThePageBarFollowsAPageTheHostChose)
{
    host->tab->upDataTableView(2);
    waitForPage(kFinancePaths);
    stockdetail::F10PageBarView *bar = pageBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->allBtn(), bar->buttons()[2]);
    EXPECT_EQ(bar->buttons()[2]->backgroundColor(), stockdetail::F10PageBarView::kSelectedBackground);
    EXPECT_EQ(bar->buttons()[0]->backgroundColor(), stockdetail::F10PageBarView::kBackgroundGrey);
}

TEST_F(F10TabTest, HeightsWithNoDataAndTheirCountedParts)
{
    stockdetail::F10Tab tab;
    EXPECT_EQ(tab.heightForRow(0), 50);
    EXPECT_EQ(tab.jkCellHeight(), 471);
    EXPECT_EQ(tab.gbgdCellHeight(), 240);
    EXPECT_EQ(tab.cwCellHeight(), 580);

    // Five plans: the first (two lines) is not counted, the last four have one each.
    stockdetail::F10DividendListRecord plans;
    for (int i = 0; i < 5; ++i) {
        stockdetail::F10DividendRecord plan;
        plan.Mgfh = "1";
        if (i == 0)
            plan.Mgsg = "3";
        plans.Data.append(plan);
    }
    tab.F10JKfhkgDataSource = QList<stockdetail::F10DividendListRecord>{plans};
    EXPECT_EQ(tab.jkCellHeight(), 471 + 4 * 19);
    stockdetail::F10ManagerListRecord managers;
    managers.data.resize(6);
    tab.F10JKgsggDataSource = QList<stockdetail::F10ManagerListRecord>{managers};
    EXPECT_EQ(tab.jkCellHeight(), 406 + 4 * 19 + 160);
    managers.data.resize(3);
    tab.F10JKgsggDataSource = QList<stockdetail::F10ManagerListRecord>{managers};
    EXPECT_EQ(tab.jkCellHeight(), 406 + 4 * 19 + 65 + 3 * 19);

    stockdetail::F10HolderCountListRecord dates;
    dates.Data.resize(5);
    tab.F10GBGDgdhsDataSource = QList<stockdetail::F10HolderCountListRecord>{dates};
    EXPECT_EQ(tab.gbgdCellHeight(), 130 + 120 + 70);
    dates.Data.resize(2);
    tab.F10GBGDgdhsDataSource = QList<stockdetail::F10HolderCountListRecord>{dates};
    EXPECT_EQ(tab.gbgdCellHeight(), 90 + 120 + 70);
}

TEST_F(F10TabTest, TwelveHoldersCountAsTheirFirstTen)
{
    auto heightOf = [](const QStringList &names) {
        QJsonArray holders;
        for (const QString &name : names)
            holders.append(QJsonObject{{"Gdmc", name}});
        stockdetail::F10Tab tab;
        tab.F10GBGDcgblDataSource =
            QList<QJsonObject>{QJsonObject{{"Data", QJsonArray{QJsonObject{{"Data", holders}}}}}};
        return tab.gbgdCellHeight();
    };
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(QStringLiteral("股东%1").arg(i));
    const QString wide = QStringLiteral("桐溪基金管理有限公司－长期价值精选混合型证券投资基金");
    const qint64 firstTen = heightOf(names);
    EXPECT_GT(firstTen, 240 + 10 * 5);
    EXPECT_EQ(heightOf(names + QStringList{wide, wide}), firstTen);
    EXPECT_GT(heightOf(names.mid(2) + QStringList{wide, wide}), firstTen);
}

TEST_F(F10TabTest, ProfilePageShowsTheCompanyAndOpensItsWebsite)
{
    QList<QUrl> opened;
    services::ExternalBrowser::setOpener([&](const QUrl &url) { opened.append(url); return true; });
    host->tab->JudgmentF10();
    waitForPage(kProfilePaths);
    auto *page = qobject_cast<stockdetail::F10ProfileCell *>(pageCell());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->webLabel->text(), "www.600003.example.com.cn");
    // The gateway's last four plans have six amount lines; six managers show five rows.
    EXPECT_EQ(page->fhkg(), 60 + 19 * 6);
    EXPECT_EQ(page->gsgg(), 155);
    EXPECT_EQ(host->table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).height(),
              qreal(host->tab->jkCellHeight()));
    qmtest::saveScreenshot(&window(), "F10_profile");

    ui::Label *web = page->webLabel;
    qmtest::tap(web);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://www.600003.example.com.cn")});
    services::ExternalBrowser::reset();
}

TEST_F(F10TabTest, ShareholderPageOfTheStockWithTwelveHolders)
{
    show(gateway::f10::twelveHoldersCode());
    tapPage(1);
    waitForPage(kHolderPaths);
    auto *page = qobject_cast<stockdetail::F10ShareholderCell *>(pageCell());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->arrsdgdModels().size(), 30);
    const QJsonArray holders =
        host->tab->F10GBGDcgblDataSource->first()["Data"].toArray().last()["Data"].toArray();
    ASSERT_EQ(holders.size(), 12);
    EXPECT_EQ(page->arrsdgdModels()[27]->text(), holders[9]["Gdmc"].toString());
    EXPECT_EQ(page->kggd->text(), holders[0]["Gdmc"].toString());
    // The newest report period is 03-31 of the gateway's report year.
    const int year = gateway::f10::reportYear(gateway().marketDay());
    EXPECT_EQ(page->annalsTitleLabel()->text(), QStringLiteral("     十大股东 %1-03-31").arg(year));
    EXPECT_EQ(page->shareholderHeight(), 132);
    EXPECT_EQ(host->table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).height(),
              qreal(host->tab->gbgdCellHeight()));
    host->table->setContentOffset(QPointF(0, 100));
    QCoreApplication::processEvents();
    qmtest::saveScreenshot(&window(), "F10_shareholders");
}

TEST_F(F10TabTest, FinancePageInYuanAndInTenThousands)
{
    for (const QString &code : {kCode, gateway::f10::yuanStockCode()}) {
        SCOPED_TRACE(code.toStdString());
        show(code);
        tapPage(2);
        waitForPage(kFinancePaths);
        auto *page = qobject_cast<stockdetail::F10FinancialsCell *>(pageCell());
        ASSERT_TRUE(page);
        const int year = gateway::f10::reportYear(gateway().marketDay());
        EXPECT_EQ(page->starDate->text(), QStringLiteral("%1-03-31").arg(year));
        EXPECT_EQ(page->endDate->text(), QStringLiteral("%1-12-31").arg(year - 1));
        const QString unit = host->tab->F10IncomeStatementDataSource->first().Data.last().dw;
        EXPECT_EQ(unit, code == kCode ? "万元" : "元");
        EXPECT_TRUE(page->yysr->text().endsWith("亿") || page->yysr->text().endsWith("万"));
        EXPECT_EQ(host->tab->heightForRow(1), 580);
        if (code == kCode)
            qmtest::saveScreenshot(&window(), "F10_finance");
    }
}

} // namespace
