// A list scrolled as a user scrolls it: through the window, as the platform sends input.
//
//   ListWheel      a 2,000-row list of quote cells (a name, a price, a button) filling a
//                  phone window: one wheel notch over a row's label, sent to the window,
//                  found by the touch router's hit test and passed up to the list, the rows
//                  placed and the window painted; down to the end, then back up
//   ListDrag       the same list dragged by the finger: one move of a drag through the
//                  window (press on a row, moves past the slop, the list following), the
//                  rows placed and the window painted
#include "BenchMain.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 2000;
constexpr qreal kRowHeight = 44;
constexpr int kNotch = 120;

class QuoteCell : public ui::TableViewCell {
public:
    QuoteCell()
        : ui::TableViewCell(QStringLiteral("quote"))
    {
        name = new ui::Label(contentView());
        name->setFrame(15, 0, 150, kRowHeight);
        price = new ui::Label(contentView());
        price->setFrame(200, 0, 80, kRowHeight);
        price->setTextAlignment(Qt::AlignRight);
        auto *add = new ui::Button(contentView());
        add->setTitle(QStringLiteral("+"));
        add->setFrame(320, 0, 44, kRowHeight);
    }
    ui::Label *name = nullptr;
    ui::Label *price = nullptr;
};

class QuoteRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRowsInSection(ui::TableView *, int) override { return kRows; }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        auto *cell = static_cast<QuoteCell *>(table->dequeueReusableCell(QStringLiteral("quote")));
        if (!cell)
            cell = new QuoteCell();
        cell->name->setText(QStringLiteral("股票%1").arg(path.row));
        cell->price->setText(QString::number(10 + path.row % 97 * 0.37, 'f', 2));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return kRowHeight; }
};

struct ShownList {
    ShownList()
    {
        window.setRootViewController(new ui::ViewController());
        window.makeKeyAndVisible();
        table = new ui::TableView(ui::TableView::Style::Plain, window.rootViewController()->view());
        table->setFrame(0, 64, 375, 667 - 64);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        QTest::qWaitForWindowExposed(&window);
        frame();
    }
    ~ShownList()
    {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    // What a turn of the event loop does between two inputs: layouts, then the paint.
    static void frame() { QCoreApplication::sendPostedEvents(); }

    QuoteRows rows;
    ui::Window window;
    ui::TableView *table = nullptr;
};

[[gnu::noinline]] void wheelStep(QWindow *handle, const QPointF &at, int notches)
{
    QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), QPoint(0, notches * kNotch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &event);
    ShownList::frame();
}

void ListWheel(benchmark::State &state)
{
    ShownList shown;
    QWindow *handle = shown.window.windowHandle();
    const QPointF overALabel(60, 64 + 3 * kRowHeight + 20);
    int direction = -1; // down the list first
    for (auto _ : state) {
        const qreal before = shown.table->contentOffset().y();
        wheelStep(handle, overALabel, direction);
        if (shown.table->contentOffset().y() == before)
            direction = -direction; // at an end: back the other way
    }
}
BENCHMARK(ListWheel)->Unit(benchmark::kMicrosecond);

void ListDrag(benchmark::State &state)
{
    ShownList shown;
    QWindow *handle = shown.window.windowHandle();
    const QPoint start(60, 600);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QPoint at = start;
    int step = -4;
    for (auto _ : state) {
        at.ry() += step;
        if (at.y() < 80 || at.y() > 640)
            step = -step;
        QTest::mouseMove(handle, at);
        ShownList::frame();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
}
BENCHMARK(ListDrag)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
