// Offscreen pictures of every quote chart with its crosshair shown, for comparing the
// drawing before and after a change (`compare -metric AE`). Run by hand:
//   chart_shots <folder>
// writes kline.png, index.png, intraday.png, fiveday.png and theme.png into the folder.
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/FiveDayChartView.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/Themes/ThemeChartView.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Platform/UI/TouchTracker.h"
#include "bench/ChartRows.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTimeZone>

#include <cstdio>

namespace {

using qmbench::chartPart;
using qmbench::kDay;
using qmbench::kFirstDay;

constexpr qint64 kOpening = 1740965400;

// Each bar's close follows a slow sine plus a seven-step ripple, and its open lies 0.08 below, at
// or above the close, chosen by i % 3. The high sits 0.06 over the larger of the two and the low
// 0.05 under the smaller, so every bar is well formed. For example, i = 0 gives close 10, open
// 9.92, high 10.06 and low 9.87.
QJsonArray candle(int i)
{
    const double close = 10 + 0.4 * std::sin(i / 9.0) + 0.05 * (i % 7);
    const double open = close + ((i % 3) - 1) * 0.08;
    return QJsonArray{kFirstDay + i * kDay, open, std::max(open, close) + 0.06, std::min(open, close) - 0.05, close,
                      100000 + (i * 7919) % 90000, 1e6};
}

// Four averages per bar, 0.05 apart around a sine, wrapped in the ShuJu and JieGuo form that
// mergeMaValue reads.
QJsonValue averages(int n)
{
    QJsonArray shuJu;
    for (int i = 0; i < n; ++i) {
        const double base = 10 + 0.3 * std::sin(i / 11.0);
        shuJu.append(QJsonObject{{QStringLiteral("JieGuo"), QJsonArray{base, base + 0.05, base + 0.1, base + 0.15}}});
    }
    return QJsonArray{QJsonObject{{QStringLiteral("ShuJu"), shuJu}}};
}

// A window holding one chart; the picture is taken after the crosshair is shown.
struct Stage {
    explicit Stage(qreal height)
    {
        window.setFrame(0, 0, 375, height);
        window.setBackgroundColor(Qt::black);
    }
    // Showing the window and then processing events lets the pending layout and paint events run
    // before the grab. A failed write is only printed, and main still returns 0.
    void save(const QString &path)
    {
        window.show();
        QCoreApplication::processEvents();
        if (!window.grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
    ui::View window;
};

// The index picture uses 90 bars taken from candle(40) onward, and the stock picture uses 160 bars
// from candle(0), so the two charts differ in their data as well as in the index flag.
void klineShot(const QString &path, bool index)
{
    Stage stage(320);
    auto *chart = new quotecharts::CandlestickChartView(QRectF(0, 10, 375, 300), nullptr, &stage.window);
    chart->setIsIndex(index);
    const int bars = index ? 90 : 160;
    QJsonArray rows;
    for (int i = 0; i < bars; ++i)
        rows.append(candle(i + (index ? 40 : 0)));
    chart->refreshView(chartPart(rows));
    chart->mergeMaValue(averages(bars));
    // A Began followed by a Moved at another point leaves the crosshair shown when the picture is
    // taken.
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(index ? 200 : 150, 120));
    chart->touchTracker()->send(ui::Touch::Phase::Moved, QPointF(index ? 230 : 181, 140));
    stage.save(path);
}

void intradayShot(const QString &path)
{
    Stage stage(300);
    auto *chart = new quotecharts::IntradayChartView(QRectF(0, 0, 375, 290), nullptr, &stage.window);
    QJsonArray rows;
    for (int i = 0; i < 180; ++i) {
        const double price = 10 + 0.2 * std::sin(i / 17.0) + 0.01 * (i % 5);
        // There are 180 rows one minute apart starting at kOpening. The fourth field is the price
        // times 10000 and the fifth is the price less 0.02.
        rows.append(QJsonArray{kOpening + 60 * i, price, 1000 + (i * 37) % 900, 10000.0 * price, price - 0.02});
    }
    // Unlike the candlestick chart, this chart is given its reply row directly rather than through
    // chartPart.
    chart->refreshView(QJsonArray{"SH600000", QJsonObject{{"data", rows}}, 0, 0, 1, 0, 10.0});
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(120, 100));
    chart->touchTracker()->send(ui::Touch::Phase::Moved, QPointF(141, 100));
    stage.save(path);
}

void fiveDayShot(const QString &path)
{
    Stage stage(300);
    auto *chart = new quotecharts::FiveDayChartView(QRectF(0, 0, 375, 290), &stage.window);
    QList<QJsonArray> rows;
    // 241 * 3 + 100 gives 823 rows, one minute apart.
    for (int i = 0; i < 241 * 3 + 100; ++i) {
        const double price = 10 + 0.3 * std::sin(i / 40.0);
        rows.append(QJsonArray{kOpening + 60 * i, price, 1000 + (i * 37) % 900, 10000.0 * price, price - 0.02});
    }
    // A last close of 10 is the centre of the sine, so prices swing 0.3 above and below it.
    chart->setLastClosePrice(10);
    chart->setDataSource(rows);
    chart->recompute();
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(150, 100));
    chart->touchTracker()->send(ui::Touch::Phase::Moved, QPointF(171, 100));
    stage.save(path);
}

