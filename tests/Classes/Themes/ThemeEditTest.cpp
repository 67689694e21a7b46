// The theme edit screen on a shown window against the gateway: the delete bar's looks,
// unfollowing logged in (on the reply; an error keeps rows and selection) and logged
// out (local rows by iCode, at once), and set-top, which moves the row at once.
#include "Classes/Core/BaseUI/ButtonSelectedLook.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/Themes/ThemeEditCell.h"
#include "Classes/Themes/ThemeEditScreen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "tests/Classes/Themes/ThemeScreenTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/SearchRoutes.h"
#include "tests/support/Taps.h"

namespace {

const QStringList kCodes{"B$993001", "B$993002", "B$993003", "B$1001"};
const QString kFavorPath = QStringLiteral("/main/users/favorTheme");

class ThemeEditTest : public qmtest::ThemeScreenTest {
protected:
    void SetUp() override
    {
        ThemeScreenTest::SetUp();
        core::baseui::installButtonSelectedLook();
    }
    void TearDown() override
    {
        ui::Button::setSelectedLookHook({});
        ThemeScreenTest::TearDown();
    }

    // The edit screen over the store's list of kCodes: on the server (logged in) or in
    // the local table (logged out).
    themes::ThemeEditScreen *openEdit(bool loggedIn, const QStringList &codes = kCodes)
    {
        if (loggedIn)
            logIn(codes);
        else
            saveLocally(codes);
        bool loaded = false;
        const qmtest::ScopedSubscription d = themes::FollowedThemeStore::shared().loadDataSource().subscribe(
            [&](const QList<core::models::FollowedThemeRecord> &) { loaded = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, qmtest::kThemeWaitMs));
        auto *edit = new themes::ThemeEditScreen();
        _nav = show(new ui::ViewController());
        _nav->pushViewController(edit, false);
        EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), codes.size());
        gateway().clearLog();
        return edit;
    }

    static themes::ThemeEditCell *cellAt(themes::ThemeEditScreen *edit, int row)
    {
        return qobject_cast<themes::ThemeEditCell *>(edit->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    static void tap(ui::Button *button)
    {
        ASSERT_NE(button, nullptr);
        qmtest::tap(button);
    }
    static void select(themes::ThemeEditScreen *edit, int row)
    {
        themes::ThemeEditCell *cell = cellAt(edit, row);
        ASSERT_NE(cell, nullptr);
        tap(cell->selectButton());
    }
    static QStringList shownCodes(themes::ThemeEditScreen *edit)
    {
        QStringList out;
        for (int row = 0; row < edit->tableView()->numberOfRowsInSection(0); ++row) {
            themes::ThemeEditCell *cell = cellAt(edit, row);
            out.append(cell ? cell->codeLabel()->text() : QStringLiteral("?"));
        }
        return out;
    }
    QStringList deletes()
    {
        QStringList out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.method == "DELETE")
                out.append(r.formValues("associatedKeys[]").join(','));
        }
        return out;
    }
    static QStringList localICodes()
    {
        QStringList out;
        for (const core::models::FollowedThemeRecord &entry : core::storage::DatabaseStore::shareManager().getPortfolioThemesArray())
            out.append(entry.theme->iCode);
        return out;
    }

    ui::NavigationController *_nav = nullptr;
};

