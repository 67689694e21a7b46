// What the window's router owes the views besides finding them: the wheel reaches the
// list under the pointer through whatever lies on its rows, one wheel gesture stays with
// the view that took it, the pressed view keeps the touch and its going away ends the
// gesture, touch screens find their view as the mouse does, no field takes the keyboard
// unasked, rows take only the touches that land on their cells, and a bar's side items
// take touches out to the bar's edges.
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PanGesture.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr qreal kRow = 44;
constexpr int kNotch = 120;

// DeliveryRows with a label, a line edit and a button each, and plain section headers that stay
// pinned at the top while their section scrolls under them.
class DeliveryRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int sections = 1;
    qreal headerHeight = 0;
    QList<ui::IndexPath> selected;
    QList<int> headerTaps;

    int numberOfSectionsInTableView(ui::TableView *) override { return sections; }
    int numberOfRowsInSection(ui::TableView *, int) override { return 40; }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        auto *cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new ui::TableViewCell(QStringLiteral("row"));
            auto *label = new ui::Label(cell->contentView());
            label->setObjectName(QStringLiteral("label"));
            label->setFrame(10, 0, 100, kRow);
            auto *edit = new QLineEdit(cell->contentView());
            edit->setObjectName(QStringLiteral("edit"));
            edit->setGeometry(120, 7, 100, 30);
            auto *button = new ui::Button(cell->contentView());
            button->setObjectName(QStringLiteral("button"));
            button->setFrame(300, 0, 40, kRow);
            auto *disabled = new ui::Button(cell->contentView());
            disabled->setObjectName(QStringLiteral("disabled"));
            disabled->setFrame(340, 0, 35, kRow);
            disabled->setEnabled(false);
        }
        cell->findChild<ui::Label *>(QStringLiteral("label"))->setText(QStringLiteral("row %1").arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return kRow; }
    qreal heightForHeaderInSection(ui::TableView *, int) override { return headerHeight; }
    ui::View *viewForHeaderInSection(ui::TableView *, int section) override
    {
        // A header that is no button and no cell, with a tap of its own (a segmented bar's item).
        auto *header = new ui::View();
        header->setBackgroundColor(Qt::gray);
        auto *tap = new ui::TapGesture(header);
        _subscriptions.push_back(std::make_unique<qmtest::ScopedSubscription>(
            tap->actions().subscribe([this, section](ui::GestureRecognizer *) { headerTaps.append(section); })));
        return header;
    }
    void didSelectRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override { selected.append(path); }

private:
    std::vector<std::unique_ptr<qmtest::ScopedSubscription>> _subscriptions;
};

// A view that records the mouse events it gets, in its bounds.
class EventRecordingView : public ui::View {
public:
    using ui::View::View;
    QList<QEvent::Type> events;

protected:
    void mousePressEvent(QMouseEvent *event) override { events.append(event->type()); }
    void mouseMoveEvent(QMouseEvent *event) override { events.append(event->type()); }
    void mouseReleaseEvent(QMouseEvent *event) override { events.append(event->type()); }
};

class TouchDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new ui::ViewController());
        _window->makeKeyAndVisible();
        root = _window->rootViewController()->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
    void TearDown() override
    {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
        _window.reset();
    }

    ui::TableView *makeTable(qreal headerHeight = 0, int sections = 1)
    {
        rows.headerHeight = headerHeight;
        rows.sections = sections;
        table = new ui::TableView(ui::TableView::Style::Plain, root);
        table->setFrame(0, 64, 375, 10 * kRow);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        table->layoutIfNeeded();
        QCoreApplication::sendPostedEvents();
        return table;
    }

    // The wheel as the window system sends it, at a point of `view`'s bounds.
    void wheel(const ui::View *view, const QPointF &point, int notches,
               Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        QWindow *handle = _window->windowHandle();
        const QPointF at = qmtest::windowPointOf(view, point);
        QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), QPoint(0, -notches * kNotch), Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(handle, &event);
    }

    std::unique_ptr<ui::Window> _window;
    ui::View *root = nullptr;
    DeliveryRows rows;
    QPointer<ui::TableView> table;
};

