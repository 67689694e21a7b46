// The theme search against the gateway: the list of all themes, the filter on the
// device, following and unfollowing on the server or in the local table, opening a theme.
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/ThemeSearchCell.h"
#include "Classes/Themes/ThemeSearchScreen.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/SearchRoutes.h"
#include "tests/support/Taps.h"

#include <QJsonArray>
#include <QTest>

namespace {

using qmtest::kWaitMs;

class ThemeSearchTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        themes::FollowedThemeStore::resetShared();
        // Opening a theme is redirected: the maker records "name code" in _opened and returns a
        // plain view controller instead of a real detail screen. TearDown sets an empty maker
        // again so that no lambda capturing this fixture outlives it.
        core::baseui::ScreenFactory::shared().setThemeDetailMaker([this](const QString &name, const QString &code) {
            _opened.append(name + QLatin1Char(' ') + code);
            return new ui::ViewController();
        });
    }
    void TearDown() override
    {
        // The window, and with it every pushed screen, is destroyed before the shared stores and
        // login token are reset.
        _window.reset();
        core::baseui::ScreenFactory::shared().setThemeDetailMaker({});
        themes::FollowedThemeStore::resetShared();
        // Logged-in tests set a token; removing it means the next test starts logged out, where
        // follows go to the local table.
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        AppTest::TearDown();
    }

    // Builds a new window whose navigation root is a plain view controller, then pushes the search
    // screen onto it without animation. The navigation controller takes the screen, and _window
    // holds the window. With waitForList false it returns at once, for tests that delay or fail
    // the list request.
    themes::ThemeSearchScreen *openSearch(bool waitForList = true)
    {
        _window = std::make_unique<ui::Window>();
        auto *nav = new ui::NavigationController(new ui::ViewController());
        _window->setRootViewController(nav);
        _window->makeKeyAndVisible();
        auto *search = new themes::ThemeSearchScreen();
        nav->pushViewController(search, false);
        if (waitForList) {
            // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a
            // function that returns a value. A list that never arrives fails the test, but the
            // screen is still returned.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !search->themes().isEmpty(); }, kWaitMs));
        }
        return search;
    }

    void type(themes::ThemeSearchScreen *search, const QString &text)
    {
        // Clearing first makes the typed text replace the previous filter rather than extend it.
        // insertText goes through the text field as typing would, so the screen's own filtering
        // runs.
        search->searchBar()->setText(QString());
        search->searchBar()->searchTextField()->insertText(text);
    }

    themes::ThemeSearchCell *cellAt(themes::ThemeSearchScreen *search, int row)
    {
        // Gives null for a row that has no cell on screen, which is why callers scroll or check
        // before using it.
        return qobject_cast<themes::ThemeSearchCell *>(search->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }

    // The names of the gateway's themes whose code, name or initials hold `text`, in order.
    QStringList expectedNames(const QString &text)
    {
        // Reads the gateway's own data, so the expected result does not depend on the screen.
        // contains() is case-sensitive, so callers pass the text in the form the gateway stores
        // it.
        QStringList names;
        for (const QJsonValue &entry : gateway().search().themes()) {
            const QJsonObject theme = entry.toObject().value("theme").toObject();
            if (theme.value("name").toString().contains(text) || theme.value("eCode").toString().contains(text)
                || theme.value("pinyinF").toString().contains(text))
                names.append(theme.value("name").toString());
        }
        return names;
    }

    // Taps a row's follow button as a finger would, once the row has been laid out.
    void tapFollow(themes::ThemeSearchScreen *search, int row)
    {
        themes::ThemeSearchCell *cell = cellAt(search, row);
        ASSERT_NE(cell, nullptr);
        // A freshly configured cell may not have placed its button yet. The tap lands where the
        // button is drawn, so layout has to happen first.
        cell->layoutIfNeeded();
        qmtest::tap(cell->addButton());
    }

    // Waits until a request sent now through the app's HTTP client has its answer: the
    // answers to what the screen sent before have come in by then.
    void settle()
    {
        // The probe is an ordinary GET of "themes" through the shared client. Its error handler
        // also ends the wait, because some tests make the gateway fail that very path.
        bool done = false;
        qmtest::ScopedSubscription probe = core::network::HttpClient::shareRequest()
                                               .getWithMethod(QStringLiteral("themes"), {})
                                               .subscribe([&](const QJsonObject &) { done = true; }, [&](const reactive::Error &) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        // The wait can end before the screen's queued success handlers have run. Processing events
        // once lets their effects show before the caller checks the row.
        QCoreApplication::processEvents(); // runs the queued success steps
        probe.dispose();
    }

    // Theme names in list order, for comparing what the screen shows against expectedNames.
    static QStringList namesOf(const QList<core::models::FollowedThemeRecord> &themes)
    {
        QStringList names;
        for (const auto &entry : themes)
            names.append(entry.theme->name);
        return names;
    }

    // Owns the window for one test; a test can reset it partway through to drop the screen and
    // open a new one.
    std::unique_ptr<ui::Window> _window;
    // One "name code" entry for each theme the detail maker was asked to open, in order.
    QStringList _opened;
};

TEST_F(ThemeSearchTest, OpensWithTitlePlaceholderAndEveryTheme)
{
    themes::ThemeSearchScreen *search = openSearch();
    EXPECT_EQ(search->title(), QStringLiteral("题材"));
    EXPECT_EQ(search->searchBar()->searchTextField()->placeholder(), QStringLiteral("题材代码/中文简称/拼音首字母"));
    // With nothing typed, the table shows one row for every theme the gateway serves.
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), gateway::SearchRoutes::kThemeCount);
    EXPECT_EQ(search->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 44);
}

