// Long live lists and painted charts on the phone-UI layer (offscreen platform).
//
//   TableReloadOneRow       5,000 rows, 12 in view: one visible row reloaded and laid out;
//                           counters: heights and cells asked per reload
//   TableReloadData         the same table reloaded whole and laid out
//   CrosshairMove           a 160-bar chart with its bars in a cached layer and a crosshair
//                           in the overlay: the crosshair moves and the window repaints;
//                           counters: bar drawings and overlay paints per move
//   CrosshairMoveUncached   the same with the bars drawn on every repaint, for comparison
//   LabelMeasure            a wrapped label measured again at the same width (kept layout)
//   LabelMeasureFresh       the same text laid out from scratch each time
//   TextViewKey/N           the feedback box holding N characters (mixed Chinese and English,
//                           a new line now and then): one key typed and one deleted, each
//                           followed by a repaint of the shown box; time per key
//   TextViewPaste           1 MB of text pasted into the empty box and painted once
//   ListWheel               the 5,000-quote list filling a phone window, scrolled as a user
//                           scrolls it: one wheel notch sent to the window over a row's
//                           label, found by the touch router's hit test and passed up to
//                           the list, the rows placed and the window painted; down to the
//                           end, then back up
//   ListDrag                the same list dragged: one move of a drag through the window
//                           (past the slop, the list following), rows placed, painted
//   OutsetsReplace/N        a view of N children, one of which reaches out past its left
//                           edge and is hidden and shown again: the view's widget shrinks and
//                           grows, and the N children are placed again each time (linear in N);
//                           counter: the time per child placed
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 5000;
constexpr int kVisibleRows = 12;
constexpr qreal kRowHeight = 44;
constexpr qreal kWidth = 375;
constexpr int kBars = 160;
constexpr qreal kChartHeight = 300;
constexpr int kWheelNotch = 120;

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
    }
    ui::Label *name = nullptr;
    ui::Label *price = nullptr;
};

// A watch list of 5,000 quotes; counts what the table asks.
class QuoteRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    QList<double> prices;
    qint64 heights = 0;
    qint64 cells = 0;

    QuoteRows()
    {
        for (int r = 0; r < kRows; ++r)
            prices.append(10 + r % 100 / 10.0);
    }
    int numberOfRowsInSection(ui::TableView *, int) override { return int(prices.size()); }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        ++cells;
        auto *cell = static_cast<QuoteCell *>(table->dequeueReusableCell(QStringLiteral("quote")));
        if (!cell)
            cell = new QuoteCell();
        cell->name->setText(QStringLiteral("SH%1").arg(600000 + path.row));
        cell->price->setText(QString::number(prices.at(path.row), 'f', 2));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override
    {
        ++heights;
        return kRowHeight;
    }
};

struct QuoteTable {
    QuoteRows rows;
    ui::TableView table;
    QuoteTable()
    {
        table.setFrame(0, 0, kWidth, kVisibleRows * kRowHeight);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        table.layoutIfNeeded();
        rows.heights = 0;
        rows.cells = 0;
    }
    ~QuoteTable()
    {
        table.setDataSource(nullptr);
        table.setDelegate(nullptr);
    }
};

void report(benchmark::State &state, const QuoteRows &rows)
{
    const auto perIteration = [&state](qint64 count) { return double(count) / double(state.iterations()); };
    state.counters["heights_per_op"] = perIteration(rows.heights);
    state.counters["cells_per_op"] = perIteration(rows.cells);
}

void TableReloadOneRow(benchmark::State &state)
{
    QuoteTable quotes;
    int tick = 0;
    for (auto _ : state) {
        const int row = tick++ % kVisibleRows;
        quotes.rows.prices[row] += 0.01;
        quotes.table.reloadRowsAtIndexPaths({ui::IndexPath{0, row}});
        quotes.table.layoutIfNeeded(); // the layout pass the reload waits for
    }
    report(state, quotes.rows);
}
BENCHMARK(TableReloadOneRow)->Unit(benchmark::kMicrosecond);

void TableReloadData(benchmark::State &state)
{
    QuoteTable quotes;
    for (auto _ : state) {
        quotes.table.reloadData();
        quotes.table.layoutIfNeeded();
    }
    if (quotes.table.visibleCells().size() != kVisibleRows)
        state.SkipWithError("the rows in view were not shown");
    report(state, quotes.rows);
}
BENCHMARK(TableReloadData)->Unit(benchmark::kMicrosecond);

