// A tap whose handler replaces the very view that was tapped (Edit becomes Done, a
// header rebuilt, an alert rebuilt from its own button). The tapped view must live
// until the event loop gets control back: hidden and out of its parent at once, deleted
// afterwards.
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <functional>

namespace {

constexpr int kReplacedWaitMs = 2000;

// Right after the click returns, the tapped view is still there but no longer shown
// where it was; once the event loop runs, it is gone.
void expectDeferredDelete(const QPointer<ui::View> &tapped, const QWidget *formerParent)
{
    ASSERT_FALSE(tapped.isNull()) << "deleted while its own tap was being delivered";
    EXPECT_FALSE(tapped->isVisible());
    EXPECT_NE(tapped->parentWidget(), formerParent) << "no longer a child of what showed it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return tapped.isNull(); }, kReplacedWaitMs));
}

class ReplacedWhileTapped : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui::Animation::instant()); }

    ui::Window window;
};

// Where a bar item lives in a navigation item, to run the same flow on each.
struct BarSlot {
    const char *name;
    std::function<void(ui::NavigationItem *, ui::Button *)> install;
    std::function<ui::View *(ui::NavigationItem *)> shown;
};

const BarSlot kBarSlots[] = {
    {"right item",
     [](ui::NavigationItem *item, ui::Button *b) { item->setRightBarButtonItem(new ui::BarButtonItem(b)); },
     [](ui::NavigationItem *item) { return item->rightBarButtonItem()->customView(); }},
    {"left item",
     [](ui::NavigationItem *item, ui::Button *b) { item->setLeftBarButtonItem(new ui::BarButtonItem(b)); },
     [](ui::NavigationItem *item) { return item->leftBarButtonItem()->customView(); }},
    {"title view", [](ui::NavigationItem *item, ui::Button *b) { item->setTitleView(b); },
     [](ui::NavigationItem *item) { return item->titleView(); }},
};

TEST_F(ReplacedWhileTapped, BarButtonThatReplacesItselfSurvivesItsOwnTap)
{
    for (const BarSlot &slot : kBarSlots) {
        SCOPED_TRACE(slot.name);
        auto *root = new ui::ViewController;
        auto *nav = new ui::NavigationController(root);
        window.setRootViewController(nav);
        window.show();
        ui::NavigationItem *item = root->navigationItem();
        ui::NavigationBar *bar = nav->navigationBar();

        // Edit turns into Done and back, each time from a tap on the button on show.
        QStringList taps;
        reactive::CompositeDisposable disposables; // ends before what its callbacks touch
        std::function<void(const QString &)> show = [&](const QString &title) {
            auto *button = new ui::Button;
            button->setFrame(0, 0, 50, 30);
            button->setTitle(title);
            disposables += button->clicks().subscribe([&, title](const reactive::Unit &) {
                taps << title;
                show(title == "编辑" ? "完成" : "编辑");
            });
            slot.install(item, button);
        };
        show("编辑");

        QPointer<ui::View> edit = slot.shown(item);
        ASSERT_EQ(edit->parentWidget(), bar);
        qmtest::tapWithoutTurningTheLoop(edit);
        EXPECT_EQ(taps, QStringList{"编辑"});
        auto *done = qobject_cast<ui::Button *>(slot.shown(item));
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->title(), "完成");
        EXPECT_EQ(done->parentWidget(), bar);
        EXPECT_TRUE(done->isVisible());
        expectDeferredDelete(edit, bar);

        QPointer<ui::View> doneGuard(done);
        qmtest::tapWithoutTurningTheLoop(done);
        EXPECT_EQ(taps, (QStringList{"编辑", "完成"}));
        EXPECT_EQ(qobject_cast<ui::Button *>(slot.shown(item))->title(), "编辑");
        expectDeferredDelete(doneGuard, bar);
    }
}