TEST_F(ThemeSearchTest, FilterMatchesCodeNameOrInitials)
{
    themes::ThemeSearchScreen *search = openSearch();
    // Takes the first two initials of a name the gateway knows. The lookup keeps the gateway's
    // case, while the typed text is upper-cased, so this case shows that initials match regardless
    // of case.
    const QString initials = gateway::SearchRoutes::initialsOf(QStringLiteral("芯片")).left(2);
    struct Case {
        const char *name;
        QString typed;
        QString compared;
    };
    const Case cases[] = {
        {"code digits", QStringLiteral("91"), QStringLiteral("91")},
        {"name", QStringLiteral("储能"), QStringLiteral("储能")},
        {"initials, typed in capitals", initials.toUpper(), initials},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        type(search, c.typed);
        const QStringList want = expectedNames(c.compared);
        // Each case must match some themes but not all of them. Otherwise the check could pass
        // against the unfiltered list, which is what a failed match shows.
        ASSERT_FALSE(want.isEmpty());
        ASSERT_LT(want.size(), gateway::SearchRoutes::kThemeCount);
        EXPECT_EQ(namesOf(search->shownThemes()), want);
        EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), want.size());
    }
}

TEST_F(ThemeSearchTest, NoMatchOrAnEmptyFieldShowsTheWholeList)
{
    themes::ThemeSearchScreen *search = openSearch();
    // Every input first narrows the list with "91", so a return to the whole list can be seen. The
    // empty case deletes the two typed characters one by one instead of setting the text.
    for (const QString &typed : {QStringLiteral("B$"), QStringLiteral("没有这个"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        type(search, QStringLiteral("91"));
        ASSERT_LT(search->tableView()->numberOfRowsInSection(0), gateway::SearchRoutes::kThemeCount);
        if (typed.isEmpty()) {
            search->searchBar()->searchTextField()->deleteBackward();
            search->searchBar()->searchTextField()->deleteBackward();
        } else {
            type(search, typed);
        }
        // An empty searchResults means the screen is showing its full list rather than an empty
        // set of matches.
        EXPECT_TRUE(search->searchResults().isEmpty());
        EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), gateway::SearchRoutes::kThemeCount);
    }
}

