// The stock search, opened from a tab's search item as a user taps it, takes the desktop
// keyboard at once: keys sent to the window reach its field without a click, and its
// caret shows.
#include "tests/app/AppTestSupport.h"

#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/SearchBar.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "tests/support/InputMethods.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

using qmtest::kAppWaitMs;

class SearchKeyboard : public qmtest::WholeAppTest {
protected:
    // The whole app's tests run with instant animations, which are the default only offscreen:
    // under a window system (the keyboard's own path) they are made so.
    void SetUp() override
    {
        _wasInstant = ui::Animation::instant();
        ui::Animation::setInstant(true);
        WholeAppTest::SetUp();
    }
    void TearDown() override
    {
        WholeAppTest::TearDown();
        ui::Animation::setInstant(_wasInstant);
    }

    ui::NavigationController *selectedStack() const
    {
        auto *shell = qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController());
        return shell ? qobject_cast<ui::NavigationController *>(shell->selectedViewController()) : nullptr;
    }

    bool _wasInstant = true;
};

TEST_F(SearchKeyboard, TheSearchOpenedFromATabTakesTheWindowsKeysWithoutAClick)
{
    startApp(/*firstLaunch=*/false);
    auto *shell = qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController());
    ASSERT_NE(shell, nullptr);
    window()->activateWindow(); // no window manager does it under Xvfb
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    const struct {
        const char *tab;
        int index;
    } kTabs[] = {{"行情", 3}, {"头条内参", 0}};
    for (const auto &t : kTabs) {
        SCOPED_TRACE(t.tab);
        ui::TabBar *bar = shell->tabBar();
        ASSERT_EQ(bar->item(t.index)->title(), QString::fromUtf8(t.tab));
        tapAt(inWindow(bar, bar->itemRect(t.index).center()));
        ASSERT_EQ(shell->selectedIndex(), t.index);
        ui::NavigationController *stack = selectedStack();
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->topViewController()->isViewLoaded(); }, kAppWaitMs));

        // The search item, as a user taps it.
        ui::BarButtonItem *item = stack->topViewController()->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        tap(item->customView());
        QPointer<watchlist::StockSearchScreen> search;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                search = qobject_cast<watchlist::StockSearchScreen *>(stack->topViewController());
                return search && search->isViewLoaded() && search->view()->isVisible();
            },
            kAppWaitMs))
            << "the search item opens the stock search";
        ui::TextField *field = search->searchBar()->searchTextField();
        ASSERT_TRUE(field->isFirstResponder());

        // No click: the field holds the keyboard, and its caret (the line edit's, which inverts
        // the black bar below it) shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->lineEdit()->hasFocus(); }, kAppWaitMs))
            << "the field holds the keyboard";
        EXPECT_TRUE(QTest::qWaitFor([&] { return qmtest::inkOf(field->lineEdit(), Qt::white).width() > 0; }, kAppWaitMs))
            << "its caret shows";
        for (const char key : {'6', '0', '0'})
            QTest::keyClick(window()->windowHandle(), key);
        EXPECT_EQ(field->text(), QStringLiteral("600"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<core::models::CodeMatchRecord> rows = search->rows();
                return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const core::models::CodeMatchRecord &row) {
                    return row.DaiMa.mid(2).startsWith(QStringLiteral("600"));
                });
            },
            kAppWaitMs))
            << "the 600 stocks are listed";

        ui::BarButtonItem *back = search->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(back && back->customView());
        tap(back->customView());
        flushEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return search.isNull(); }, kAppWaitMs));
    }
}

} // namespace