TEST_F(ThemeEditTest, TheDeleteBarShowsTheSelectionCountInItsLooks)
{
    themes::ThemeEditScreen *edit = openEdit(true);
    EXPECT_EQ(edit->title(), QStringLiteral("自选题材"));
    EXPECT_EQ(shownCodes(edit), (QStringList{"993001", "993002", "993003", "1001"}));
    const qreal viewHeight = edit->view()->bounds().height();
    EXPECT_EQ(edit->footView()->frame(), QRectF(0, viewHeight - 49, 375, 49));
    EXPECT_EQ(edit->tableView()->frame(), QRectF(0, 0, 375, viewHeight - 49));
    EXPECT_EQ(edit->footButton()->frame(), QRectF(0, 0, 375, 49));
    // Image and "删除(0)" are centred together, 10 apart.
    const QRectF image = edit->footImage()->frame();
    const QRectF label = edit->footLabel()->frame();
    const qreal textWidth = ui::Label::widthOfText(QStringLiteral("删除(0)"), edit->footLabel()->font());
    EXPECT_NEAR(image.left() + (image.width() + 10 + textWidth) / 2, 375.0 / 2, 0.01);
    EXPECT_NEAR(image.center().y(), 49.0 / 2, 0.01);
    EXPECT_EQ(label, QRectF(image.right() + 10, 0, 200, 49));

    struct Look {
        const char *name;
        QList<int> taps;
        QString text;
        QColor textColour;
        QString image;
        QColor background;
    };
    const Look looks[] = {
        {"first", {}, "删除(0)", QColor(160, 160, 160), "delete_u.png", QColor(30, 31, 43)},
        {"two selected", {0, 2}, "删除(2)", Qt::white, "delete_s.png", QColor(90, 150, 255)},
        {"both deselected", {0, 2}, "删除(0)", QColor(160, 160, 160), "delete_u.png", QColor(68, 68, 68)},
    };
    QList<qsizetype> counts;
    qmtest::ScopedSubscription counting = edit->selectSubject().subscribe([&](qsizetype n) { counts.append(n); });
    for (const Look &look : looks) {
        SCOPED_TRACE(look.name);
        for (int row : look.taps)
            select(edit, row);
        EXPECT_EQ(edit->footLabel()->text(), look.text);
        EXPECT_EQ(edit->footLabel()->textColor(), look.textColour);
        EXPECT_EQ(edit->footImage()->image().name(), look.image);
        EXPECT_EQ(edit->footView()->backgroundColor(), look.background);
        EXPECT_EQ(edit->footImage()->frame(), image) << "placed once, for 删除(0)";
        EXPECT_EQ(edit->footLabel()->frame(), label);
        if (QLatin1String(look.name) == QLatin1String("two selected")) {
            EXPECT_TRUE(cellAt(edit, 2)->selectButton()->isSelected());
            EXPECT_FALSE(cellAt(edit, 1)->selectButton()->isSelected());
        }
    }
    counting.dispose();
    EXPECT_EQ(counts, (QList<qsizetype>{1, 2, 1, 0})) << "the count after every tap";
}

TEST_F(ThemeEditTest, ATapOnTheBarWithNothingSelectedSendsNothing)
{
    themes::ThemeEditScreen *edit = openEdit(true);
    tap(edit->footButton());
    settle();
    EXPECT_TRUE(deletes().isEmpty());
    EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), kCodes.size());
}

TEST_F(ThemeEditTest, LoggedInTheRowsGoWhenTheServerAnswersAndAnErrorKeepsThem)
{
    struct Case {
        const char *name;
        bool fails;
        QStringList rowsAfter;
        QString footAfter;
        QStringList serverAfter;
    };
    const Case cases[] = {
        {"answered", false, {"993001", "993003"}, "删除(0)", {"B$993001", "B$993003"}},
        {"failed", true, {"993001", "993002", "993003", "1001"}, "删除(2)", kCodes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        themes::FollowedThemeStore::resetShared();
        themes::ThemeEditScreen *edit = openEdit(true);
        gateway().setPathDelay(kFavorPath, 300);
        gateway().search().setFailingPath(c.fails ? kFavorPath : QString());
        select(edit, 3);
        select(edit, 1);
        tap(edit->footButton());
        EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), 4) << "nothing changes before the reply";
        ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().requests().size() == 1; }, qmtest::kThemeWaitMs));
        settle(QStringLiteral("users/favorTheme"));
        EXPECT_EQ(shownCodes(edit), c.rowsAfter);
        EXPECT_EQ(edit->footLabel()->text(), c.footAfter);
        EXPECT_EQ(deletes(), QStringList{"B$993002,B$1001"}) << "row order";
        EXPECT_EQ(gateway().favorThemes().codesOf(core::storage::SettingsStore::getLoginToken()), c.serverAfter);
        gateway().setPathDelay(kFavorPath, 0);
        gateway().search().setFailingPath({});
        _window.reset();
    }
}