TEST_F(ThemeSearchTest, TextTypedBeforeTheListArrivesFiltersNothing)
{
    // The list reply is held back by 400 ms, so text can be typed while the screen still has no
    // themes.
    gateway().setPathDelay(QStringLiteral("/main/themes"), 400);
    themes::ThemeSearchScreen *search = openSearch(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->isViewLoaded(); }, kWaitMs));
    search->searchBar()->searchTextField()->insertText(QStringLiteral("91"));
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search->themes().isEmpty(); }, kWaitMs));
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), gateway::SearchRoutes::kThemeCount);
}

TEST_F(ThemeSearchTest, FollowingLoggedInGoesToTheServerByECodeAndTheMapByICode)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    themes::ThemeSearchScreen *search = openSearch();
    // The map is taken once, before any tap. The last check proves the store edits this same
    // object rather than replacing it.
    auto map = themes::FollowedThemeStore::shared().getFollowedCodeMap();
    // A copy of the first record, so the expected codes stay fixed whatever happens to the
    // screen's list.
    const core::models::ThemeRecord theme = *search->themes().first().theme;

    struct Step {
        const char *name;
        QString message;
        QString failingPath;
        bool followedAfter;
        QString logged;
    };
    // All steps tap row 0 in turn. A refusal is a reply message other than "ok", and a failure is
    // an HTTP failure of the follow path. followedAfter is the row's state after the tap. logged
    // is the entry the gateway records, '+' or '-' followed by the eCode, and is empty when
    // nothing should be recorded.
    const Step steps[] = {
        {"a refused follow changes nothing", QStringLiteral("tooMany"), {}, false, {}},
        {"a failed follow changes nothing", QStringLiteral("ok"), QStringLiteral("/main/users/favorTheme"), false, {}},
        {"follow", QStringLiteral("ok"), {}, true, QLatin1Char('+') + theme.eCode},
        {"a refused unfollow changes nothing", QStringLiteral("no"), {}, true, {}},
        {"unfollow", QStringLiteral("ok"), {}, false, QLatin1Char('-') + theme.eCode},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        gateway().search().setReplyMessage(step.message);
        gateway().search().setFailingPath(step.failingPath);
        // The log size is taken before the tap. A change is then read at that index, and a
        // non-change is checked as an unchanged size.
        const qsizetype logged = gateway().search().themeFollowLog().size();
        gateway().clearLog();
        tapFollow(search, 0);
        // When nothing should change there is no state to wait for, so settle() waits for the
        // round trip. A change is awaited on the map itself.
        if (step.logged.isEmpty())
            settle();
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return map->contains(theme.iCode) == step.followedAfter; }, kWaitMs));
        themes::ThemeSearchCell *cell = cellAt(search, 0);
        EXPECT_EQ(map->contains(theme.iCode), step.followedAfter);
        cell = cellAt(search, 0);
        EXPECT_EQ(cell->hasAddedLabel()->isHidden(), !step.followedAfter);
        // The button image shows the state: search_add.png while not followed, search_del.png
        // while followed.
        EXPECT_EQ(cell->addButton()->image().name(),
                  step.followedAfter ? QStringLiteral("search_del.png") : QStringLiteral("search_add.png"));
        if (step.logged.isEmpty())
            EXPECT_EQ(gateway().search().themeFollowLog().size(), logged);
        else
            EXPECT_EQ(gateway().search().themeFollowLog().value(logged), step.logged);
    }
    EXPECT_EQ(themes::FollowedThemeStore::shared().getFollowedCodeMap(), map) << "the map is edited in place";
}