TEST_F(ReplacedWhileTapped, TableHeaderAndFooterReplacedFromTheirOwnTap)
{
    struct Case {
        const char *name;
        std::function<void(ui::TableView *, ui::View *)> set;
        std::function<ui::View *(ui::TableView *)> get;
    };
    const Case kCases[] = {
        {"header", [](ui::TableView *t, ui::View *v) { t->setTableHeaderView(v); },
         [](ui::TableView *t) { return t->tableHeaderView(); }},
        {"footer", [](ui::TableView *t, ui::View *v) { t->setTableFooterView(v); },
         [](ui::TableView *t) { return t->tableFooterView(); }},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        ui::TableView table;
        table.setFrame(0, 0, 375, 400);
        table.show();
        int generation = 0;
        reactive::CompositeDisposable disposables; // ends before what its callbacks touch
        // A tap on the header (its own gesture) or on a button inside it rebuilds it.
        std::function<void()> rebuild = [&] {
            ++generation;
            auto *view = new ui::View;
            view->setFrame(0, 0, 375, 60 + generation);
            auto *tap = new ui::TapGesture(view);
            disposables += tap->actions().subscribe([&](ui::GestureRecognizer *) { rebuild(); });
            auto *button = new ui::Button(view);
            button->setFrame(300, 10, 60, 40);
            disposables += button->clicks().subscribe([&](const reactive::Unit &) { rebuild(); });
            c.set(&table, view);
        };
        rebuild();

        for (const char *part : {"the view's own tap", "a button inside it"}) {
            SCOPED_TRACE(part);
            QPointer<ui::View> tapped = c.get(&table);
            const int before = generation;
            if (std::string(part) == "a button inside it")
                qmtest::tapWithoutTurningTheLoop(tapped->findChild<ui::Button *>());
            else
                qmtest::tapWithoutTurningTheLoop(tapped, QPoint(20, 20));
            EXPECT_EQ(generation, before + 1) << "one tap, one rebuild";
            ASSERT_NE(c.get(&table), tapped.data());
            EXPECT_EQ(c.get(&table)->parentWidget(), &table);
            EXPECT_EQ(c.get(&table)->frame().height(), 60 + generation);
            expectDeferredDelete(tapped, &table);
        }
    }
}

TEST_F(ReplacedWhileTapped, AlertWhoseActionRebuildsOrDismissesItselfSurvivesTheTap)
{
    struct Case {
        const char *name;
        std::function<void(ui::AlertController *, ui::ViewController *root)> action;
    };
    const Case kCases[] = {
        {"adds a button", [](ui::AlertController *a, ui::ViewController *) { a->addAction(ui::AlertAction("再试")); }},
        {"changes its message", [](ui::AlertController *a, ui::ViewController *) { a->setMessage("已重试"); }},
        {"dismisses it again", [](ui::AlertController *a, ui::ViewController *) { a->dismissViewControllerAnimated(false); }},
        {"presents a new alert", [](ui::AlertController *, ui::ViewController *root) {
             auto *next = new ui::AlertController("提示", "第二个");
             next->addAction(ui::AlertAction("好"));
             root->presentViewController(next, false);
         }},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        auto *root = new ui::ViewController;
        window.setRootViewController(root);
        window.show();
        QPointer<ui::AlertController> alert = new ui::AlertController("提示", "同步失败");
        int handled = 0;
        alert->addAction(ui::AlertAction("重试", ui::AlertAction::Style::Default, [&] {
            ++handled;
            c.action(alert, root);
        }));
        root->presentViewController(alert, false);
        QPointer<ui::View> button = alert->buttonWithTitle("重试");
        ASSERT_NE(button, nullptr);

        qmtest::tapWithoutTurningTheLoop(button);
        EXPECT_EQ(handled, 1);
        ASSERT_FALSE(button.isNull()) << "deleted while its own tap was being delivered";
        EXPECT_FALSE(button->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return button.isNull() && alert.isNull(); }, kReplacedWaitMs));
        const QList<ui::AlertController *> shown = ui::AlertController::visibleAlerts();
        if (std::string(c.name) == "presents a new alert") {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first()->message(), "第二个");
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
    }
}

} // namespace