void themeShot(const QString &path)
{
    Stage stage(540);
    auto model = std::make_shared<themes::ThemeDetailViewModel>();
    // The index rows and capital keys are counted back from the run's own date, so their times
    // change with the day the tool is run.
    const QDate today = QDate::currentDate();
    QList<core::models::InfluenceRecord> series;
    for (int i = 0; i < 50; ++i) {
        core::models::InfluenceRecord point;
        point.effect = 0.01 + (i % 7) * 0.001;
        series.append(point);
    }
    model->setPowerDataSource(series);
    QJsonArray indexRows;
    QMap<QString, QJsonArray> map;
    QMap<QString, qint64> capital;
    QDate day = today.addDays(-60);
    for (int i = 0; i < 60; ++i, day = day.addDays(1)) {
        const double close = 1000 + (i * 37 % 101);
        // Each row is stamped at 15:00 in UTC+8 and keyed through the model's own day key, while
        // capital is keyed by a yyyy-MM-dd string.
        const qint64 t = QDateTime(day, QTime(15, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch();
        const QJsonArray row{t, close, close, close, close, 1, 1};
        indexRows.append(row);
        map.insert(model->dayKeyOfSeconds(t), row);
        // The capital amounts cycle from -30,000,000 at i % 7 = 0 up to 30,000,000 at i % 7 = 6.
        capital.insert(day.toString("yyyy-MM-dd"), (i % 7 - 3) * 10000000);
    }
    model->setMapKlineData(map);
    model->setMapCapitalData(capital);
    auto *chart = new themes::ThemeChartView(QRectF(0, 0, 375, 530), model, &stage.window);
    chart->refreshViewWithDatas(series);
    chart->refreshCapitalViewWithDatas({QJsonArray{1, 2}});
    chart->refreshIndexViewWithDatas(chartPart(indexRows));
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(160, 100));
    chart->touchTracker()->send(ui::Touch::Phase::Moved, QPointF(200, 250));
    stage.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The time zone is fixed so that local times match the UTC+8 stamps of the data wherever the
    // tool runs.
    qputenv("TZ", "Asia/Shanghai");
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder. mkpath creates any missing
    // parents and also succeeds when the folder already exists.
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QDir().mkpath(dir.path());
    klineShot(dir.filePath("kline.png"), false);
    klineShot(dir.filePath("index.png"), true);
    intradayShot(dir.filePath("intraday.png"));
    fiveDayShot(dir.filePath("fiveday.png"));
    themeShot(dir.filePath("theme.png"));
    return 0;
}