// Candles drawn in paint(); counts how often.
class BarChart : public ui::View {
public:
    explicit BarChart(QWidget *parent)
        : ui::View(parent)
    {
        auto *random = QRandomGenerator::global();
        qreal close = 100;
        for (int i = 0; i < kBars; ++i) {
            const qreal open = close;
            close = open + (random->bounded(200) - 100) / 50.0;
            _bars.append({open, close, qMax(open, close) + random->bounded(100) / 50.0,
                          qMin(open, close) - random->bounded(100) / 50.0});
        }
    }
    qint64 drawings = 0;

protected:
    void paint(QPainter &painter) override
    {
        ++drawings;
        const qreal step = width() / qreal(kBars);
        const auto y = [this](qreal price) { return height() * (1 - (price - 80) / 40); };
        for (int i = 0; i < kBars; ++i) {
            const Bar &bar = _bars.at(i);
            const QColor color = bar.close >= bar.open ? QColor(230, 60, 60) : QColor(40, 170, 90);
            const qreal x = i * step + step / 2;
            painter.setPen(color);
            painter.drawLine(QPointF(x, y(bar.high)), QPointF(x, y(bar.low)));
            painter.fillRect(QRectF(QPointF(x - step * 0.35, y(qMax(bar.open, bar.close))),
                                    QPointF(x + step * 0.35, y(qMin(bar.open, bar.close)))),
                             color);
        }
    }

private:
    struct Bar {
        qreal open;
        qreal close;
        qreal high;
        qreal low;
    };
    QList<Bar> _bars;
};

void moveCrosshair(benchmark::State &state, bool cached)
{
    ui::View window;
    window.setFrame(0, 0, kWidth, kChartHeight + 100);
    window.setBackgroundColor(Qt::white);
    auto *chart = new BarChart(&window);
    chart->setFrame(0, 50, kWidth, kChartHeight);
    chart->setLayerCached(cached);
    QPointF crosshair(kWidth / 2, kChartHeight / 2);
    qint64 overlayPaints = 0;
    ui::View *overlay = chart->overlayView();
    overlay->setPaintHandler([&crosshair, &overlayPaints](QPainter &painter) {
        ++overlayPaints;
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(crosshair.x(), 0), QPointF(crosshair.x(), kChartHeight));
        painter.drawLine(QPointF(0, crosshair.y()), QPointF(kWidth, crosshair.y()));
    });
    window.show();
    QCoreApplication::processEvents();
    chart->drawings = 0;
    overlayPaints = 0;
    const auto lines = [](const QPointF &at) {
        return std::pair{QRectF(at.x() - 1, 0, 3, kChartHeight), QRectF(0, at.y() - 1, kWidth, 3)};
    };
    int tick = 0;
    for (auto _ : state) {
        const auto [oldColumn, oldRow] = lines(crosshair);
        crosshair = QPointF(20 + tick % 300, 40 + tick % 200);
        ++tick;
        const auto [column, row] = lines(crosshair);
        overlay->setNeedsDisplayInRect(oldColumn);
        overlay->setNeedsDisplayInRect(oldRow);
        overlay->setNeedsDisplayInRect(column);
        overlay->setNeedsDisplayInRect(row);
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest); // the frame
    }
    if (overlayPaints < state.iterations())
        state.SkipWithError("the overlay was not repainted on every move");
    state.counters["bar_drawings_per_op"] = double(chart->drawings) / double(state.iterations());
    state.counters["overlay_paints_per_op"] = double(overlayPaints) / double(state.iterations());
}

void CrosshairMove(benchmark::State &state)
{
    moveCrosshair(state, true);
}
BENCHMARK(CrosshairMove)->Unit(benchmark::kMicrosecond);

void CrosshairMoveUncached(benchmark::State &state)
{
    moveCrosshair(state, false);
}
BENCHMARK(CrosshairMoveUncached)->Unit(benchmark::kMicrosecond);

const QString kNewsText = QStringLiteral(
    "沪指午后震荡走高，券商板块集体拉升，成交额较上一交易日明显放大，北向资金净买入超过五十亿元。"
    "Brokerages led the afternoon rally while turnover rose and northbound money kept flowing in.");

void LabelMeasure(benchmark::State &state)
{
    ui::Label label;
    label.setNumberOfLines(0);
    label.setText(kNewsText);
    for (auto _ : state)
        benchmark::DoNotOptimize(label.sizeThatFits(QSizeF(kWidth - 30, 0)));
}
BENCHMARK(LabelMeasure)->Unit(benchmark::kMicrosecond);

void LabelMeasureFresh(benchmark::State &state)
{
    const QFont font = ui::Label().font();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::Label::heightOfText(kNewsText, font, kWidth - 30));
}
BENCHMARK(LabelMeasureFresh)->Unit(benchmark::kMicrosecond);

// The feedback text of `size` characters: the news text over and over, with a paragraph
// break every few sentences, as a long message would have.
QString feedbackText(qsizetype size)
{
    QString text;
    text.reserve(size);
    for (int paragraph = 0; text.size() < size; ++paragraph)
        text += kNewsText + (paragraph % 3 == 2 ? QStringLiteral("\n") : QString());
    text.truncate(size);
    return text;
}