// Over a row, the wheel goes from whatever the finger would touch (a label, a line edit,
// a button, the cell) up to the list, which scrolls.
TEST_F(TouchDelivery, TheWheelOverWhatLiesOnARowScrollsTheList)
{
    makeTable();
    ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_NE(cell, nullptr);
    const struct {
        const char *name;
        QPointF inCell;
    } kCases[] = {
        {"a label", {40, 22}},
        {"a line edit", {150, 22}},
        {"a button", {320, 22}},
        {"a disabled button", {355, 22}},
        {"the cell", {260, 22}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        table->setContentOffset(QPointF(0, 0));
        ui::TableViewCell *now = table->cellForRowAtIndexPath({0, 2});
        wheel(now, c.inCell, 3);
        EXPECT_GT(table->contentOffset().y(), 0) << "the list did not move";
    }
}

// A list inside a list that scrolls only across, at its end, passes the wheel on to the outer.
TEST_F(TouchDelivery, AWheelTheInnerListCannotUseGoesOnToTheOuterOne)
{
    auto *outer = new ui::ScrollView(root);
    outer->setFrame(0, 0, 375, 600);
    outer->setContentSize(QSizeF(375, 2000));
    auto *inner = new ui::ScrollView(outer);
    inner->setFrame(0, 100, 375, 100);
    inner->setContentSize(QSizeF(1000, 100)); // across only, scrolled to its end
    inner->setContentOffset(inner->maximumContentOffset());
    auto *label = new ui::Label(QStringLiteral("on the inner list"), inner);
    label->setFrame(inner->maximumContentOffset().x() + 10, 10, 200, 40); // in sight
    QCoreApplication::sendPostedEvents();

    wheel(label, QPointF(20, 20), 2);
    EXPECT_GT(outer->contentOffset().y(), 0);
    EXPECT_EQ(inner->contentOffset(), inner->maximumContentOffset());
}

// A touchpad's wheel gesture stays with the list that took its start, wherever the
// pointer goes meanwhile; the next gesture goes to what is under the pointer then.
TEST_F(TouchDelivery, OneWheelGestureStaysWithTheListThatTookItsStart)
{
    auto *first = new ui::ScrollView(root);
    first->setFrame(0, 0, 375, 300);
    first->setContentSize(QSizeF(375, 3000));
    auto *second = new ui::ScrollView(root);
    second->setFrame(0, 300, 375, 300);
    second->setContentSize(QSizeF(375, 3000));
    QCoreApplication::sendPostedEvents();

    wheel(first, QPointF(100, 100), 1, Qt::ScrollBegin);
    wheel(second, QPointF(100, 100), 1, Qt::ScrollUpdate);
    wheel(second, QPointF(100, 100), 1, Qt::ScrollUpdate);
    wheel(second, QPointF(100, 100), 0, Qt::ScrollEnd);
    EXPECT_GT(first->contentOffset().y(), 0);
    EXPECT_EQ(second->contentOffset().y(), 0) << "the gesture went to the list under the pointer";

    const qreal firstOffset = first->contentOffset().y();
    wheel(second, QPointF(100, 100), 1, Qt::ScrollBegin);
    wheel(second, QPointF(100, 100), 0, Qt::ScrollEnd);
    EXPECT_GT(second->contentOffset().y(), 0);
    EXPECT_EQ(first->contentOffset().y(), firstOffset);
}

// The view a press landed on gets the moves and the release wherever the finger goes;
// the view the finger ends on gets nothing.
TEST_F(TouchDelivery, ThePressedViewKeepsTheTouch)
{
    auto *pressed = new EventRecordingView(root);
    pressed->setFrame(0, 100, 375, 100);
    auto *beside = new EventRecordingView(root);
    beside->setFrame(0, 200, 375, 100);
    QCoreApplication::sendPostedEvents();

    qmtest::Finger finger(root);
    finger.press(QPointF(100, 150));
    finger.move(QPointF(100, 180));
    finger.move(QPointF(100, 250));
    finger.release(QPointF(100, 250));
    EXPECT_EQ(pressed->events, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseMove,
                                                   QEvent::MouseButtonRelease}));
    EXPECT_TRUE(beside->events.isEmpty());
}

// A popup that a press opens takes that press's release: the press ends there, and the
// pressed view gets none of the pointer's later moves.
TEST_F(TouchDelivery, APopupThatTakesThePressesReleaseEndsThePress)
{
    class PopupOpeningView : public EventRecordingView {
    public:
        using EventRecordingView::EventRecordingView;
        QPointer<QWidget> popup;

    protected:
        void mousePressEvent(QMouseEvent *event) override
        {
            EventRecordingView::mousePressEvent(event);
            popup = new QWidget(this, Qt::Popup);
            popup->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), QSize(100, 50)));
            popup->show();
        }
    };
    auto *pressed = new PopupOpeningView(root);
    pressed->setFrame(0, 100, 375, 100);
    QCoreApplication::sendPostedEvents();

    qmtest::Finger finger(root);
    finger.press(QPointF(200, 150));
    ASSERT_TRUE(pressed->popup && QApplication::activePopupWidget() == pressed->popup);
    finger.release(QPointF(200, 150));
    pressed->popup->close();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseMove(_window->windowHandle(), qmtest::windowPointOf(root, QPointF(200, 170)));
    QTest::mouseMove(_window->windowHandle(), qmtest::windowPointOf(root, QPointF(200, 180)));
    EXPECT_EQ(pressed->events, QList<QEvent::Type>{QEvent::MouseButtonPress});
}