TEST_F(ThemeEditTest, ARowSelectedWhileADeleteIsUnderWayStaysSelected)
{
    themes::ThemeEditScreen *edit = openEdit(true);
    gateway().setPathDelay(kFavorPath, 300);
    select(edit, 0);
    tap(edit->footButton());
    select(edit, 2);
    settle(QStringLiteral("users/favorTheme"));
    EXPECT_EQ(shownCodes(edit), (QStringList{"993002", "993003", "1001"}));
    EXPECT_EQ(edit->footLabel()->text(), "删除(1)");
    EXPECT_TRUE(cellAt(edit, 1)->selectButton()->isSelected());
    EXPECT_EQ(gateway().favorThemes().codesOf(core::storage::SettingsStore::getLoginToken()),
              (QStringList{"B$993002", "B$993003", "B$1001"}));
}

TEST_F(ThemeEditTest, LoggedOutDeletingRemovesTheLocalRowsByICodeAtOnce)
{
    themes::ThemeEditScreen *edit = openEdit(false);
    EXPECT_EQ(shownCodes(edit), (QStringList{"993001", "993002", "993003", "1001"}));
    const QString kept1 = gateway().favorThemes().themeOf("B$993001").value("iCode").toString();
    const QString kept2 = gateway().favorThemes().themeOf("B$993003").value("iCode").toString();
    select(edit, 1);
    select(edit, 3);
    tap(edit->footButton());
    EXPECT_EQ(shownCodes(edit), (QStringList{"993001", "993003"}));
    EXPECT_EQ(edit->footLabel()->text(), "删除(0)");
    EXPECT_EQ(edit->footView()->backgroundColor(), QColor(68, 68, 68));
    EXPECT_EQ(localICodes(), (QStringList{kept1, kept2}));
    EXPECT_TRUE(gateway().requests().isEmpty());
}

// Logged out on a full disk: a delete or a set-top that the local table refuses changes
// nothing on the page, the selection stays, and the user is told.
TEST_F(ThemeEditTest, LoggedOutOnAFullDiskNothingMovesAndTheUserIsTold)
{
    qmtest::FullDiskScope disk;
    themes::ThemeEditScreen *edit = openEdit(false);
    const QStringList before = shownCodes(edit);
    const QStringList failed{QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText)};
    disk.setFull(true);

    select(edit, 1);
    select(edit, 2);
    tap(edit->footButton());
    EXPECT_EQ(shownCodes(edit), before);
    EXPECT_EQ(edit->footLabel()->text(), "删除(2)") << "the refused rows stay selected";
    EXPECT_EQ(ui::Toast::visibleTexts(), failed);

    qDeleteAll(edit->view()->window()->findChildren<ui::Toast *>());
    core::storage::DatabaseStore::setClock([] { return 4.0e9; }); // a set-top stamp newer than the rows'
    tap(cellAt(edit, 3)->setTopButton());
    core::storage::DatabaseStore::setClock({});
    EXPECT_EQ(shownCodes(edit), before) << "a refused set-top moves nothing";
    EXPECT_EQ(ui::Toast::visibleTexts(), failed);

    disk.setFull(false);
    qDeleteAll(edit->view()->window()->findChildren<ui::Toast *>());
    tap(edit->footButton());
    EXPECT_EQ(shownCodes(edit), (QStringList{before.at(0), before.at(3)})) << "with room again the delete goes through";
    EXPECT_TRUE(ui::Toast::visibleTexts().isEmpty());
    EXPECT_TRUE(gateway().requests().isEmpty());
}

TEST_F(ThemeEditTest, ARowScrolledAwayAndBackKeepsItsSelection)
{
    QStringList codes;
    for (int i = 0; i < 24; ++i)
        codes.append(QStringLiteral("B$%1").arg(1001 + i));
    themes::ThemeEditScreen *edit = openEdit(true, codes);
    ui::TableView *table = edit->tableView();
    select(edit, 1);
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(23, 0), ui::TableView::ScrollPosition::Bottom, false);
    ASSERT_EQ(cellAt(edit, 1), nullptr) << "row 1 must leave the screen";
    for (ui::TableViewCell *cell : table->visibleCells())
        EXPECT_FALSE(qobject_cast<themes::ThemeEditCell *>(cell)->selectButton()->isSelected()) << "a reused row";
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Top, false);
    EXPECT_TRUE(cellAt(edit, 1)->selectButton()->isSelected());
    EXPECT_FALSE(cellAt(edit, 0)->selectButton()->isSelected());
    EXPECT_EQ(edit->footLabel()->text(), "删除(1)");
    // The row's button still speaks for its own entry.
    select(edit, 1);
    EXPECT_EQ(edit->footLabel()->text(), "删除(0)");
    EXPECT_EQ(edit->selectedCount(), 0);
}

