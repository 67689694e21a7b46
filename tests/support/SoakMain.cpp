// quillmere-soak: the real app in this process over the in-process local gateway for a
// number of minutes, for scripts/soak, which samples this process's resident memory.
//
//   quillmere-soak [--minutes N] [--followed N] [--tick-ms MS]
//
// A returning user who follows 500 stocks (--followed) while the gateway pushes every
// 100 ms (--tick-ms). Each minute goes round three views of 20 s each: the watch list,
// the market tab's rankings, and a stock screen pushed over the rankings (popped again
// at the next round). Prints "soak: ready" once the watch list shows its rows, then
// "soak: done" when the time is over, and exits 0; 1 when the app did not come up.
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"
#include "tests/support/AppSession.h"
#include "tools/gateway/Gateway.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kRoundMs = 20000;

// Whether any table under the screen's view shows a row.
bool showsRows(ui::ViewController *screen)
{
    if (!screen || !screen->isViewLoaded())
        return false;
    const auto tables = screen->view()->findChildren<ui::TableView *>();
    return std::any_of(tables.begin(), tables.end(), [](ui::TableView *table) {
        return table->isVisible() && !table->visibleCells().isEmpty();
    });
}

int intOption(const QCommandLineParser &parser, const QCommandLineOption &option, int least, bool *ok)
{
    bool parsed = false;
    const int value = parser.value(option).toInt(&parsed);
    *ok = *ok && parsed && value >= least;
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The app over the local gateway for a number of minutes."));
    parser.addHelpOption();
    const QCommandLineOption minutesOption(QStringLiteral("minutes"), QStringLiteral("How long, in minutes."),
                                           QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption followedOption(QStringLiteral("followed"), QStringLiteral("Followed stocks."),
                                            QStringLiteral("N"), QStringLiteral("500"));
    const QCommandLineOption tickOption(QStringLiteral("tick-ms"), QStringLiteral("Milliseconds between pushes."),
                                        QStringLiteral("MS"), QStringLiteral("100"));
    parser.addOptions({minutesOption, followedOption, tickOption});
    parser.process(application);
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = true;
    const int minutes = intOption(parser, minutesOption, 1, &ok);
    const int followed = intOption(parser, followedOption, 1, &ok);
    const int tickMs = intOption(parser, tickOption, 1, &ok);
    if (!ok) {
        err << "soak: --minutes, --followed and --tick-ms take positive numbers\n";
        return 2;
    }

    qmtest::AppSession session({followed, tickMs, 1});
    QString error;
    if (!session.start(&error)) {
        err << "soak: " << error << '\n';
        return 1;
    }
    ui::NavigationController *watchList = session.selectTab(qmtest::AppSession::kWatchListTab);
    auto *back = watchList ? qobject_cast<watchlist::WatchListTabScreen *>(watchList->topViewController()) : nullptr;
    const bool listed = qmtest::AppSession::waitFor(
        [&] { return back && back->portfolioScreen() && back->portfolioScreen()->rows().size() == followed; },
        qmtest::AppSession::kStartMs);
    if (!listed) {
        err << "soak: the watch list did not show the followed stocks\n";
        return 1;
    }
    out << "soak: ready" << Qt::endl;

    const QString stockCode = session.followedCodes().value(0);
    QElapsedTimer clock;
    clock.start();
    const qint64 endMs = qint64(minutes) * 60000;
    int round = 0;
    while (clock.elapsed() < endMs) {
        switch (round++ % 3) {
        case 0:
            session.selectTab(qmtest::AppSession::kWatchListTab);
            break;
        case 1: {
            ui::NavigationController *market = session.selectTab(qmtest::AppSession::kMarketTab);
            if (market)
                market->popToRootViewControllerAnimated(false);
            if (!qmtest::AppSession::waitFor([&] { return market && showsRows(market->topViewController()); },
                                             qmtest::AppSession::kStartMs))
                err << "soak: the market tab shows no rows" << Qt::endl;
            break;
        }
        default:
            if (ui::NavigationController *market = session.selectTab(qmtest::AppSession::kMarketTab)) {
                if (ui::ViewController *stock = core::baseui::ScreenFactory::shared().makeStockDetail(QString(), stockCode))
                    market->pushViewController(stock, false);
            }
            break;
        }
        // The gateway's request log is a test aid that grows with every request.
        session.gateway().clearLog();
        qmtest::AppSession::runFor(int(std::min<qint64>(kRoundMs, endMs - clock.elapsed())));
    }
    out << "soak: done" << Qt::endl;
    return 0;
}