// A pan of a view around the pressed one (a list's rows reloaded under a drag): the pressed
// view goes mid-drag, and the pan ends, cancelled, instead of staying held; the next touch
// starts afresh.
TEST_F(TouchDelivery, APressedViewThatGoesMidDragEndsItsGesture)
{
    auto *page = new ui::View(root);
    page->setFrame(0, 0, 375, 600);
    auto *pan = new ui::PanGesture(page);
    QList<ui::GestureRecognizer::State> states;
    const qmtest::ScopedSubscription watching
        = pan->actions().subscribe([&](ui::GestureRecognizer *g) { states.append(g->state()); });
    QPointer<ui::View> child = new ui::View(page);
    child->setFrame(50, 50, 200, 200);
    QCoreApplication::sendPostedEvents();

    qmtest::Finger finger(root);
    finger.press(QPointF(100, 100));
    finger.move(QPointF(100, 130));
    finger.move(QPointF(100, 160));
    ASSERT_EQ(pan->state(), ui::GestureRecognizer::State::Changed);
    delete child;
    EXPECT_TRUE(QTest::qWaitFor([&] { return pan->state() == ui::GestureRecognizer::State::Cancelled; }, 2000))
        << "the pan stays held";
    finger.move(QPointF(100, 200));
    finger.release(QPointF(100, 200));
    EXPECT_EQ(states.last(), ui::GestureRecognizer::State::Cancelled);

    states.clear();
    finger.drag(QPointF(100, 100), QPointF(100, 200));
    EXPECT_EQ(states.first(), ui::GestureRecognizer::State::Began) << "the next touch is a touch of its own";
    EXPECT_EQ(states.last(), ui::GestureRecognizer::State::Ended);
}

// A touch screen's finger lands where the mouse's would: on what the bounds hold, not on a
// tracker whose widget reaches over the point for what it draws past its frame.
TEST_F(TouchDelivery, ATouchScreenFindsItsViewAsTheMouseDoes)
{
    auto *below = new EventRecordingView(root);
    below->setFrame(0, 100, 375, 100);
    auto *chart = new ui::View(root);
    chart->setFrame(0, 200, 375, 200);
    auto *readOut = new ui::View(chart); // a read-out raised above the chart's top
    readOut->setFrame(100, -30, 80, 30);
    auto *tracker = new ui::TouchTracker(chart);
    QList<ui::Touch> touches;
    const qmtest::ScopedSubscription watching
        = tracker->touches().subscribe([&](const ui::Touch &touch) { touches.append(touch); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->inkOutsets().top() == 30; }, 2000));

    const std::unique_ptr<QPointingDevice> screenDevice(QTest::createTouchDevice());
    QPointingDevice *screen = screenDevice.get();
    QWindow *handle = _window->windowHandle();
    const QPoint aboveChart = qmtest::windowPointOf(root, QPointF(120, 190));
    QTest::touchEvent(handle, screen).press(0, aboveChart, handle);
    QTest::touchEvent(handle, screen).release(0, aboveChart, handle);
    EXPECT_TRUE(touches.isEmpty()) << "the chart took a touch at y " << (touches.isEmpty() ? 0 : touches.first().point.y());
    EXPECT_TRUE(below->events.contains(QEvent::MouseButtonPress)) << "the view under the finger got nothing";

    const QPoint onChart = qmtest::windowPointOf(root, QPointF(120, 250));
    QTest::touchEvent(handle, screen).press(0, onChart, handle);
    QTest::touchEvent(handle, screen).stationary(0).press(1, onChart + QPoint(40, 0), handle);
    QTest::touchEvent(handle, screen).release(0, onChart, handle).release(1, onChart + QPoint(40, 0), handle);
    ASSERT_GE(touches.size(), 3);
    EXPECT_EQ(touches.first().phase, ui::Touch::Phase::Began);
    EXPECT_EQ(touches.first().point, QPointF(120, 50)) << "read in the chart's bounds";
    EXPECT_EQ(touches.at(1).touchCount, 2);
    EXPECT_EQ(touches.last().phase, ui::Touch::Phase::Ended);
}