TEST_F(ThemeEditTest, SetTopMovesTheRowAtOnceAndTheListShowsItFirstOnReturn)
{
    for (bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        if (!loggedIn) {
            _window.reset();
            core::storage::SettingsStore::removeLoginToken();
            core::storage::DatabaseStore::resetShared();
            themes::FollowedThemeStore::resetShared();
        }
        themes::ThemeEditScreen *edit = openEdit(loggedIn);
        if (loggedIn)
            gateway().setPathDelay(QString::fromLatin1(gateway::FavorThemes::kSetTopPath), 300); // the move comes first
        else
            nextSecond(); // the set-top stamp must be newer than the rows' own
        select(edit, 1);
        tap(cellAt(edit, 3)->setTopButton());
        EXPECT_EQ(shownCodes(edit), (QStringList{"1001", "993001", "993002", "993003"}));
        EXPECT_EQ(edit->footLabel()->text(), "删除(1)");
        EXPECT_TRUE(cellAt(edit, 2)->selectButton()->isSelected()) << "the selection moves with its row";
        if (loggedIn) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return gateway().favorThemes().codesOf(core::storage::SettingsStore::getLoginToken()).first() == "B$1001"; },
                qmtest::kThemeWaitMs));
            gateway().setPathDelay(QString::fromLatin1(gateway::FavorThemes::kSetTopPath), 0);
        }
        bool loaded = false;
        QStringList order;
        const qmtest::ScopedSubscription d = themes::FollowedThemeStore::shared().loadDataSource().subscribe(
            [&](const QList<core::models::FollowedThemeRecord> &list) {
                for (const auto &entry : list)
                    order.append(entry.theme->eCode);
                loaded = true;
            });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, qmtest::kThemeWaitMs));
        EXPECT_EQ(order, (QStringList{"B$1001", "B$993001", "B$993002", "B$993003"}));
    }
}

TEST_F(ThemeEditTest, TheListsEditItemOpensTheScreenAndTheListShowsItsChangesOnReturn)
{
    logIn(kCodes);
    auto *list = new themes::FollowedThemesScreen();
    _nav = show(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rows().size() == kCodes.size(); }, qmtest::kThemeWaitMs));
    list->segmentTapped(0);
    auto *edit = qobject_cast<themes::ThemeEditScreen *>(_nav->topViewController());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(shownCodes(edit), (QStringList{"993001", "993002", "993003", "1001"}));
    select(edit, 0);
    tap(edit->footButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->tableView()->numberOfRowsInSection(0) == 3; }, qmtest::kThemeWaitMs));

    _nav->popViewControllerAnimated(false);
    const auto listCodes = [&] {
        QStringList out;
        for (const auto &entry : list->rows())
            out.append(entry.theme->eCode);
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return listCodes() == QStringList({"B$993002", "B$993003", "B$1001"}); },
                                qmtest::kThemeWaitMs))
        << listCodes().join(',').toStdString();
}

TEST_F(ThemeEditTest, Screenshot)
{
    themes::ThemeEditScreen *edit = openEdit(true);
    select(edit, 1);
    select(edit, 2);
    _window->layoutIfNeeded();

    // What the picture shows: every followed theme by name and code, the two picked rows
    // checked, and the bar counting them.
    EXPECT_EQ(shownCodes(edit), (QStringList{"993001", "993002", "993003", "1001"}));
    for (int row = 0; row < kCodes.size(); ++row) {
        SCOPED_TRACE(row);
        themes::ThemeEditCell *cell = cellAt(edit, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->isHidden());
        EXPECT_EQ(cell->nameLabel()->text(), gateway().favorThemes().themeOf(kCodes.at(row)).value("name").toString());
        EXPECT_EQ(cell->selectButton()->isSelected(), row == 1 || row == 2);
    }
    EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(2)"));
    EXPECT_EQ(edit->footImage()->image().name(), QStringLiteral("delete_s.png"));
    EXPECT_EQ(edit->footView()->backgroundColor(), QColor(90, 150, 255));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("theme_edit"));
}

} // namespace