TEST_F(ThemeSearchTest, FollowingLoggedOutWritesTheLocalTableWithItsLeadStock)
{
    // No login token is set here, so follows are written to the local database table instead of
    // the server.
    themes::ThemeSearchScreen *search = openSearch();
    // The gateway gives every seventh theme no leading stock.
    const int withoutStock = 6;
    // Row 6, the seventh theme, has no leading stock; row 0 has one.
    ASSERT_FALSE(search->themes().at(withoutStock).stock.has_value());
    ASSERT_TRUE(search->themes().at(0).stock.has_value());
    // Scrolling each row to the top makes sure its cell exists before the tap.
    for (int row : {0, withoutStock}) {
        search->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableView::ScrollPosition::Top, false);
        tapFollow(search, row);
    }
    const auto saved = core::storage::DatabaseStore::shareManager().getPortfolioThemesArray();
    ASSERT_EQ(saved.size(), 2);
    QStringList leads;
    for (const auto &entry : saved)
        leads.append(entry.stock ? entry.stock->name : QString());
    // The theme without a stock is still saved with a stock record, and that record's name is
    // "--".
    EXPECT_TRUE(leads.contains(QStringLiteral("--")));
    EXPECT_TRUE(leads.contains(search->themes().at(0).stock->name));
    auto map = themes::FollowedThemeStore::shared().getFollowedCodeMap();
    EXPECT_TRUE(map->contains(search->themes().at(0).theme->iCode));

    // Scrolled away and back, the row still shows followed; unfollowing removes the row.
    search->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(100, 0), ui::TableView::ScrollPosition::Top, false);
    // Scrolling to row 100 and back takes row 0's cell off screen. The row must then show
    // "followed" again, drawn from the map and not from state the old cell kept.
    search->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Top, false);
    EXPECT_FALSE(cellAt(search, 0)->hasAddedLabel()->isHidden());
    tapFollow(search, 0);
    // Unfollowing deletes the row from the local table, taking it from two rows to one.
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getPortfolioThemesArray().size(), 1);
    EXPECT_FALSE(map->contains(search->themes().at(0).theme->iCode));
}

TEST_F(ThemeSearchTest, AFollowTheFullDiskRefusesStaysAsItWasAndSaysSo)
{
    // The scope lets the test make database writes fail with setFull(true) and succeed again with
    // setFull(false).
    qmtest::FullDiskScope disk;
    themes::ThemeSearchScreen *search = openSearch();
    const auto iCodeAt = [&](int row) { return search->themes().at(row).theme->iCode; };
    const auto storedICodes = [] {
        QStringList codes;
        for (const auto &entry : core::storage::DatabaseStore::shareManager().getPortfolioThemesArray())
            codes.append(entry.theme->iCode);
        return codes;
    };
    const QString failed = QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText);
    auto map = themes::FollowedThemeStore::shared().getFollowedCodeMap();
    tapFollow(search, 0);
    // This follow is saved while writes still succeed; it is the baseline for the checks after the
    // disk fills.
    ASSERT_EQ(storedICodes(), QStringList{iCodeAt(0)}) << "confirmed while the disk had room";

    disk.setFull(true);
    tapFollow(search, 1);
    EXPECT_TRUE(cellAt(search, 1)->hasAddedLabel()->isHidden()) << "a refused follow is not shown as made";
    EXPECT_EQ(cellAt(search, 1)->addButton()->image().name(), QStringLiteral("search_add.png"));
    EXPECT_FALSE(map->contains(iCodeAt(1)));
    // A refused write shows exactly one toast, carrying the store's write-failed text.
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{failed});
    qmtest::saveScreenshot(_window.get(), QStringLiteral("theme_search_full_disk"));
    // The toasts are deleted so the next check sees only the toast raised by the unfollow tap
    // below.
    qDeleteAll(_window->findChildren<ui::Toast *>());
    tapFollow(search, 0);
    EXPECT_FALSE(cellAt(search, 0)->hasAddedLabel()->isHidden()) << "a refused unfollow leaves the row followed";
    EXPECT_TRUE(map->contains(iCodeAt(0)));
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{failed});

    disk.setFull(false);
    // Once writes succeed again, the table still holds only row 0: neither refused write reached
    // it.
    EXPECT_EQ(storedICodes(), QStringList{iCodeAt(0)}) << "nothing confirmed earlier was lost";
    tapFollow(search, 1);
    EXPECT_FALSE(cellAt(search, 1)->hasAddedLabel()->isHidden()) << "the row can be tapped again";
    EXPECT_EQ(storedICodes().size(), 2);
}