// The window's activation gives the keyboard to no field that was not tapped; it gives
// it back to the field that had it.
TEST_F(TouchDelivery, NoFieldTakesTheKeyboardUnasked)
{
    auto *field = new ui::TextField(root);
    field->setFrame(20, 100, 300, 40);
    // A widget of Qt's own that takes the focus by Tab too (a page, an editor).
    auto *holder = new ui::View(root);
    holder->setFrame(20, 200, 300, 40);
    auto *editor = new QLineEdit(holder);
    editor->setGeometry(0, 0, 300, 40);
    editor->show();
    QCoreApplication::sendPostedEvents();
    ui::Window other;
    other.setRootViewController(new ui::ViewController());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    const auto activate = [](QWidget *window) {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    };
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(_window.get()));
    EXPECT_FALSE(field->lineEdit()->hasFocus()) << "the window's activation gave the field the keyboard";
    EXPECT_FALSE(editor->hasFocus()) << "the window's activation gave a widget the keyboard";
    EXPECT_FALSE(field->isFirstResponder());
    QTest::keyClick(_window->windowHandle(), '7');
    EXPECT_TRUE(field->text().isEmpty());

    qmtest::Finger(root).tap(QPointF(100, 120));
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(field->lineEdit()->hasFocus());
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(_window.get()));
    EXPECT_TRUE(field->lineEdit()->hasFocus()) << "the field that had the keyboard gets it back";

    field->resignFirstResponder();
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(_window.get()));
    EXPECT_FALSE(field->lineEdit()->hasFocus()) << "a field that gave up the keyboard took it back";
    EXPECT_FALSE(editor->hasFocus());
}

// A pinned section header over the rows takes its taps alone: no row beneath it is
// selected. A tap on a row's cell still selects it.
TEST_F(TouchDelivery, APinnedHeaderTakesItsTapsAloneAndRowsTakeTheirCells)
{
    makeTable(30, 2);
    table->setContentOffset(QPointF(0, 5 * kRow));
    table->layoutIfNeeded();
    QCoreApplication::sendPostedEvents();
    ui::View *header = table->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->frame().y(), table->contentOffset().y()) << "pinned at the top";

    qmtest::Finger finger(table);
    finger.tap(QPointF(200, 15));
    EXPECT_EQ(rows.headerTaps, QList<int>{0});
    EXPECT_TRUE(rows.selected.isEmpty()) << "the row under the header was selected";

    // A view laid over the rows by the list's owner (a footer, a banner) takes its own taps too.
    auto *banner = new ui::View(table);
    banner->setFrame(0, table->contentOffset().y() + 100, 375, 40);
    banner->setBackgroundColor(Qt::blue);
    QCoreApplication::sendPostedEvents();
    finger.tap(QPointF(200, 120));
    EXPECT_TRUE(rows.selected.isEmpty()) << "the row under the banner was selected";

    finger.tap(QPointF(200, 200));
    ASSERT_EQ(rows.selected.size(), 1);
    EXPECT_EQ(rows.selected.first(), table->indexPathForRowAtPoint(QPointF(200, 200) + table->contentOffset()));
}

// The bar's side items take a tap anywhere between them and the bar's outer edge, its top
// and its bottom; the space between the items stays the bar's.
TEST_F(TouchDelivery, ABarsSideItemsTakeTouchesOutToTheBarsEdges)
{
    auto *screen = new ui::ViewController();
    auto *left = new ui::Button();
    left->setFrame(0, 0, 30, 30);
    auto *right = new ui::Button();
    right->setFrame(0, 0, 40, 30);
    screen->navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(left, screen));
    screen->navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(right, screen));
    auto *stack = new ui::NavigationController(screen);
    _window->setRootViewController(stack);
    QCoreApplication::sendPostedEvents();
    stack->view()->layoutIfNeeded();
    ui::NavigationBar *bar = stack->navigationBar();
    QCoreApplication::sendPostedEvents();

    int leftTaps = 0;
    int rightTaps = 0;
    const qmtest::ScopedSubscription l = left->clicks().subscribe([&](const reactive::Unit &) { ++leftTaps; });
    const qmtest::ScopedSubscription r = right->clicks().subscribe([&](const reactive::Unit &) { ++rightTaps; });
    const qreal top = ui::style::kStatusBarHeight;
    const qreal bottom = ui::NavigationBar::barHeight();
    const qreal width = bar->bounds().width();
    qmtest::Finger finger(bar);
    const struct {
        const char *name;
        QPointF point;
        int leftTaps;
        int rightTaps;
    } kCases[] = {
        {"2 px from the left edge", {2, (top + bottom) / 2}, 1, 0},
        {"the left item's top corner", {2, top + 1}, 2, 0},
        {"the left item's bottom corner", {2, bottom - 1}, 3, 0},
        {"2 px from the right edge", {width - 2, (top + bottom) / 2}, 3, 1},
        {"the right item's bottom corner", {width - 2, bottom - 1}, 3, 2},
        {"the middle of the bar", {width / 2, (top + bottom) / 2}, 3, 2},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        finger.tap(c.point);
        EXPECT_EQ(leftTaps, c.leftTaps);
        EXPECT_EQ(rightTaps, c.rightTaps);
    }
}

} // namespace