// The feedback form's box: 355 x 200 at font size 18, shown on an offscreen window.
struct FeedbackBox {
    ui::View window;
    ui::TextView *box = new ui::TextView(&window);
    FeedbackBox()
    {
        window.resize(375, 300);
        box->setFrame(10, 10, 355, 200);
        QFont font = box->font();
        font.setPixelSize(18);
        box->setFont(font);
        window.show();
    }
    void repaint()
    {
        box->repaint();
    }
};

void TextViewKey(benchmark::State &state)
{
    FeedbackBox form;
    form.box->setText(feedbackText(state.range(0)));
    form.repaint();
    for (auto _ : state) {
        form.box->insertText(QStringLiteral("字"));
        form.repaint();
        form.box->deleteBackward();
        form.repaint();
    }
    // Two keys per round.
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["lines"] = form.box->lineCount();
}
BENCHMARK(TextViewKey)->Arg(100)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void TextViewPaste(benchmark::State &state)
{
    const QString megabyte = feedbackText(1 << 20);
    for (auto _ : state) {
        FeedbackBox form;
        form.box->insertText(megabyte);
        form.repaint();
        benchmark::DoNotOptimize(form.box->contentSize());
    }
}
BENCHMARK(TextViewPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

void OutsetsReplace(benchmark::State &state)
{
    const int count = int(state.range(0));
    ui::View window;
    window.setFrame(0, 0, kWidth, 600);
    auto *holder = new ui::View(&window);
    holder->setFrame(40, 0, kWidth - 40, 600);
    for (int i = 0; i < count; ++i) {
        auto *child = new ui::View(holder);
        child->setFrame(i % 300, (i / 300) * 2, 10, 2);
    }
    auto *spilling = new ui::View(holder);
    spilling->setFrame(-30, 0, 60, 20);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        spilling->setHidden(true);
        QCoreApplication::sendPostedEvents(); // measured and placed before the next paint
        spilling->setHidden(false);
        QCoreApplication::sendPostedEvents();
    }
    if (holder->inkOutsets().left() != 30)
        state.SkipWithError("the view's widget did not grow for its child");
    state.counters["per_child_placed"] = benchmark::Counter(
        double(state.iterations()) * 2 * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OutsetsReplace)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The quote list in a phone window below its bar, as a screen shows it.
struct ShownQuoteList {
    QuoteRows rows;
    ui::Window window;
    ui::TableView *table = nullptr;
    // Inputs to a window the platform never showed go nowhere: nothing would be measured.
    bool exposed = false;
    ShownQuoteList()
    {
        window.setRootViewController(new ui::ViewController());
        window.makeKeyAndVisible();
        table = new ui::TableView(ui::TableView::Style::Plain, window.rootViewController()->view());
        table->setFrame(0, 64, kWidth, 667 - 64);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        exposed = QTest::qWaitForWindowExposed(&window);
        frame();
    }
    ~ShownQuoteList()
    {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    // What a turn of the event loop does between two inputs: layouts, then the paint.
    static void frame() { QCoreApplication::sendPostedEvents(); }
};

[[gnu::noinline]] void wheelStep(QWindow *handle, const QPointF &at, int notches)
{
    QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), QPoint(0, notches * kWheelNotch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &event);
    ShownQuoteList::frame();
}

void ListWheel(benchmark::State &state)
{
    ShownQuoteList shown;
    if (!shown.exposed) {
        state.SkipWithError("the list's window was never shown");
        return;
    }
    QWindow *handle = shown.window.windowHandle();
    const QPointF overALabel(60, 64 + 3 * kRowHeight + 20);
    int direction = -1; // down the list first
    for (auto _ : state) {
        const qreal before = shown.table->contentOffset().y();
        wheelStep(handle, overALabel, direction);
        if (shown.table->contentOffset().y() == before)
            direction = -direction; // at an end: back the other way
    }
    if (shown.table->contentOffset().y() == 0 && state.iterations() > 1)
        state.SkipWithError("the wheel over a row did not move the list");
}
BENCHMARK(ListWheel)->Unit(benchmark::kMicrosecond);

void ListDrag(benchmark::State &state)
{
    ShownQuoteList shown;
    if (!shown.exposed) {
        state.SkipWithError("the list's window was never shown");
        return;
    }
    QWindow *handle = shown.window.windowHandle();
    QPoint at(60, 600);
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    int step = -4;
    for (auto _ : state) {
        at.ry() += step;
        if (at.y() < 80 || at.y() > 640)
            step = -step;
        QTest::mouseMove(handle, at);
        ShownQuoteList::frame();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
}
BENCHMARK(ListDrag)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