TEST_F(ThemeSearchTest, ARowOpensItsThemeAndAFailedListLeavesItEmpty)
{
    themes::ThemeSearchScreen *search = openSearch();
    const core::models::ThemeRecord theme = *search->themes().at(2).theme;
    // tapRow reports whether a row was actually tapped, so a missing row fails here rather than at
    // the _opened check.
    ASSERT_TRUE(qmtest::tapRow(search->tableView(), ui::IndexPath::forRow(2, 0)));
    EXPECT_EQ(_opened, QStringList{theme.name + QLatin1Char(' ') + theme.eCode});
    // displayCode drops the first two characters of this eCode. A code such as "801" comes back
    // unchanged, so the function does not cut every code.
    EXPECT_EQ(themes::ThemeSearchCell::displayCode(theme.eCode), theme.eCode.mid(2));
    EXPECT_EQ(themes::ThemeSearchCell::displayCode(QStringLiteral("801")), QStringLiteral("801"));

    _window.reset();
    // The shared store is reset so the second screen cannot reuse a list already fetched and must
    // ask the gateway again.
    themes::FollowedThemeStore::resetShared();
    gateway().search().setFailingPath(QStringLiteral("/main/themes"));
    themes::ThemeSearchScreen *failed = openSearch(false);
    // settle() waits until the failing list request has answered, so the zero-row check is not
    // made too early.
    settle();
    EXPECT_EQ(failed->tableView()->numberOfRowsInSection(0), 0);
}

} // namespace

namespace {

TEST_F(ThemeSearchTest, TheFilteredRowsShowTheirNamesCodesAndWhichAreFollowed)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    themes::ThemeSearchScreen *search = openSearch();
    const core::models::ThemeRecord followed = *search->themes().at(1).theme;
    // Inserting the iCode straight into the shared map, with an empty value, marks the theme as
    // followed without a server call.
    themes::FollowedThemeStore::shared().getFollowedCodeMap()->insert(followed.iCode, QString());
    // The first character of the followed theme's name narrows the list to themes that contain it,
    // and the followed theme is among them.
    const QString typed = followed.name.left(1);
    search->searchBar()->searchTextField()->insertText(typed);
    const QStringList names = expectedNames(typed);
    ASSERT_TRUE(names.contains(followed.name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) == names.size(); }, kWaitMs));
    // Layout places the cells and labels before shownTexts reads what is visible in the window.
    _window->layoutIfNeeded();
    EXPECT_EQ(search->searchBar()->text(), typed);

    const QStringList shown = qmtest::shownTexts(_window.get());
    int followedRows = 0;
    for (int row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        themes::ThemeSearchCell *cell = cellAt(search, row);
        if (!cell || !cell->isVisible())
            continue; // below the screen
        EXPECT_EQ(cell->nameLabel()->text(), names.at(row));
        EXPECT_TRUE(shown.contains(names.at(row)));
        EXPECT_TRUE(shown.contains(cell->codeLabel()->text()));
        const bool isFollowed = names.at(row) == followed.name;
        EXPECT_EQ(cell->hasAddedLabel()->isVisible(), isFollowed);
        followedRows += isFollowed ? 1 : 0;
    }
    EXPECT_EQ(followedRows, 1) << "the followed theme is on the screen";
    // A followed row shows this marker text on screen.
    EXPECT_TRUE(shown.contains(QStringLiteral("已加入")));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("theme_search"));
}

} // namespace
