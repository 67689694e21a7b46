// A seeded walk over the real app, as a new user: the welcome pages, then the tab shell
// with every maker installed, over the fixture's gateway. A finger goes down, moves and
// comes up as separate events through the window and the platform's touch dispatch;
// between them the gateway ticks (pushes), the animation clock moves, the app goes to
// the background and back, alert pushes arrive. The walk logs in through the login
// screen (with the code the gateway sends) from the first tenth of its events to the last and
// out again; for a stretch in the middle the gateway answers with its faults.
//
// One seed is meant to give one walk. The app's timers run on a clock only the walk moves (WalkClock,
// this program's main-thread event dispatcher), by a seeded amount after each event, with
// the manual animation clock. After every event the walk waits until the app and the
// gateway are quiet: the calls queued on the main loop have run, every HTTP request is
// held at the gateway, and a marker request on the market-data socket has been answered (so
// every push and reply sent before it has been delivered); then the gateway answers the
// held request whose text comes first, and the walk waits for quiet again, until none is
// held. Pushes come only from the gateway's ticks at seeded events. Now and then the walk follows a route to a screen, as a
// user goes there (routes()).
//
// It fails on a crash, a sanitizer report, a Qt warning about a deleted object, a
// navigation stack deeper than kMaxDepth, a pushed screen with no way back, a market socket
// that never comes back after the faults, or fewer screens of the lifecycle test reached
// than its floor; it then prints the command that replays the walk and its last events.
//
//   QUILLMERE_MONKEY_SEED     the seed (1)
//   QUILLMERE_MONKEY_EVENTS   how many events (5000)
//   QUILLMERE_MONKEY_LOG      a file that gets every event and the screen it landed on
//   QUILLMERE_MONKEY_FLOOR    the fewest lifecycle screens the walk must reach (0)
//   QUILLMERE_MONKEY_REACHED  a file that gets the names of the screens reached
//   QUILLMERE_MONKEY_TOGETHER files written by QUILLMERE_MONKEY_REACHED, comma-separated:
//                             the Together case reads them and needs QUILLMERE_MONKEY_FLOOR
//                             screens over all of them
//
// scripts/monkey --seed N --events N --log FILE [--sanitize] builds and runs it.
#include "tests/app/AppTestSupport.h"
#include "tests/app/WalkClock.h"

#include "Classes/Account/AccountTabScreen.h"
#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Account/LoginScreen.h"
#include "Classes/Account/PersonalInfoScreen.h"
#include "Classes/Account/PositionScreen.h"
#include "Classes/Account/SavedHeadlinesScreen.h"
#include "Classes/Alerts/AlertSettingsScreen.h"
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Alerts/MessageCentreScreen.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Alerts/MessageSettingsScreen.h"
#include "Classes/Alerts/StockAlertScreen.h"
#include "Classes/Alerts/ThemeAlertScreen.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Headlines/HeadlineSearchScreen.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Classes/Headlines/NativeArticleScreen.h"
#include "Classes/Headlines/WatchListHeadlinesScreen.h"
#include "Classes/Market/AShareMarketScreen.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/Market/FiveMinuteGainersScreen.h"
#include "Classes/Market/GainersScreen.h"
#include "Classes/Market/GlobalMarketScreen.h"
#include "Classes/Market/HongKongMarketScreen.h"
#include "Classes/Market/IpoCalendarScreen.h"
#include "Classes/Market/MarketKeyListScreen.h"
#include "Classes/Market/MarketTabScreen.h"
#include "Classes/Market/SectorListScreen.h"
#include "Classes/Market/UsMarketScreen.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/HotStockRecord.h"
#include "Classes/Research/LegacyAnalystScreen.h"
#include "Classes/Research/LegacyHotStockScreen.h"
#include "Classes/Research/LegacyJudgmentScreen.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/ResearchTabScreen.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/IndexScreen.h"
#include "Classes/StockDetail/PdfCheck.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/StockDetail/TextReaderScreen.h"
#include "Classes/StockDetail/WatchListNewsScreen.h"
#include "Classes/Themes/EventArticleScreen.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/ThemeEditScreen.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Classes/Themes/ThemeSearchScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/StockEditScreen.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/StockSortState.h"
#include "Classes/WatchList/StockWebScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Services/PushService.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWindow>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <tuple>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define QM_MONKEY_SANITIZED 1
#endif

namespace {

using qmtest::kAppWaitMs;

constexpr int kMaxDepth = 30;
// Where a screen without a navigation bar keeps its close button.
constexpr int kTopStrip = 90;
constexpr int kDefaultEvents = 5000;
constexpr quint32 kDefaultSeed = 1;
constexpr int kRememberedEvents = 50;
constexpr int kEventTextSize = 200;
// The most backs on the way to the mine tab's login or logout button.
constexpr int kMaxWayBack = 30;
// Tries in a row to go back from a pushed screen that shows neither a back button nor a
// close button at its top: a user is stuck there.
constexpr int kMaxNoWayBack = 25;
// A finger held longer than this many events comes up.
constexpr int kMaxHeldEvents = 8;
// The frames between two finger events, as the platform stamps them.
constexpr int kFrameMs = 16;
// The most rounds of waiting for quiet after one event: each round waits for the
// network, then looks whether that started more.
constexpr int kMaxSettleRounds = 20;
// The most held answers the gateway gives in one wait for quiet, one at a time: an app
// that keeps asking (a poll) goes on in the next wait.
constexpr int kMaxReleases = 400;
// The connections Qt's network access opens at most to one host: requests beyond them
// wait inside Qt until one is free.
constexpr int kHttpChannelsPerHost = 6;
// How long (on the walk's clock) the market socket may take to come back once the faults
// are off, and the steps in which that clock moves while it does.
constexpr int kReconnectWaitMs = 30000;
constexpr int kReconnectStepMs = 100;
const QString kMobile = QStringLiteral("13800138000");
// The walk's moment: a trading day's morning session in Beijing.
const QDateTime kWalkNow(QDate(2026, 3, 10), QTime(10, 30), QTimeZone(8 * 3600));

// Pictures come from the gateway's "/img/" paths, over a network manager of their own.
bool isPicture(const QString &path)
{
    return path.startsWith(QLatin1String("/img/"));
}

// The last events, kept in plain memory so that a crash handler can print them with
// nothing but write(2).
struct EventLog {
    std::array<std::array<char, kEventTextSize>, kRememberedEvents> lines{};
    int next = 0;
    int count = 0;
    char header[2 * kEventTextSize] = {};
};

EventLog gLog;

void writeText(const char *text)
{
    const size_t length = std::strlen(text);
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(STDERR_FILENO, text + written, length - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

// Async-signal-safe: only write(2) on memory that is already there.
void printLastEvents()
{
    writeText("\n");
    writeText(gLog.header);
    writeText("\nmonkey: the last events, oldest first:\n");
    const int shown = std::min(gLog.count, kRememberedEvents);
    for (int i = 0; i < shown; ++i) {
        const int slot = (gLog.next - shown + i + kRememberedEvents) % kRememberedEvents;
        writeText("  ");
        writeText(gLog.lines[size_t(slot)].data());
        writeText("\n");
    }
}

#ifndef QM_MONKEY_SANITIZED
void onCrash(int signal)
{
    printLastEvents();
    // The handler was reset: the signal now ends the program as it would have.
    std::raise(signal);
}
#endif

// Prints the last events if the program dies while the walk runs.
class CrashReport {
public:
    CrashReport()
    {
#ifdef QM_MONKEY_SANITIZED
        // The sanitizers print their report, then call this before the program ends.
        __sanitizer_set_death_callback(printLastEvents);
#else
        struct sigaction action = {};
        action.sa_handler = onCrash;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int signal : kSignals)
            sigaction(signal, &action, &_previous[indexOf(signal)]);
#endif
    }
    ~CrashReport()
    {
#ifdef QM_MONKEY_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#else
        for (const int signal : kSignals)
            sigaction(signal, &_previous[indexOf(signal)], nullptr);
#endif
    }
    CrashReport(const CrashReport &) = delete;
    CrashReport &operator=(const CrashReport &) = delete;

private:
#ifndef QM_MONKEY_SANITIZED
    static constexpr std::array<int, 5> kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    static size_t indexOf(int signal)
    {
        return size_t(std::find(kSignals.begin(), kSignals.end(), signal) - kSignals.begin());
    }
    std::array<struct sigaction, kSignals.size()> _previous{};
#endif
};

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QUILLMERE_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

int intFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

// Runs the event loop until `condition` holds, sleeping only while nothing happens (a
// wait of QTest sleeps 10 ms between looks, which adds up over thousands of events).
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wakeUp;
    wakeUp.setProperty(qmtest::WalkClock::kMachineClock, true);
    wakeUp.setSingleShot(true);
    wakeUp.start(timeoutMs);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the calls queued on the main loop so far (and what they queue at once).
bool runQueued()
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    return waitUntil([&ran] { return ran; }, kAppWaitMs);
}

// ---------------------------------------------------------------------------------------
// The lifecycle test's screens, by what the user sees.

template <class Screen>
bool is(const ui::ViewController *screen)
{
    return screen->metaObject() == &Screen::staticMetaObject;
}

bool monitorShows(ui::ViewController *screen)
{
    // A stock screen whose monitor tab is chosen and loaded (the monitor's rows are the
    // screen's own table rows). Looking makes nothing: no monitor is made for it.
    auto *stock = qobject_cast<stockdetail::StockScreen *>(screen);
    if (!stock || !stock->tabSection() || !stock->tabSection()->hasMonitor()
        || stock->tabSection()->selectedIndex() != stockdetail::StockTabSection::Monitor)
        return false;
    auto *monitor = qobject_cast<alerts::EventMonitorScreen *>(stock->tabSection()->dynamicMonitorVC());
    return monitor && monitor->hasList(0) && stock->tableView()->numberOfRowsInSection(0) > 1;
}

int messageType(const ui::ViewController *screen)
{
    auto *list = qobject_cast<const alerts::MessageListScreen *>(screen);
    return list ? list->alertMessageType() : -1;
}

int sectorType(const ui::ViewController *screen)
{
    auto *list = qobject_cast<const market::SectorListScreen *>(screen);
    return list ? list->sectorType() : -1;
}

// Whether `screen` is a headline's influence screen showing `type`.
bool showsPower(const ui::ViewController *screen, core::baseui::HeadlinePowerType type)
{
    auto *page = qobject_cast<const themes::HeadlineInfluenceScreen *>(screen);
    return page && page->powerType == type;
}

struct ScreenCase {
    const char *name;
    std::function<bool(ui::ViewController *)> shows;
};

// The 62 cases of tests/app/ScreenLifecycleTest.cpp, each recognised on a screen that shows.
const QList<ScreenCase> &screenCases()
{
    static const QList<ScreenCase> cases = [] {
        QList<ScreenCase> c;
        const auto byClass = [&c](const char *name, const QMetaObject *meta) {
            c.append({name, [meta](ui::ViewController *s) { return s->metaObject() == meta; }});
        };
        byClass("HeadlinesTab", &headlines::HeadlinesTabScreen::staticMetaObject);
        byClass("WatchListTab", &watchlist::WatchListTabScreen::staticMetaObject);
        byClass("ResearchTab", &research::ResearchTabScreen::staticMetaObject);
        byClass("MarketTab", &market::MarketTabScreen::staticMetaObject);
        byClass("MineTab", &account::AccountTabScreen::staticMetaObject);
        byClass("TabShell", &core::shell::TabShellScreen::staticMetaObject);
        byClass("WelcomePages", &core::shell::WelcomeScreen::staticMetaObject);
        byClass("Login", &account::LoginScreen::staticMetaObject);
        byClass("MessageCenter", &alerts::MessageCentreScreen::staticMetaObject);
        using Message = core::models::AlertMessageRecord;
        c.append({"PriceMessages", [](ui::ViewController *s) { return messageType(s) == Message::kTypePrice; }});
        c.append({"StrategyMessages", [](ui::ViewController *s) { return messageType(s) == Message::kTypeStrategy; }});
        c.append({"AnnouncementMessages",
                  [](ui::ViewController *s) { return messageType(s) == Message::kTypeAnnouncement; }});
        c.append({"OtherMessages", [](ui::ViewController *s) { return messageType(s) == Message::kTypeMessage; }});
        byClass("StockScreen", &stockdetail::StockScreen::staticMetaObject);
        c.append({"EventMonitor", monitorShows});
        byClass("StockPager", &stockdetail::StockPagerScreen::staticMetaObject);
        byClass("IndexScreen", &stockdetail::IndexScreen::staticMetaObject);
        byClass("StockSearch", &watchlist::StockSearchScreen::staticMetaObject);
        byClass("ThemeSearch", &themes::ThemeSearchScreen::staticMetaObject);
        byClass("ThemeList", &themes::FollowedThemesScreen::staticMetaObject);
        byClass("ThemeScreen", &themes::ThemeScreen::staticMetaObject);
        c.append({"HeadlineInfluence", [](ui::ViewController *s) { return showsPower(s, core::baseui::HeadlinePowerType::WebWideInfluence); }});
        c.append({"HeadlineThemes", [](ui::ViewController *s) { return showsPower(s, core::baseui::HeadlinePowerType::RelatedThemes); }});
        c.append({"HeadlineStocks", [](ui::ViewController *s) { return showsPower(s, core::baseui::HeadlinePowerType::RelatedStocks); }});
        byClass("WatchListEdit", &watchlist::StockEditScreen::staticMetaObject);
        byClass("WatchListHeadlines", &headlines::WatchListHeadlinesScreen::staticMetaObject);
        byClass("WatchListNews", &stockdetail::WatchListNewsScreen::staticMetaObject);
        byClass("StockWebPage", &watchlist::StockWebScreen::staticMetaObject);
        byClass("ThemeEdit", &themes::ThemeEditScreen::staticMetaObject);
        byClass("HeadlineSearch", &headlines::HeadlineSearchScreen::staticMetaObject);
        byClass("ArticlePager", &headlines::ArticlePagerScreen::staticMetaObject);
        byClass("Article", &headlines::NativeArticleScreen::staticMetaObject);
        byClass("PdfReader", &stockdetail::DocumentReaderScreen::staticMetaObject);
        byClass("TextReader", &stockdetail::TextReaderScreen::staticMetaObject);
        byClass("WebReader", &core::baseui::BaseWebScreen::staticMetaObject);
        byClass("ThemeEventPage", &themes::EventArticleScreen::staticMetaObject);
        byClass("MarketPage", &market::AShareMarketScreen::staticMetaObject);
        byClass("HongKongPage", &market::HongKongMarketScreen::staticMetaObject);
        byClass("UsPage", &market::UsMarketScreen::staticMetaObject);
        byClass("WorldPage", &market::GlobalMarketScreen::staticMetaObject);
        byClass("Rankings", &market::GainersScreen::staticMetaObject);
        byClass("FiveMinuteRankings", &market::FiveMinuteGainersScreen::staticMetaObject);
        // By what the list shows: type 0 is the list of all industries, any other type that
        // of all concepts (the lifecycle test builds its two cases with types 1 and 2).
        c.append({"IndustrySectors", [](ui::ViewController *s) { return sectorType(s) == 0; }});
        c.append({"ConceptSectors", [](ui::ViewController *s) { return sectorType(s) > 0; }});
        byClass("BlockComponents", &market::BlockMembersScreen::staticMetaObject);
        byClass("HongKongBlock", &market::MarketKeyListScreen::staticMetaObject);
        byClass("IpoCalendar", &market::IpoCalendarScreen::staticMetaObject);
        byClass("Analysts", &research::LegacyAnalystScreen::staticMetaObject);
        byClass("AnalystDetail", &research::AnalystScreen::staticMetaObject);
        byClass("AnalystSearch", &research::ResearchSearchScreen::staticMetaObject);
        byClass("HotStocks", &research::LegacyHotStockScreen::staticMetaObject);
        byClass("HotStockReports", &research::LegacyJudgmentScreen::staticMetaObject);
        byClass("Report", &research::ReportDetailScreen::staticMetaObject);
        byClass("StockJudgment", &research::StockJudgmentScreen::staticMetaObject);
        byClass("PersonalInformation", &account::PersonalInfoScreen::staticMetaObject);
        byClass("SavedHeadlines", &account::SavedHeadlinesScreen::staticMetaObject);
        byClass("Position", &account::PositionScreen::staticMetaObject);
        byClass("Feedback", &account::FeedbackScreen::staticMetaObject);
        byClass("AlertMessageSettings", &alerts::MessageSettingsScreen::staticMetaObject);
        byClass("AlertSettings", &alerts::AlertSettingsScreen::staticMetaObject);
        byClass("StockAlert", &alerts::StockAlertScreen::staticMetaObject);
        byClass("ThemeAlert", &alerts::ThemeAlertScreen::staticMetaObject);
        return c;
    }();
    return cases;
}

// The screens that no control of the app opens: the walk opens them as a link from
// outside would, pushed on the stack on top.
struct DeepLink {
    const char *name;
    std::function<ui::ViewController *(gateway::Gateway &)> make;
};

const QList<DeepLink> &deepLinks()
{
    static const QList<DeepLink> links = [] {
        QList<DeepLink> l;
        l.append({"Analysts", [](gateway::Gateway &) { return new research::LegacyAnalystScreen(); }});
        l.append({"HotStocks", [](gateway::Gateway &) { return new research::LegacyHotStockScreen(); }});
        l.append({"PersonalInformation", [](gateway::Gateway &) { return new account::PersonalInfoScreen(); }});
        l.append({"SavedHeadlines", [](gateway::Gateway &) { return new account::SavedHeadlinesScreen(); }});
        l.append({"Position", [](gateway::Gateway &) { return new account::PositionScreen(); }});
        l.append({"AlertSettings", [](gateway::Gateway &) { return new alerts::AlertSettingsScreen(); }});
        // The message list would open it from a right bar button it never sets.
        l.append({"AlertMessageSettings", [](gateway::Gateway &) { return new alerts::MessageSettingsScreen(); }});
        l.append({"StockAlert", [](gateway::Gateway &) { return new alerts::StockAlertScreen(); }});
        l.append({"ThemeAlert", [](gateway::Gateway &) { return new alerts::ThemeAlertScreen(); }});
        l.append({"WatchListNews", [](gateway::Gateway &) { return new stockdetail::WatchListNewsScreen(); }});
        l.append({"WatchListHeadlines", [](gateway::Gateway &) { return new headlines::WatchListHeadlinesScreen(); }});
        l.append({"HeadlineSearch", [](gateway::Gateway &) { return new headlines::HeadlineSearchScreen(); }});
        l.append({"StockWebPage", [](gateway::Gateway &) {
                      auto *page = new watchlist::StockWebScreen();
                      page->setStockCode(QStringLiteral("SH600000"));
                      return page;
                  }});
        l.append({"Article", [](gateway::Gateway &g) {
                      auto *article = new headlines::NativeArticleScreen();
                      article->newsModel = headlines::HeadlineRecord::mapHeadLines(g.headlines().days().value(0)).value(0);
                      return article;
                  }});
        l.append({"WebReader", [](gateway::Gateway &g) {
                      auto *reader = new core::baseui::BaseWebScreen();
                      reader->loadRequestWithUrl(
                          gateway::documentAddress(g, gateway::DocumentKind::Page, QStringLiteral("SH600000"), 1));
                      return reader;
                  }});
        return l;
    }();
    return links;
}

// ---------------------------------------------------------------------------------------
// The walk.

// What the walk does at one event with the finger up.
enum class Move {
    PressControl,    // a finger down on a button, row, field or tab on show (untried ones first)
    PressAnywhere,   // a finger down anywhere in the window
    PressBack,       // a finger down on the bar's back or close button
    PressTab,        // a finger down on an item of the tab bar
    Type,            // text into the field being edited, sometimes with return
    BackDuringLoad,  // a tap that starts a load, then back before the answers come
    DeepLink,        // a screen no control opens, pushed on top
    Tick,            // the market moves: pushes to every live request
    ClockStep,       // the animation clock moves on by up to 3 s
    DropSocket,      // the gateway drops the market socket: the app reconnects
    AlertPush,       // an alert notification through the push channel
    Background,      // the app goes to the background (and comes back a few events later)
    Route,           // the way a user goes to a screen: a tab, then taps and scrolls, each its own events
};

// ... and with the finger down.
enum class Held {
    Release,   // the finger comes up
    MoveBy,    // the finger moves (a scroll, a swipe, a pull-down, a crosshair's walk)
    Hold,      // the finger stays still while the clock moves: a long press
    Tick,      // pushes arrive under the finger
    ClockStep, // animations move under the finger
};

template <class T>
struct Weighted {
    T what;
    int weight;
};

constexpr std::array<Weighted<Move>, 13> kMoves{{
    {Move::PressControl, 40},
    {Move::PressAnywhere, 10},
    {Move::PressBack, 18},
    {Move::PressTab, 6},
    {Move::Type, 3},
    {Move::BackDuringLoad, 2},
    {Move::DeepLink, 1},
    {Move::Tick, 6},
    {Move::ClockStep, 3},
    {Move::DropSocket, 1},
    {Move::AlertPush, 2},
    {Move::Background, 1},
    {Move::Route, 3},
}};

constexpr std::array<Weighted<Held>, 5> kHeld{{
    {Held::Release, 50},
    {Held::MoveBy, 24},
    {Held::Hold, 8},
    {Held::Tick, 10},
    {Held::ClockStep, 8},
}};

// The gateway's faults in turn, one per part of the faulty stretch.
struct Stretch {
    const char *name;
    gateway::Fault fault;
    int delayMs;
};
constexpr std::array<Stretch, 6> kFaults{{
    {"close-socket", gateway::Fault::CloseSocket, 0},
    {"silent", gateway::Fault::Silent, 0},
    {"garbage", gateway::Fault::Garbage, 0},
    {"unauthorized", gateway::Fault::Unauthorized, 0},
    {"slow", gateway::Fault::None, 150},
    {"error-replies", gateway::Fault::None, 0},
}};

class MonkeyTest : public qmtest::WholeAppTest {
protected:
    void SetUp() override
    {
        // No browser engine: its processes are not the app's, its pages load on their
        // own time, and its own library trips AddressSanitizer's new/delete size check.
        // Web views stay empty.
        ui::WebView::setEngineAllowed(false);
        // The app's timers run on the walk's clock from here on (the gateway's on the machine's).
        ASSERT_NE(qmtest::WalkClock::instance(), nullptr) << "the walk's event dispatcher is not installed";
        qmtest::WalkClock::instance()->setVirtual(true);
        // The watch list's sort throttle reads the walk's clock, and work the app hands to
        // its low-priority pool (the calendar's access, pictures' decoding) runs where it is
        // sent: what it brings back is queued at the same point of the walk each time.
        watchlist::StockSortState::setDefaultClock([] { return qmtest::WalkClock::instance()->now(); });
        foundation::Dispatch::setBackgroundOnCaller(true);
        WholeAppTest::SetUp();
        if (HasFatalFailure())
            return;
        // A dropped socket (and a refused token) is tried again after a short wait, so that
        // the walk's waits stay short.
        core::realtime::MarketDataStore::Timings timings = core::realtime::MarketDataStore::timings();
        timings.reopenDelayMs = 50;
        timings.tokenRetryInitialMs = 100;
        timings.tokenRetryMaxMs = 1000;
        timings.handshakeTimeoutMs = 3000;
        // The reachability probe's quiet time runs on the machine's clock: once the socket
        // has carried a message the host counts as active for the whole walk, so no probe
        // starts (and none drops the socket) by how long the machine took.
        timings.reachability.quietMs = std::numeric_limits<int>::max();
        core::realtime::MarketDataStore::setTimings(timings);
        // Every answer but a picture's waits at the gateway until the walk lets it go, one
        // at a time in the order of the requests' texts (settleOutside()).
        gateway().setHttpHold([](const gateway::Request &request) { return !isPicture(request.path); });
        // One instant for the app and the gateway, whatever the day and hour of the run:
        // the market's data, the headlines' times and every "today" follow it.
        gateway().setNow(kWalkNow);
        foundation::Clock::setNow(kWalkNow);
        core::realtime::MarketDataStore::resetShareManager();
        ASSERT_TRUE(reconnect());
        // Transitions and every other motion of the UI layer run on the walk's clock.
        ui::Animation::setInstant(false);
        ui::Animation::setManualClock(true);
    }

    void TearDown() override
    {
        qmtest::WalkClock::instance()->setOutsideHeld(false);
        gateway().setHttpHold({});
        foundation::Clock::setNow(std::nullopt);
        foundation::Dispatch::setBackgroundOnCaller(false);
        watchlist::StockSortState::setDefaultClock({});
        if (_fingerDown)
            QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, _finger.toPoint(), kFrameMs);
        gateway().setFault(gateway::Fault::None);
        gateway().setDelay(0);
        gateway().setErrorQid(QString());
        ui::Animation::setManualClock(false);
        ui::Animation::finishAll();
        ui::Animation::setInstant(true);
        if (ui::Application::sharedApplication().applicationState() != ui::Application::State::Active)
            ui::Application::sharedApplication().setState(ui::Application::State::Active);
        qmtest::WalkClock::instance()->setVirtual(false);
        WholeAppTest::TearDown();
        ui::WebView::setEngineAllowed(true);
    }

    void walk(quint32 seed, int events);

private:
    void remember(const QString &text)
    {
        std::array<char, kEventTextSize> &line = gLog.lines[size_t(gLog.next)];
        std::snprintf(line.data(), line.size(), "%s", text.toUtf8().constData());
        gLog.next = (gLog.next + 1) % kRememberedEvents;
        ++gLog.count;
    }
    void forgetLast()
    {
        gLog.next = (gLog.next - 1 + kRememberedEvents) % kRememberedEvents;
        --gLog.count;
    }
    // One line of the log: the event, and the screen it landed on.
    void log(const QString &event)
    {
        const QString line = QStringLiteral("#%1 %2 -> %3 [%4]").arg(_event).arg(event, screenName()).arg(controlsOnShow().size());
        remember(line);
        if (_logFile.isOpen()) {
            _logFile.write(line.toUtf8());
            _logFile.write("\n");
            _logFile.flush();
        }
    }

    int randomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    QPointF randomPoint()
    {
        const QSize size = window()->size();
        return {qreal(randomInt(1, size.width() - 2)), qreal(randomInt(1, size.height() - 2))};
    }
    template <class T, size_t N>
    T pick(const std::array<Weighted<T>, N> &table)
    {
        int total = 0;
        for (const auto &w : table)
            total += w.weight;
        int at = randomInt(0, total - 1);
        for (const auto &w : table) {
            if (at < w.weight)
                return w.what;
            at -= w.weight;
        }
        return table.front().what;
    }

    // The finger, through the window as the platform delivers it.
    void press(const QPointF &point);
    void moveFinger(const QPointF &to, int steps);
    void release();

    QString perform(Move move);
    QString performHeld(Held held);
    QString pressControl();
    QString pressBack();
    QString typeText();
    QString deepLink();
    QString backDuringLoad();
    // One of routes(), the screens not reached yet first.
    QString followRoute();
    // Back to the tabs as a user goes (back, close, an alert's button), then tab `index`.
    bool toTab(int index, const QString &why);
    // A press and a release at `point`, as events of their own.
    bool tapAt(const QPointF &point, const QString &what);
    // A finger's drag up from `point` by `by` points: press, move, release.
    bool dragUp(const QPointF &point, int by, const QString &what);

    // Where the routes tap: nothing when it is not on show.
    std::optional<QPointF> textOnShow(const QString &text) const;
    std::optional<QPointF> barButton(bool right) const;
    std::optional<QPointF> firstControlOf(const char *className) const;
    std::optional<QPointF> moreOfSection(const QString &title) const;
    std::optional<QPointF> anyMoreButton() const;
    std::optional<QPointF> buttonWithLabel(const QString &part) const;
    std::optional<QPointF> influenceButton() const;

    struct RouteStep {
        QString what;
        std::function<std::optional<QPointF>()> find;
        int scroll = 0;  // a drag up (down when negative) by this much from there in place of a tap
    };
    struct Route {
        const char *target;  // the lifecycle case it leads to
        int tab;
        bool login;          // only while logged in
        QList<RouteStep> steps;
    };
    [[nodiscard]] QList<Route> routes();
    QMap<QString, int> _routesTaken;
    // Logs in through the login screen, each step an event of its own; the gateway's
    // token when the screen cannot be reached.
    void logIn();
    void logOut();
    // A press and a release on `widget`, as events of their own.
    bool tapAsEvents(QWidget *widget, const QString &what);

    // Waits until the app and the gateway are quiet; false (with a failure) if they never are.
    bool settle();
    // Whether the marker frame can be answered: the socket is open and the gateway answers.
    [[nodiscard]] bool socketAnswers();
    bool marketRoundTrip();
    bool settleOutside();
    // Runs what is posted (deferred deletions too) without reading any socket.
    static void drainPosted();
    [[nodiscard]] QList<QAbstractSocket *> socketsToWatch();
    // Nothing is on its way between the app and the gateway (`busy` says what is).
    [[nodiscard]] bool outsideQuiet(QString *busy = nullptr);
    // Until the market socket is open: the client's waits (a reopen, a token's retry) pass
    // on the walk's clock, a step at a time, each once the network is quiet.
    bool reconnect();
    [[nodiscard]] bool networkQuiet();
    // Every request the app has sent over HTTP is held at the gateway, and the app's queue
    // sends no more before one is answered (`busy` says what is on its way).
    [[nodiscard]] bool httpHeld(QString *busy = nullptr);
    // Answers the held request whose text comes first; false if none is held.
    bool releaseFirstHeld();
    // After every event: the clock moves by a seeded amount, the app settles, and the
    // event goes in the log with the screen it landed on.
    void afterEvent(const QString &done);
    void stepClock(qreal seconds);
    // The gateway ticks a seeded 1 to `most` times; returns how often.
    int tickGateway(int most);
    // The clock moves a seeded number of milliseconds in [least, most]; returns it.
    int stepClockBetween(int least, int most);
    void setStretch(int part);
    void faultsOff();

    // Every navigation stack in the window: the tabs' and those presented.
    QList<ui::NavigationController *> stacks() const;
    ui::NavigationController *topStack() const;
    [[nodiscard]] int depth() const;
    // The screen the user sees, by class.
    [[nodiscard]] QString screenName() const;
    // Every screen on show: the visible ones of the window's tree of screens.
    QList<ui::ViewController *> screensOnShow() const;
    void noteReached();
    // What the window shows: its stacks, what is presented, and what lies under a few points.
    [[nodiscard]] QString describeWindow() const;
    // Where a finger lands on `widget` (the middle of its part in the window), when
    // nothing else lies over that point.
    std::optional<QPointF> reachablePoint(QWidget *widget) const;
    QList<QWidget *> controlsOnShow() const;
    // A layer over the whole window that is no screen's view (a popup's dimming layer).
    [[nodiscard]] QWidget *overlayOnShow() const;
    // `widgets` from the top left to the bottom right of the window.
    [[nodiscard]] QList<QWidget *> byPlace(QList<QWidget *> widgets) const;
    [[nodiscard]] bool loggedIn() const { return !core::storage::SettingsStore::getLoginToken().isEmpty(); }

    std::mt19937 _random;
    QFile _logFile;
    int _event = 0;
    bool _fingerDown = false;
    QPointF _finger;
    int _heldEvents = 0;
    bool _longPressed = false;
    int _backgroundFor = 0;  // events left in the background
    bool _faulty = false;
    qreal _clockSeconds = 0;
    QMap<QString, int> _reachedClasses;
    QMap<QString, int> _reachedCases;
    QHash<QString, int> _tries;  // presses per control, by screen, class, title and place
    QMap<QString, int> _deepLinksOpened;
    int _loggedInEvents = 0;
    int _logins = 0;
    int _tokenLogins = 0;
    int _logouts = 0;
    bool _failed = false;
    int _noWayBack = 0;  // tries in a row to go back from a pushed screen that offers no way
    QList<QPointer<ui::ViewController>> _linked;  // screens opened as links from outside

    // QUILLMERE_MONKEY_TRACE: what reaches the app, when, and what it shows after each event.
    void startTrace(const QString &path);
    void trace(const QString &line);
    void traceSockets();
    void traceWindow();
    QFile _traceFile;
    QString _phase;
    QSet<QObject *> _tracedSockets;
};

// ---------------------------------------------------------------------------------------

void MonkeyTest::press(const QPointF &point)
{
    _finger = point;
    _fingerDown = true;
    _heldEvents = 0;
    _longPressed = false;
    QTest::mousePress(window()->windowHandle(), Qt::LeftButton, {}, point.toPoint(), kFrameMs);
}

void MonkeyTest::moveFinger(const QPointF &to, int steps)
{
    const QPointF from = _finger;
    for (int i = 1; i <= steps; ++i) {
        _finger = from + (to - from) * i / steps;
        QTest::mouseMove(window()->windowHandle(), _finger.toPoint(), kFrameMs);
    }
}

void MonkeyTest::release()
{
    _fingerDown = false;
    QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, _finger.toPoint(), kFrameMs);
}

QList<ui::NavigationController *> MonkeyTest::stacks() const
{
    QList<ui::NavigationController *> found;
    if (!window())
        return found;
    if (auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController())) {
        for (ui::ViewController *tab : tabs->viewControllers()) {
            if (auto *stack = qobject_cast<ui::NavigationController *>(tab))
                found.append(stack);
        }
    }
    for (ui::ViewController *presented : window()->presentedViewControllers()) {
        if (auto *stack = qobject_cast<ui::NavigationController *>(presented))
            found.append(stack);
    }
    return found;
}

ui::NavigationController *MonkeyTest::topStack() const
{
    ui::NavigationController *stack = nullptr;
    for (ui::ViewController *screen : window()->presentedViewControllers()) {
        if (auto *s = qobject_cast<ui::NavigationController *>(screen))
            stack = s;
    }
    if (!stack && window()->presentedViewControllers().isEmpty()) {
        if (auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController()))
            stack = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    }
    return stack;
}

int MonkeyTest::depth() const
{
    int deepest = 0;
    for (ui::NavigationController *stack : stacks())
        deepest = std::max(deepest, int(stack->viewControllers().size()));
    return deepest + int(window() ? window()->presentedViewControllers().size() : 0);
}

QString MonkeyTest::screenName() const
{
    ui::ViewController *screen = visibleScreen();
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QStringLiteral("(none)");
}

QList<ui::ViewController *> MonkeyTest::screensOnShow() const
{
    QList<ui::ViewController *> shown;
    std::function<void(ui::ViewController *)> visit = [&](ui::ViewController *screen) {
        if (!screen || shown.contains(screen) || !screen->isViewLoaded() || !screen->view()->isVisible())
            return;
        shown.append(screen);
        for (ui::ViewController *child : screen->childViewControllers())
            visit(child);
        visit(screen->presentedViewController());
    };
    visit(window()->rootViewController());
    for (ui::ViewController *presented : window()->presentedViewControllers())
        visit(presented);
    return shown;
}

void MonkeyTest::noteReached()
{
    ++_reachedClasses[screenName()];
    for (ui::ViewController *screen : screensOnShow()) {
        for (const ScreenCase &c : screenCases()) {
            if (c.shows(screen))
                ++_reachedCases[QString::fromLatin1(c.name)];
        }
    }
}

QString MonkeyTest::describeWindow() const
{
    QStringList lines;
    for (ui::NavigationController *stack : stacks()) {
        QStringList screens;
        for (ui::ViewController *screen : stack->viewControllers())
            screens.append(QString::fromLatin1(screen->metaObject()->className()));
        lines.append(QStringLiteral("stack%1: %2").arg(stack->isNavigationBarHidden() ? " (bar hidden)" : "",
                                                          screens.join(QStringLiteral(" > "))));
    }
    for (ui::ViewController *presented : window()->presentedViewControllers())
        lines.append(QStringLiteral("presented: %1").arg(QString::fromLatin1(presented->metaObject()->className())));
    lines.append(QStringLiteral("animations running: %1, transitions held: %2")
                     .arg(ui::Animation::runningCount())
                     .arg(ui::Animation::heldTransitionCount()));
    for (const QPoint point : {QPoint(40, 41), QPoint(187, 333), QPoint(187, 640)}) {
        QStringList chain;
        for (QWidget *w = window()->childAt(point); w && w != window(); w = w->parentWidget())
            chain.append(QStringLiteral("%1 %2,%3 %4x%5")
                             .arg(QString::fromLatin1(w->metaObject()->className()))
                             .arg(w->x())
                             .arg(w->y())
                             .arg(w->width())
                             .arg(w->height()));
        lines.append(QStringLiteral("under %1,%2: %3").arg(point.x()).arg(point.y()).arg(chain.join(QStringLiteral(" < "))));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QPointF> MonkeyTest::reachablePoint(QWidget *widget) const
{
    if (!widget || !widget->isVisible())
        return std::nullopt;
    const QRect shown = QRect(widget->mapTo(window(), QPoint()), widget->size()) & window()->rect();
    if (shown.width() <= 2 || shown.height() <= 2)
        return std::nullopt;
    const QPoint middle = shown.center();
    // What a finger there would touch: the widget or something inside it.
    QWidget *top = window()->childAt(middle);
    if (top != widget && !(top && widget->isAncestorOf(top)))
        return std::nullopt;
    return QPointF(middle);
}

QList<QWidget *> MonkeyTest::controlsOnShow() const
{
    QList<QWidget *> controls;
    for (QWidget *widget : window()->findChildren<QWidget *>()) {
        if (!(qobject_cast<ui::Button *>(widget) || qobject_cast<ui::TableViewCell *>(widget)
              || qobject_cast<ui::CollectionViewCell *>(widget) || qobject_cast<ui::TextField *>(widget)
              || widget->inherits("component::SegmentButton")))
            continue;
        if (reachablePoint(widget))
            controls.append(widget);
    }
    return byPlace(controls);
}

QWidget *MonkeyTest::overlayOnShow() const
{
    QWidget *top = window()->childAt(window()->rect().center());
    while (top && top->parentWidget() && top->parentWidget() != window())
        top = top->parentWidget();
    if (!top || top->parentWidget() != window())
        return nullptr;
    // The screens' own views are not layers over them.
    if (window()->rootViewController() && window()->rootViewController()->view() == top)
        return nullptr;
    for (ui::ViewController *presented : window()->presentedViewControllers()) {
        if (presented->isViewLoaded() && presented->view() == top)
            return nullptr;
    }
    return top->geometry().contains(window()->rect()) ? top : nullptr;
}

QList<QWidget *> MonkeyTest::byPlace(QList<QWidget *> widgets) const
{
    // The order of a widget's children follows the history of its reused cells: where they
    // lie on the window is what the user sees, and what the walk picks from.
    const auto place = [this](QWidget *w) {
        const QPoint at = w->mapTo(window(), QPoint());
        return std::make_tuple(at.y(), at.x(), w->height(), w->width(),
                               QByteArray(w->metaObject()->className()));
    };
    std::stable_sort(widgets.begin(), widgets.end(), [&](QWidget *a, QWidget *b) { return place(a) < place(b); });
    return widgets;
}

QString MonkeyTest::pressControl()
{
    const QList<QWidget *> controls = controlsOnShow();
    if (controls.isEmpty()) {
        press(randomPoint());
        return QStringLiteral("press (no control) at %1,%2").arg(_finger.x()).arg(_finger.y());
    }
    // Untried controls first: a control pressed n times weighs 16 / 2^n (at least 1).
    const QString screen = screenName();
    QList<QString> keys;
    QList<int> weights;
    int total = 0;
    for (QWidget *control : controls) {
        QString title;
        if (auto *button = qobject_cast<ui::Button *>(control))
            title = button->title(ui::Button::State::Normal);
        const QPointF at = *reachablePoint(control);
        const QString key = QStringLiteral("%1|%2|%3|%4,%5")
                                .arg(screen, QString::fromLatin1(control->metaObject()->className()), title)
                                .arg(int(at.x()) / 40)
                                .arg(int(at.y()) / 40);
        const int weight = std::max(1, 16 >> std::min(4, _tries.value(key)));
        keys.append(key);
        weights.append(weight);
        total += weight;
    }
    int chosen = randomInt(0, total - 1);
    qsizetype index = 0;
    while (chosen >= weights.at(index)) {
        chosen -= weights.at(index);
        ++index;
    }
    QWidget *control = controls.at(index);
    ++_tries[keys.at(index)];
    press(*reachablePoint(control));
    QString title;
    if (auto *button = qobject_cast<ui::Button *>(control))
        title = button->title(ui::Button::State::Normal);
    return QStringLiteral("press %1 \"%2\" at %3,%4")
        .arg(QString::fromLatin1(control->metaObject()->className()), title)
        .arg(_finger.x())
        .arg(_finger.y());
}

QString MonkeyTest::pressBack()
{
    // An alert on show is left by one of its buttons.
    const QList<ui::AlertController *> alerts = ui::AlertController::visibleAlerts();
    if (!alerts.isEmpty()) {
        QList<QWidget *> buttons;
        for (ui::Button *button : alerts.last()->view()->findChildren<ui::Button *>()) {
            if (reachablePoint(button))
                buttons.append(button);
        }
        if (buttons.isEmpty())
            return QStringLiteral("back: an alert without a button on show");
        auto *button = static_cast<ui::Button *>(byPlace(buttons).at(randomInt(0, int(buttons.size()) - 1)));
        press(*reachablePoint(button));
        return QStringLiteral("press \"%1\" on the alert").arg(button->title(ui::Button::State::Normal));
    }
    // A layer over the whole window (a popup, a hint): one of its buttons, or the layer
    // itself beside its card.
    if (QWidget *layer = overlayOnShow()) {
        QList<QWidget *> buttons;
        for (ui::Button *button : layer->findChildren<ui::Button *>()) {
            if (reachablePoint(button))
                buttons.append(button);
        }
        const QString name = QString::fromLatin1(layer->metaObject()->className());
        if (!buttons.isEmpty()) {
            auto *button = static_cast<ui::Button *>(byPlace(buttons).at(randomInt(0, int(buttons.size()) - 1)));
            press(*reachablePoint(button));
            return QStringLiteral("press \"%1\" on the %2").arg(button->title(ui::Button::State::Normal), name);
        }
        press(QPointF(5, 5));
        return QStringLiteral("press the %1 beside its card").arg(name);
    }
    ui::NavigationController *stack = topStack();
    if (!stack || !stack->topViewController())
        return QStringLiteral("back: no stack");
    const bool presentedStack = window()->presentedViewControllers().contains(stack);
    if (stack->viewControllers().size() < 2 && !presentedStack)
        return QStringLiteral("back: at the root, nothing");
    // A screen opened as a link from outside that made itself no back button (a legacy list
    // meant as a tab's root): the system's back leaves it.
    ui::ViewController *shown = stack->topViewController();
    QWidget *barBack = stack->navigationBar() ? stack->navigationBar()->backButton() : nullptr;
    if (_linked.contains(QPointer<ui::ViewController>(shown)) && !(barBack && reachablePoint(barBack))) {
        const QString from = QString::fromLatin1(shown->metaObject()->className());
        stack->popViewControllerAnimated(true);
        _noWayBack = 0;
        return QStringLiteral("the system's back on %1, opened as a link").arg(from);
    }
    ui::BarButtonItem *left = stack->topViewController()->navigationItem()->leftBarButtonItem();
    QWidget *button = left && left->customView() && left->customView()->isVisible() ? left->customView()
                                                                                    : stack->navigationBar()->backButton();
    if (stack->isNavigationBarHidden()) {
        // A screen that hides the bar has its own way out at the top (a close button).
        QList<QWidget *> top;
        for (ui::Button *candidate : stack->topViewController()->view()->findChildren<ui::Button *>()) {
            const QRect at(candidate->mapTo(window(), QPoint()), candidate->size());
            if (at.bottom() < kTopStrip && reachablePoint(candidate))
                top.append(candidate);
        }
        button = top.isEmpty() ? nullptr : byPlace(top).at(randomInt(0, int(top.size()) - 1));
    }
    const std::optional<QPointF> at = reachablePoint(button);
    if (!at) {
        ++_noWayBack;
        return QStringLiteral("back: no button on show");
    }
    _noWayBack = 0;
    const QString from = QString::fromLatin1(stack->topViewController()->metaObject()->className());
    press(*at);
    return QStringLiteral("press back on %1 at %2,%3").arg(from).arg(at->x()).arg(at->y());
}

QString MonkeyTest::typeText()
{
    ui::TextField *field = nullptr;
    for (ui::TextField *candidate : window()->findChildren<ui::TextField *>()) {
        if (candidate->isVisible() && candidate->isFirstResponder())
            field = candidate;
    }
    if (!field)
        return QStringLiteral("type: no field is being edited");
    static const std::array<const char *, 6> kTexts{"600", "0000", "zg", "芯片", "张", "银行"};
    const QString text = QString::fromUtf8(kTexts[size_t(randomInt(0, int(kTexts.size()) - 1))]);
    field->insertText(text);
    const bool enter = randomInt(0, 2) == 0;
    if (enter)
        field->pressReturn();
    return QStringLiteral("type \"%1\"%2").arg(text, enter ? QStringLiteral(" and return") : QString());
}

QString MonkeyTest::deepLink()
{
    ui::NavigationController *stack = topStack();
    if (!stack)
        return QStringLiteral("deep link: no stack");
    // The screens not opened yet first.
    QList<int> weights;
    int total = 0;
    for (const DeepLink &link : deepLinks()) {
        const int weight = _reachedCases.contains(QString::fromLatin1(link.name)) ? 1 : 8;
        weights.append(weight);
        total += weight;
    }
    int chosen = randomInt(0, total - 1);
    qsizetype index = 0;
    while (chosen >= weights.at(index)) {
        chosen -= weights.at(index);
        ++index;
    }
    const DeepLink &link = deepLinks().at(index);
    ++_deepLinksOpened[QString::fromLatin1(link.name)];
    ui::ViewController *screen = link.make(gateway());
    _linked.append(screen);
    stack->pushViewController(screen, true);
    return QStringLiteral("deep link to %1").arg(QString::fromLatin1(link.name));
}

QString MonkeyTest::backDuringLoad()
{
    // The world outside waits until the walk settles: whatever the tap starts is still
    // loading when back comes.
    const QList<QWidget *> controls = controlsOnShow();
    if (controls.isEmpty())
        return QStringLiteral("back during a load: no control");
    QWidget *control = controls.at(randomInt(0, int(controls.size()) - 1));
    const QPointF at = *reachablePoint(control);
    const QString name = QString::fromLatin1(control->metaObject()->className());
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, at.toPoint(), kFrameMs);
    drainPosted();
    stepClock(0.1);
    QString back = pressBack();
    if (_fingerDown)
        release();
    return QStringLiteral("tap %1 at %2,%3, then %4 during the load").arg(name).arg(at.x()).arg(at.y()).arg(back);
}

QString MonkeyTest::perform(Move move)
{
    switch (move) {
    case Move::PressControl:
        return pressControl();
    case Move::PressAnywhere:
        press(randomPoint());
        return QStringLiteral("press at %1,%2").arg(_finger.x()).arg(_finger.y());
    case Move::PressBack:
        return pressBack();
    case Move::PressTab: {
        auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController());
        if (!tabs)
            return QStringLiteral("tab: no tabs");
        const int index = randomInt(0, core::shell::TabShellScreen::kTabCount - 1);
        ui::TabBar *bar = tabs->tabBar();
        // A pushed screen hides the tab bar: the user goes back towards it.
        if (!reachablePoint(bar))
            return pressBack();
        press(inWindow(bar, bar->itemRect(index).center()));
        return QStringLiteral("press tab %1").arg(index);
    }
    case Move::Type:
        return typeText();
    case Move::BackDuringLoad:
        return backDuringLoad();
    case Move::DeepLink:
        return deepLink();
    case Move::Tick:
        return QStringLiteral("tick x%1").arg(tickGateway(3));
    case Move::ClockStep:
        return QStringLiteral("clock +%1 ms").arg(stepClockBetween(100, 3000));
    case Move::DropSocket:
        if (_faulty)
            return QStringLiteral("drop the market socket: not during the faults");
        gateway().dropMarketSockets();
        return QStringLiteral("drop the market socket");
    case Move::AlertPush: {
        static const std::array<qint64, 4> kTypes{11, 21, 31, 41};
        const qint64 type = kTypes[size_t(randomInt(0, 3))];
        const int got = gateway().alerts().pushAlert(type, 1, QStringLiteral("SH600000"), QStringLiteral("10.00"),
                                                     1500000000);
        return QStringLiteral("alert push of type %1 (%2 clients)").arg(type).arg(got);
    }
    case Move::Route:
        return followRoute();
    case Move::Background:
        _backgroundFor = randomInt(1, 4);
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        ui::Application::sharedApplication().setState(ui::Application::State::Background);
        return QStringLiteral("to the background for %1 events").arg(_backgroundFor);
    }
    return QStringLiteral("?");
}

QString MonkeyTest::performHeld(Held held)
{
    ++_heldEvents;
    if (_heldEvents > kMaxHeldEvents)
        held = Held::Release;
    switch (held) {
    case Held::Release:
        release();
        return QStringLiteral("release at %1,%2").arg(_finger.x()).arg(_finger.y());
    case Held::MoveBy: {
        const QSize size = window()->size();
        // Mostly along one axis, as fingers scroll, swipe and pull.
        QPointF by;
        switch (randomInt(0, 4)) {
        case 0: by = QPointF(0, randomInt(150, 400)); break;        // down: a pull or a scroll back
        case 1: by = QPointF(0, -randomInt(100, 400)); break;       // up: a scroll
        case 2: by = QPointF(-randomInt(80, 300), randomInt(-10, 10)); break; // left: a swipe
        case 3: by = QPointF(randomInt(80, 300), randomInt(-10, 10)); break;  // right
        default: by = QPointF(randomInt(-40, 40), randomInt(-10, 10)); break; // small: a crosshair's walk
        }
        const QPointF to(std::clamp<qreal>(_finger.x() + by.x(), 1, size.width() - 2),
                         std::clamp<qreal>(_finger.y() + by.y(), 1, size.height() - 2));
        const int steps = randomInt(2, 8);
        moveFinger(to, steps);
        return QStringLiteral("move to %1,%2 in %3 steps").arg(to.x()).arg(to.y()).arg(steps);
    }
    case Held::Hold: {
        const int ms = randomInt(600, 1500);
        stepClock(ms / 1000.0);
        _longPressed = true;
        return QStringLiteral("hold %1 ms").arg(ms);
    }
    case Held::Tick:
        return QStringLiteral("tick x%1 under the finger").arg(tickGateway(2));
    case Held::ClockStep:
        return QStringLiteral("clock +%1 ms under the finger").arg(stepClockBetween(10, 300));
    }
    return QStringLiteral("?");
}

bool MonkeyTest::tapAsEvents(QWidget *widget, const QString &what)
{
    const std::optional<QPointF> at = reachablePoint(widget);
    if (!at)
        return false;
    press(*at);
    afterEvent(QStringLiteral("press %1 at %2,%3").arg(what).arg(at->x()).arg(at->y()));
    if (_failed)
        return false;
    release();
    afterEvent(QStringLiteral("release %1").arg(what));
    return !_failed;
}

bool MonkeyTest::toTab(int index, const QString &why)
{
    int unmoved = 0;  // backs in a row that brought the stack no lower
    int lowest = depth();
    for (int tries = 0; tries < kMaxWayBack && !_failed; ++tries) {
        if (!window()->presentedViewControllers().isEmpty() || !ui::AlertController::visibleAlerts().isEmpty()
            || (topStack() && topStack()->viewControllers().size() > 1)) {
            if (unmoved >= 4 && topStack() && topStack()->viewControllers().size() > 1) {
                // A screen opened as a link whose left button is no back (the legacy lists):
                // the system's back takes it away.
                topStack()->popViewControllerAnimated(true);
                afterEvent(QStringLiteral("%1: the system's back").arg(why));
                unmoved = 0;
                continue;
            }
            const QString back = pressBack();
            if (_fingerDown)
                release();
            afterEvent(QStringLiteral("%1: %2").arg(why, back));
            if (depth() < lowest) {
                lowest = depth();
                unmoved = 0;
            } else {
                ++unmoved;
            }
            continue;
        }
        auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController());
        if (!tabs)
            return false;
        if (tabs->selectedIndex() == index)
            return true;
        ui::TabBar *bar = tabs->tabBar();
        press(inWindow(bar, bar->itemRect(index).center()));
        release();
        afterEvent(QStringLiteral("%1: tap tab %2").arg(why).arg(index));
    }
    return false;
}

bool MonkeyTest::tapAt(const QPointF &point, const QString &what)
{
    press(point);
    afterEvent(QStringLiteral("press %1 at %2,%3").arg(what).arg(point.x()).arg(point.y()));
    if (_failed)
        return false;
    release();
    afterEvent(QStringLiteral("release %1").arg(what));
    return !_failed;
}

bool MonkeyTest::dragUp(const QPointF &point, int by, const QString &what)
{
    press(point);
    afterEvent(QStringLiteral("press %1 at %2,%3").arg(what).arg(point.x()).arg(point.y()));
    if (_failed)
        return false;
    moveFinger(QPointF(point.x(), std::clamp<qreal>(point.y() - by, 1, window()->height() - 2)), 6);
    afterEvent(QStringLiteral("move %1 by %2").arg(what).arg(-by));
    if (_failed)
        return false;
    release();
    afterEvent(QStringLiteral("release %1").arg(what));
    return !_failed;
}

std::optional<QPointF> MonkeyTest::textOnShow(const QString &text) const
{
    for (QWidget *control : controlsOnShow()) {
        if (auto *button = qobject_cast<ui::Button *>(control); button && button->title(ui::Button::State::Normal) == text)
            return reachablePoint(control);
        if (auto *segment = qobject_cast<component::SegmentButton *>(control); segment && segment->getTitle() == text)
            return reachablePoint(control);
    }
    for (ui::SegmentedControl *control : window()->findChildren<ui::SegmentedControl *>()) {
        if (!control->isVisible())
            continue;
        for (int i = 0; i < control->numberOfSegments(); ++i) {
            if (control->titleForSegment(i) != text)
                continue;
            const QPoint at = control->mapTo(window(), control->segmentRect(i).center().toPoint());
            QWidget *top = window()->childAt(at);
            if (top == control || (top && control->isAncestorOf(top)))
                return QPointF(at);
        }
    }
    return std::nullopt;
}

std::optional<QPointF> MonkeyTest::barButton(bool right) const
{
    ui::NavigationController *stack = topStack();
    ui::ViewController *top = stack ? stack->topViewController() : nullptr;
    if (!top)
        return std::nullopt;
    ui::BarButtonItem *item = right ? top->navigationItem()->rightBarButtonItem() : top->navigationItem()->leftBarButtonItem();
    return item ? reachablePoint(item->customView()) : std::nullopt;
}

std::optional<QPointF> MonkeyTest::firstControlOf(const char *className) const
{
    for (QWidget *control : controlsOnShow()) {
        if (control->inherits(className))
            return reachablePoint(control);
    }
    return std::nullopt;
}

std::optional<QPointF> MonkeyTest::moreOfSection(const QString &title) const
{
    // A section's header: its title, and the "more" button beside it.
    for (ui::Label *label : window()->findChildren<ui::Label *>()) {
        if (!label->isVisible() || label->text() != title || !label->parentWidget())
            continue;
        for (ui::Button *button : label->parentWidget()->findChildren<ui::Button *>(Qt::FindDirectChildrenOnly)) {
            if (const std::optional<QPointF> at = reachablePoint(button))
                return at;
        }
    }
    return std::nullopt;
}

std::optional<QPointF> MonkeyTest::buttonWithLabel(const QString &part) const
{
    for (QWidget *control : controlsOnShow()) {
        if (!qobject_cast<ui::Button *>(control))
            continue;
        for (ui::Label *label : control->findChildren<ui::Label *>()) {
            if (label->text().contains(part))
                return reachablePoint(control);
        }
    }
    return std::nullopt;
}

std::optional<QPointF> MonkeyTest::anyMoreButton() const
{
    // The "more" buttons of list headers: untitled, at the right end of a header row.
    const int width = window()->width();
    for (QWidget *control : controlsOnShow()) {
        auto *button = qobject_cast<ui::Button *>(control);
        if (!button || !button->title(ui::Button::State::Normal).isEmpty() || !button->parentWidget())
            continue;
        const QRect at(button->mapTo(window(), QPoint()), button->size());
        if (at.right() > width - 20 && at.left() > width - 80 && at.top() > kTopStrip
            && !button->parentWidget()->findChildren<ui::Label *>(Qt::FindDirectChildrenOnly).isEmpty())
            return reachablePoint(button);
    }
    return std::nullopt;
}

std::optional<QPointF> MonkeyTest::influenceButton() const
{
    QList<QWidget *> buttons;
    for (headlines::HeadlineCardView *card : window()->findChildren<headlines::HeadlineCardView *>()) {
        if (card->influenceButton() && reachablePoint(card->influenceButton()))
            buttons.append(card->influenceButton());
    }
    return buttons.isEmpty() ? std::nullopt : reachablePoint(byPlace(buttons).constFirst());
}

QList<MonkeyTest::Route> MonkeyTest::routes()
{
    const auto text = [this](const QString &t) { return RouteStep{t, [this, t] { return textOnShow(t); }}; };
    const auto bar = [this](bool right) {
        return RouteStep{right ? QStringLiteral("the right bar button") : QStringLiteral("the left bar button"),
                         [this, right] { return barButton(right); }};
    };
    const auto first = [this](const char *className) {
        return RouteStep{QString::fromLatin1(className), [this, className] { return firstControlOf(className); }};
    };
    const auto more = [this](const QString &t) {
        return RouteStep{QStringLiteral("more of %1").arg(t), [this, t] { return moreOfSection(t); }};
    };
    // A scroll: the finger goes down in the middle of the list, below the bars.
    const RouteStep scroll{QStringLiteral("a scroll"), [] { return std::optional<QPointF>(QPointF(187, 520)); }, 320};
    const RouteStep toTop{QStringLiteral("a scroll to the top"), [] { return std::optional<QPointF>(QPointF(187, 200)); },
                          -300};
    const RouteStep anyMore{QStringLiteral("a header's more"), [this] { return anyMoreButton(); }};
    const RouteStep influence{QStringLiteral("a headline's influence"), [this] { return influenceButton(); }};
    constexpr int kHeadlines = 0;
    constexpr int kWatchList = 1;
    constexpr int kResearch = 2;
    constexpr int kMarket = 3;
    constexpr int kMine = 4;
    return {
        {"HongKongPage", kMarket, false, {text(QStringLiteral("港股"))}},
        {"UsPage", kMarket, false, {text(QStringLiteral("美股"))}},
        {"WorldPage", kMarket, false, {text(QStringLiteral("环球"))}},
        {"HongKongBlock", kMarket, false, {text(QStringLiteral("港股")), anyMore}},
        {"ConceptSectors", kMarket, false, {text(QStringLiteral("沪深")), toTop, more(QStringLiteral("概念涨跌"))}},
        {"IndustrySectors", kMarket, false, {text(QStringLiteral("沪深")), toTop, more(QStringLiteral("行业涨跌"))}},
        {"Rankings", kMarket, false, {text(QStringLiteral("沪深")), scroll, more(QStringLiteral("涨跌幅"))}},
        {"FiveMinuteRankings", kMarket, false,
         {text(QStringLiteral("沪深")), scroll, scroll, more(QStringLiteral("5分钟涨幅榜"))}},
        {"IpoCalendar", kMarket, false,
         {text(QStringLiteral("沪深")), toTop,
          RouteStep{QStringLiteral("the new stocks' button"), [this] { return buttonWithLabel(QStringLiteral("新股")); }}}},
        {"MessageCenter", kMarket, false, {bar(false)}},
        {"PriceMessages", kHeadlines, true, {bar(false), first("alerts::MessageCategoryCell")}},
        {"HeadlineInfluence", kHeadlines, true, {influence}},
        {"AnalystSearch", kResearch, true, {bar(false)}},
        {"StockJudgment", kResearch, true, {text(QStringLiteral("热股榜")), first("ui::TableViewCell")}},
        {"AnalystDetail", kResearch, true, {text(QStringLiteral("研究员")), first("ui::TableViewCell")}},
        {"ThemeSearch", kWatchList, false, {text(QStringLiteral("题材")), bar(true)}},
        {"StockSearch", kWatchList, false, {text(QStringLiteral("股票")), bar(true)}},
        // A stock of the rankings, then its tabs below the charts.
        {"EventMonitor", kMarket, false,
         {text(QStringLiteral("沪深")), scroll, more(QStringLiteral("涨跌幅")), first("ui::TableViewCell"), scroll,
          text(QStringLiteral("异动"))}},
        {"TextReader", kMarket, false,
         {text(QStringLiteral("沪深")), scroll, more(QStringLiteral("涨跌幅")), first("ui::TableViewCell"), scroll,
          text(QStringLiteral("新闻")), first("stockdetail::StockNewsCell")}},
        {"MineTab", kMine, false, {}},
    };
}

QString MonkeyTest::followRoute()
{
    QList<Route> all;
    for (const Route &route : routes()) {
        if (!route.login || loggedIn())
            all.append(route);
    }
    // The screens not reached yet first.
    QList<int> weights;
    int total = 0;
    for (const Route &route : std::as_const(all)) {
        const int weight = _reachedCases.contains(QString::fromLatin1(route.target)) ? 1 : 8;
        weights.append(weight);
        total += weight;
    }
    int chosen = randomInt(0, total - 1);
    qsizetype index = 0;
    while (chosen >= weights.at(index)) {
        chosen -= weights.at(index);
        ++index;
    }
    const Route &route = all.at(index);
    const QString name = QStringLiteral("route to %1").arg(QString::fromLatin1(route.target));
    ++_routesTaken[QString::fromLatin1(route.target)];
    if (!toTab(route.tab, name))
        return QStringLiteral("%1: the tabs are out of reach").arg(name);
    for (const RouteStep &step : route.steps) {
        std::optional<QPointF> at = step.find();
        // What is still loading gets a moment, as a user waits for it; what lies further down
        // a list comes up with a scroll or two.
        for (int look = 0; !at && look < 3 && !_failed; ++look) {
            if (look == 0) {
                stepClock(0.5);
                afterEvent(QStringLiteral("%1: wait for %2").arg(name, step.what));
            } else if (!dragUp(QPointF(187, 450), 200, QStringLiteral("%1: a scroll to find %2").arg(name, step.what))) {
                break;
            }
            at = step.find();
        }
        if (_failed)
            return name;
        if (!at)
            return QStringLiteral("%1: %2 is not on show").arg(name, step.what);
        const QString what = QStringLiteral("%1: %2").arg(name, step.what);
        if (!(step.scroll != 0 ? dragUp(*at, step.scroll, what) : tapAt(*at, what)))
            return name;
    }
    return QStringLiteral("%1: there").arg(name);
}

void MonkeyTest::logIn()
{
    // The login screen: over the mine tab by its bar button, as a user finds it.
    const auto loginScreen = [this]() -> account::LoginScreen * {
        return qobject_cast<account::LoginScreen *>(visibleScreen());
    };
    for (int tries = 0; !loginScreen() && tries < kMaxWayBack && !_failed; ++tries) {
        if (!toTab(core::shell::TabShellScreen::kTabCount - 1, QStringLiteral("login")))
            break;
        ui::ViewController *mine = topStack() ? topStack()->topViewController() : nullptr;
        ui::BarButtonItem *right = mine ? mine->navigationItem()->rightBarButtonItem() : nullptr;
        if (!right || !tapAsEvents(right->customView(), QStringLiteral("login: the login button")))
            break;
    }
    account::LoginScreen *login = loginScreen();
    if (login && login->isViewLoaded()) {
        const QPointer<account::LoginScreen> screen(login);
        if (tapAsEvents(screen->userNameField(), QStringLiteral("login: the number field")) && screen) {
            screen->userNameField()->insertText(kMobile);
            afterEvent(QStringLiteral("login: type the number"));
        }
        if (screen && tapAsEvents(screen->getVCodeButton(), QStringLiteral("login: get the code")) && screen
            && tapAsEvents(screen->vCodeField(), QStringLiteral("login: the code field")) && screen) {
            screen->vCodeField()->insertText(gateway().accounts().codeFor(kMobile));
            afterEvent(QStringLiteral("login: type the gateway's code"));
            if (screen)
                tapAsEvents(screen->loginButton(), QStringLiteral("login: the login button"));
        }
        // The question whether to upload the local lists.
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
            const QString answer = QString::fromUtf8(randomInt(0, 1) == 0 ? account::LoginScreen::kUploadPromptSync
                                                                           : account::LoginScreen::kUploadPromptCancel);
            if (QWidget *button = alert->buttonWithTitle(answer))
                tapAsEvents(button, QStringLiteral("login: \"%1\"").arg(answer));
            break;
        }
    }
    if (_failed)
        return;
    if (loggedIn()) {
        ++_logins;
        return;
    }
    // The screen was out of reach (or a fault got in the way): the gateway's token.
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    ++_tokenLogins;
    afterEvent(QStringLiteral("login by the gateway's token"));
}

void MonkeyTest::logOut()
{
    for (int tries = 0; loggedIn() && tries < kMaxWayBack && !_failed; ++tries) {
        if (!toTab(core::shell::TabShellScreen::kTabCount - 1, QStringLiteral("logout")))
            break;
        ui::ViewController *mine = topStack() ? topStack()->topViewController() : nullptr;
        ui::BarButtonItem *right = mine ? mine->navigationItem()->rightBarButtonItem() : nullptr;
        if (!right || !tapAsEvents(right->customView(), QStringLiteral("logout: the logout button")))
            break;
    }
    if (loggedIn() && !_failed) {
        core::storage::SettingsStore::removeLoginToken();
        afterEvent(QStringLiteral("logout: the token removed"));
    }
    ++_logouts;
}

void MonkeyTest::startTrace(const QString &path)
{
    _traceFile.setFileName(path);
    if (!_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QObject::connect(&gateway(), &gateway::Gateway::requestReceived, &_traceFile,
                     [this](const gateway::LoggedRequest &r) {
                         trace(QStringLiteral("gateway http %1 %2?%3").arg(QString::fromLatin1(r.method), r.path, r.query.toString()));
                     });
    QObject::connect(&gateway(), &gateway::Gateway::wsFrameReceived, &_traceFile,
                     [this](const QString &frame) { trace(QStringLiteral("gateway ws %1").arg(frame.left(120))); });
    QObject::connect(foundation::NetworkAccess::manager(), &QNetworkAccessManager::finished, &_traceFile,
                     [this](QNetworkReply *reply) {
                         trace(QStringLiteral("app http done %1 %2").arg(reply->url().path()).arg(int(reply->error())));
                     });
    qmtest::WalkClock::instance()->setMachineTimerWatch([this](QObject *object, qint64 interval) {
        trace(QStringLiteral("machine timer %1 %2 (%3)")
                  .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName())
                  .arg(interval));
    });
}

void MonkeyTest::trace(const QString &line)
{
    if (!_traceFile.isOpen())
        return;
    _traceFile.write(QStringLiteral("E%1 %2: %3\n").arg(_event).arg(_phase, line).toUtf8());
}

void MonkeyTest::traceSockets()
{
    if (!_traceFile.isOpen())
        return;
    QList<QWebSocket *> sockets = core::realtime::MarketDataStore::shareManager().findChildren<QWebSocket *>();
    QObject *push = delegate() ? delegate()->pushService() : nullptr;
    if (push)
        sockets += push->findChildren<QWebSocket *>();
    for (QWebSocket *socket : sockets) {
        if (_tracedSockets.contains(socket))
            continue;
        _tracedSockets.insert(socket);
        bool underPush = false;
        for (QObject *o = socket; o && !underPush; o = o->parent())
            underPush = o == push;
        const QString name = underPush ? QStringLiteral("push") : QStringLiteral("market");
        QObject::connect(socket, &QObject::destroyed, &_traceFile, [this, socket] { _tracedSockets.remove(socket); });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, &_traceFile, [this, name](const QByteArray &m) {
            trace(QStringLiteral("app %1 got %2").arg(name, QString::fromUtf8(m.left(60))));
        });
        QObject::connect(socket, &QWebSocket::textMessageReceived, &_traceFile, [this, name](const QString &m) {
            trace(QStringLiteral("app %1 got text %2").arg(name, m.left(60)));
        });
        QObject::connect(socket, &QWebSocket::stateChanged, &_traceFile, [this, name](QAbstractSocket::SocketState st) {
            trace(QStringLiteral("app %1 state %2").arg(name).arg(int(st)));
        });
    }
}

void MonkeyTest::traceWindow()
{
    if (!_traceFile.isOpen())
        return;
    QList<QWidget *> shown;
    for (QWidget *w : window()->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const QRect at(w->mapTo(window(), QPoint()), w->size());
        if (at.intersects(window()->rect()))
            shown.append(w);
    }
    for (QWidget *w : byPlace(shown)) {
        const QRect at(w->mapTo(window(), QPoint()), w->size());
        QString text;
        if (auto *label = qobject_cast<ui::Label *>(w))
            text = label->text().left(40);
        else if (auto *button = qobject_cast<ui::Button *>(w))
            text = button->title(ui::Button::State::Normal).left(40);
        trace(QStringLiteral("shows %1 %2,%3 %4x%5 %6")
                  .arg(QString::fromLatin1(w->metaObject()->className()))
                  .arg(at.x())
                  .arg(at.y())
                  .arg(at.width())
                  .arg(at.height())
                  .arg(text));
    }
}

bool MonkeyTest::socketAnswers()
{
    // In the background the app closes its socket.
    if (ui::Application::sharedApplication().applicationState() != ui::Application::State::Active)
        return false;
    // A refused call of the maker's API can close the socket until the faults end.
    return gateway().fault() == gateway::Fault::None;
}

bool MonkeyTest::marketRoundTrip()
{
    // An id no screen owns: its reply goes to the catch-all subject, behind every reply
    // and push the gateway sent before it on the one connection, and behind those still
    // being decoded off the main thread.
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const QString qid = QString::number(kMarkerQid);
    bool answered = false;
    const reactive::Disposable watch = client.callBackSubject().subscribe([&](const core::realtime::MarketReplyRecord &message) {
        if (message.Qid == qid)
            answered = true;
    });
    client.sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=") + qid);
    const bool ok = waitUntil([&] { return answered; }, kAppWaitMs);
    watch.dispose();
    return ok;
}

namespace {

// Whether `socket` holds nothing: Qt's buffers and the kernel's queue of what came in
// are empty, everything written has left, and a close by the other end has been seen.
bool drained(QAbstractSocket *socket)
{
    switch (socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return true;
    case QAbstractSocket::ConnectedState:
        break;
    default:  // looking the host up, connecting, closing
        return false;
    }
    if (socket->bytesToWrite() > 0 || socket->bytesAvailable() > 0)
        return false;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0)
        return true;
    int bytes = 0;
    if (::ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0)
        return false;
    if (::ioctl(fd, SIOCOUTQNSD, &bytes) == 0 && bytes > 0)
        return false;
    pollfd closed{fd, POLLRDHUP, 0};
    return !(::poll(&closed, 1, 0) > 0 && (closed.revents & (POLLRDHUP | POLLHUP | POLLERR)));
}

// What the kernel has sent (once) and received on `socket`'s connection.
std::optional<std::pair<quint64, quint64>> sentAndReceived(QAbstractSocket *socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (socket->socketDescriptor() < 0
        || ::getsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return std::nullopt;
    return std::make_pair(quint64(info.tcpi_bytes_sent - info.tcpi_bytes_retrans), quint64(info.tcpi_bytes_received));
}

// The requests to the gateway whose replies have not ended, each as "METHOD path?query"
// (the query decoded): the app's network manager carries the request queue's and those that
// go past it (logins, the push registration, documents); only pictures go elsewhere.
QStringList unfinishedReplies(quint16 port)
{
    static const QHash<QNetworkAccessManager::Operation, QString> kMethods{
        {QNetworkAccessManager::HeadOperation, QStringLiteral("HEAD")},
        {QNetworkAccessManager::GetOperation, QStringLiteral("GET")},
        {QNetworkAccessManager::PutOperation, QStringLiteral("PUT")},
        {QNetworkAccessManager::PostOperation, QStringLiteral("POST")},
        {QNetworkAccessManager::DeleteOperation, QStringLiteral("DELETE")}};
    QStringList keys;
    for (const QNetworkReply *reply : foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>()) {
        const QUrl url = reply->url();
        if (reply->isFinished() || url.port() != port || isPicture(url.path()))
            continue;
        const QString method = reply->operation() == QNetworkAccessManager::CustomOperation
            ? QString::fromLatin1(reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray())
            : kMethods.value(reply->operation());
        keys.append(method + u' ' + url.path(QUrl::FullyDecoded) + u'?' + QUrlQuery(url).toString(QUrl::FullyDecoded));
    }
    return keys;
}

QString keyOf(const gateway::Request &request)
{
    return QString::fromLatin1(request.method) + u' ' + request.path + u'?' + request.query.toString(QUrl::FullyDecoded);
}

// Where held requests are let go by: their text, the body last.
QString textOf(const gateway::Request &request)
{
    return keyOf(request) + u' ' + QString::fromUtf8(request.body);
}

} // namespace

QList<QAbstractSocket *> MonkeyTest::socketsToWatch()
{
    // The gateway's ends, and the app's WebSockets (the market client's and its
    // reachability probes, the push channel). The HTTP connections' app ends live on
    // Qt's network thread: their replies are watched instead.
    QList<QAbstractSocket *> sockets = gateway().findChildren<QAbstractSocket *>();
    sockets += core::realtime::MarketDataStore::shareManager().findChildren<QAbstractSocket *>();
    if (delegate() && delegate()->pushService())
        sockets += delegate()->pushService()->findChildren<QAbstractSocket *>();
    return sockets;
}

bool MonkeyTest::outsideQuiet(QString *busy)
{
    const auto say = [busy](const QString &what) {
        if (busy)
            *busy = what;
        return false;
    };
    if (!httpHeld(busy))
        return false;
    // Pictures arrive over their own connections and are decoded off the main thread:
    // a row that shows one lays out again when it comes.
    if (ui::ImageView::picturesPending() > 0)
        return say(QStringLiteral("%1 pictures").arg(ui::ImageView::picturesPending()));
    // A downloaded PDF is read by the check program, in a process of its own.
    if (stockdetail::PdfCheckRun::runningCount() > 0)
        return say(QStringLiteral("%1 PDF checks").arg(stockdetail::PdfCheckRun::runningCount()));
    // A shown PDF is read and drawn by its view's worker thread.
    if (stockdetail::PdfPagesView::tilesPending() > 0)
        return say(QStringLiteral("%1 PDF tiles").arg(stockdetail::PdfPagesView::tilesPending()));
    // Replies the gateway holds back (its delay) wait on its timers.
    for (const QTimer *timer : gateway().findChildren<QTimer *>()) {
        if (timer->isActive() && timer->interval() != gateway().tickInterval())
            return say(QStringLiteral("a held reply of the gateway"));
    }
    // Both ends of the WebSockets are in this process: what one end's kernel sent, the
    // other's has received (an unacknowledged byte may have been read long ago).
    const QList<QAbstractSocket *> sockets = socketsToWatch();
    QHash<QPair<quint16, quint16>, QAbstractSocket *> ends;
    for (QAbstractSocket *socket : sockets) {
        if (!drained(socket))
            return say(QStringLiteral("a socket of %1 (state %2)")
                           .arg(QString::fromLatin1(socket->parent() ? socket->parent()->metaObject()->className() : "?"))
                           .arg(int(socket->state())));
        if (socket->state() == QAbstractSocket::ConnectedState)
            ends.insert({socket->localPort(), socket->peerPort()}, socket);
    }
    for (auto it = ends.cbegin(); it != ends.cend(); ++it) {
        QAbstractSocket *other = ends.value({it.key().second, it.key().first});
        if (!other)
            continue;
        const auto mine = sentAndReceived(it.value());
        const auto theirs = sentAndReceived(other);
        if (mine && theirs && mine->first != theirs->second)
            return say(QStringLiteral("bytes on their way to port %1").arg(it.key().second));
    }
    return true;
}

bool MonkeyTest::settle()
{
    qmtest::WalkClock *clock = qmtest::WalkClock::instance();
    // The world outside runs only here, until everything it was asked is answered and
    // every answer has been taken in.
    clock->setOutsideHeld(false);
    const bool ok = settleOutside();
    // Replies kept as a cache are written off the main thread: the next event that reads
    // one finds it written.
    foundation::KeyedArchive::waitForPendingWrites(kAppWaitMs);
    drainPosted();
    clock->setOutsideHeld(true);
    return ok;
}

void MonkeyTest::drainPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

bool MonkeyTest::settleOutside()
{
    for (QAbstractSocket *socket : socketsToWatch())
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const bool needsSocket = socketAnswers();
    int releases = 0;
    for (int round = 0; round < kMaxSettleRounds; ++round) {
        _phase = QStringLiteral("settle%1").arg(round);
        traceSockets();
        const qsizetype http = gateway().requests().size();
        const qsizetype frames = gateway().wsFrames().size();
        if (!runQueued())
            return false;
        QString busy;
        if (!waitUntil([&] { return outsideQuiet(&busy); }, kAppWaitMs)) {
            ADD_FAILURE() << "the network never went quiet after event " << _event << ": " << busy.toStdString();
            return false;
        }
        QThreadPool::globalInstance()->waitForDone(kAppWaitMs);
        if (needsSocket && !reconnect()) {
            ADD_FAILURE() << "the market socket never came back after event " << _event << " (state "
                          << int(client.readyState()) << ", gateway token "
                          << (core::storage::SettingsStore::getGatewayAccessToken().isEmpty() ? "none" : "kept") << ", "
                          << gateway().webSocketCount() << " sockets at the gateway)";
            return false;
        }
        // The marker goes wherever the gateway answers an open socket (with the maker's
        // API refused too): replies decoded off the main thread are behind it.
        const bool answers = gateway().fault() == gateway::Fault::None || gateway().fault() == gateway::Fault::Unauthorized;
        const bool marker = answers && client.readyState() == core::realtime::MarketDataStore::OPEN
            && ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
        if (marker && !marketRoundTrip()) {
            ADD_FAILURE() << "the market socket did not answer the marker after event " << _event;
            return false;
        }
        drainPosted();
        // The held answers go one at a time, each with the quiet that follows it, before
        // the next: the app takes them in one order whatever the machine does.
        if (releases < kMaxReleases && releaseFirstHeld()) {
            ++releases;
            --round;
            continue;
        }
        const bool quiet = gateway().requests().size() == http
            && gateway().wsFrames().size() == frames + (marker ? 1 : 0) && outsideQuiet();
        if (quiet)
            return true;
        gateway().clearLog();
    }
    // Still busy: the app keeps asking (a poll); the walk goes on from here.
    return true;
}

bool MonkeyTest::httpHeld(QString *busy)
{
    const auto say = [busy](const QString &what) {
        if (busy)
            *busy = what;
        return false;
    };
    // The queue's requests and those sent past it (logins, the push registration,
    // documents) all go through the app's network manager.
    const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
    if (queue.waitingCount() != 0 && queue.inFlightCount() < core::network::RequestQueue::kMaxInFlight)
        return say(QStringLiteral("%1 requests waiting in the queue").arg(queue.waitingCount()));
    QStringList live = unfinishedReplies(gateway().port());
    // A request the app gave up on may stay at the gateway (Qt keeps the connection):
    // the gateway closes it unanswered.
    const QList<gateway::Request> held = gateway().heldHttp();
    qsizetype kept = held.size();
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        if (!live.removeOne(keyOf(held.at(i)))) {
            trace(QStringLiteral("dropped %1").arg(textOf(held.at(i)).left(160)));
            gateway().dropHttp(int(i));
            --kept;
        }
    }
    const qsizetype sent = std::min<qsizetype>(kept + live.size(), kHttpChannelsPerHost);
    if (gateway().heldHttp().size() < sent)
        return say(QStringLiteral("%1 of %2 requests held at the gateway (on their way: %3)")
                       .arg(gateway().heldHttp().size())
                       .arg(sent)
                       .arg(live.join(u'|')));
    return true;
}

bool MonkeyTest::releaseFirstHeld()
{
    QStringList held;
    for (const gateway::Request &request : gateway().heldHttp())
        held.append(textOf(request));
    if (held.isEmpty())
        return false;
    // By text, not by arrival: the app's requests travel on Qt's network thread.
    const auto first = std::min_element(held.cbegin(), held.cend());
    const QString text = *first;
    gateway().releaseHttp(int(first - held.cbegin()));
    trace(QStringLiteral("released %1").arg(text.left(160)));
    return true;
}

bool MonkeyTest::networkQuiet()
{
    if (!httpHeld())
        return false;
    const core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    for (const QWebSocket *socket : client.findChildren<QWebSocket *>()) {
        if (socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState)
            return false;
    }
    for (const QAbstractSocket *socket : client.findChildren<QAbstractSocket *>()) {
        if (socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState)
            return false;
    }
    return true;
}

bool MonkeyTest::reconnect()
{
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const auto open = [&client] { return client.readyState() == core::realtime::MarketDataStore::OPEN; };
    int releases = 0;
    for (int waited = 0; !open(); waited += kReconnectStepMs) {
        if (waited > kReconnectWaitMs)
            return false;
        (void)runQueued();
        (void)waitUntil([&] { return open() || networkQuiet(); }, kAppWaitMs);
        (void)runQueued();
        if (open())
            break;
        // A token or a registration the app waits for is answered before the clock moves.
        if (releases < kMaxReleases && releaseFirstHeld()) {
            ++releases;
            waited -= kReconnectStepMs;
            continue;
        }
        qmtest::WalkClock::instance()->advance(kReconnectStepMs);
        _clockSeconds += kReconnectStepMs / 1000.0;
    }
    return true;
}

void MonkeyTest::stepClock(qreal seconds)
{
    qmtest::WalkClock::instance()->advance(qRound64(seconds * 1000));
    ui::Animation::advanceClock(seconds);
    _clockSeconds += seconds;
}

int MonkeyTest::tickGateway(int most)
{
    const int ticks = randomInt(1, most);
    for (int i = 0; i < ticks; ++i)
        gateway().tick();
    return ticks;
}

int MonkeyTest::stepClockBetween(int least, int most)
{
    const int ms = randomInt(least, most);
    stepClock(ms / 1000.0);
    return ms;
}

void MonkeyTest::afterEvent(const QString &done)
{
    // The app reacts to the event, then time passes: to the end of what runs, or a bit
    // of it, so that the next event can come in the middle of a push or pop.
    _phase = QStringLiteral("react");
    traceSockets();
    drainPosted();
    _phase = QStringLiteral("clock");
    const int step = randomInt(0, 9);
    if (step < 6)
        stepClock(1.0);
    else if (step < 9)
        stepClock(randomInt(10, 250) / 1000.0);
    _phase = QStringLiteral("settle");
    if (!settle()) {
        _failed = true;
        log(done + QStringLiteral(" (the app never settled)"));
        return;
    }
    _phase = QStringLiteral("after");
    traceWindow();
    trace(QStringLiteral("logged %1").arg(done));
    gateway().clearLog();
    // The login screen counts its code's minute down by itself: here it waits for the walk.
    if (auto *login = qobject_cast<account::LoginScreen *>(visibleScreen()); login && login->flow())
        login->flow()->setTicksAutomatically(false);
    log(done);
    noteReached();
    if (loggedIn())
        ++_loggedInEvents;
    const int now = depth();
    if (now > kMaxDepth) {
        ADD_FAILURE() << "a screen stack " << now << " deep after event " << _event;
        _failed = true;
    }
    if (_noWayBack >= kMaxNoWayBack && !_failed) {
        ADD_FAILURE() << "no way back from " << screenName().toStdString() << " after event " << _event << " ("
                      << _noWayBack << " tries): neither a back button nor a close button on show\n"
                      << describeWindow().toStdString();
        _failed = true;
    }
    const QStringList warnings = _deletedObjectWarnings->seen();
    if (!warnings.isEmpty()) {
        ADD_FAILURE() << "Qt warned about a deleted object after event " << _event << ":\n"
                      << warnings.join(QLatin1Char('\n')).toStdString();
        _failed = true;
    }
    ++_event;
}

void MonkeyTest::setStretch(int part)
{
    const Stretch &stretch = kFaults[size_t(part) % kFaults.size()];
    gateway().setFault(stretch.fault);
    gateway().setDelay(stretch.delayMs);
    gateway().setErrorQid(part % int(kFaults.size()) == int(kFaults.size()) - 1 ? QStringLiteral("17") : QString());
    _faulty = true;
}

void MonkeyTest::faultsOff()
{
    gateway().setFault(gateway::Fault::None);
    gateway().setDelay(0);
    gateway().setErrorQid(QString());
    _faulty = false;
}

void MonkeyTest::walk(quint32 seed, int events)
{
    _random.seed(seed);
    const QString logPath = qEnvironmentVariable("QUILLMERE_MONKEY_LOG");
#ifdef QM_MONKEY_SANITIZED
    const char *sanitize = " --sanitize";
#else
    const char *sanitize = "";
#endif
    std::snprintf(gLog.header, sizeof gLog.header,
                  "monkey: seed %u, %d events; replay: scripts/monkey --seed %u --events %d --log monkey-%u.log%s", seed,
                  events, seed, events, seed, sanitize);
    gLog.next = 0;
    gLog.count = 0;
    if (!logPath.isEmpty()) {
        _logFile.setFileName(logPath);
        ASSERT_TRUE(_logFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) << "cannot write " << logPath.toStdString();
    }
    const CrashReport crashReport;
    if (const QString tracePath = qEnvironmentVariable("QUILLMERE_MONKEY_TRACE"); !tracePath.isEmpty())
        startTrace(tracePath);

    // From here on the network answers only while the walk waits for quiet.
    qmtest::WalkClock::instance()->setOutsideHeld(true);
    // A new user: the welcome pages first.
    startApp(/*firstLaunch=*/true);
    afterEvent(QStringLiteral("launch as a new user"));

    // Logged in from the first tenth to the last (a refused call during the faults logs
    // the app out; the walk logs in again once they are over); the faults in the middle
    // fifth, each for a part of it.
    const int loginFrom = events / 10;
    const int loginTo = events * 9 / 10;
    const int faultsFrom = events * 2 / 5;
    const int faultsTo = events * 3 / 5;
    const int faultPart = std::max(1, (faultsTo - faultsFrom) / int(kFaults.size()));
    int part = -1;
    int deepest = 0;
    QElapsedTimer clock;
    clock.start();
    while (_event < events && !_failed) {
        if (_event >= faultsFrom && _event < faultsTo && (_event - faultsFrom) / faultPart != part) {
            part = (_event - faultsFrom) / faultPart;
            setStretch(part);
            afterEvent(QStringLiteral("gateway fault: %1").arg(kFaults[size_t(part) % kFaults.size()].name));
            continue;
        }
        if (_faulty && _event >= faultsTo) {
            faultsOff();
            afterEvent(QStringLiteral("gateway faults off"));
            continue;
        }
        if (_backgroundFor > 0 && !_fingerDown && --_backgroundFor == 0) {
            ui::Application::sharedApplication().setState(ui::Application::State::Active);
            afterEvent(QStringLiteral("back to the foreground"));
            continue;
        }
        const bool wantLogin = _event >= loginFrom && _event < loginTo;
        const bool onShell = qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController()) != nullptr;
        if (!_fingerDown && _backgroundFor == 0 && onShell && !_faulty && wantLogin != loggedIn()) {
            if (wantLogin)
                logIn();
            else
                logOut();
            continue;
        }

        _phase = QStringLiteral("do");
        // Recorded before it runs: a crash inside it still shows it.
        remember(QStringLiteral("#%1 on %2 (depth %3): ...").arg(_event).arg(screenName()).arg(depth()));
        QString done;
        if (_fingerDown) {
            done = performHeld(pick(kHeld));
        } else {
            Move move = pick(kMoves);
            // Deep in a stack, back comes more often: a user goes back to where the tabs are.
            if (move != Move::PressBack && randomInt(0, 99) < 6 * std::max(0, depth() - 2))
                move = Move::PressBack;
            if (_backgroundFor > 0 && move != Move::Tick && move != Move::AlertPush && move != Move::ClockStep)
                move = Move::Tick;
            if (move == Move::Background && _backgroundFor > 0)
                move = Move::Tick;
            done = perform(move);
        }
        forgetLast();
        afterEvent(done);
        deepest = std::max(deepest, depth());
    }
    if (_fingerDown) {
        release();
        afterEvent(QStringLiteral("release at the end"));
    }
    faultsOff();
    _logFile.close();
    _traceFile.close();
    if (HasFailure() || qEnvironmentVariableIsSet("QUILLMERE_MONKEY_DESCRIBE"))
        std::printf("monkey: the window at the end:\n%s\n", describeWindow().toUtf8().constData());

    QStringList classes;
    for (auto it = _reachedClasses.constBegin(); it != _reachedClasses.constEnd(); ++it)
        classes.append(QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value()));
    QStringList missed;
    for (const ScreenCase &c : screenCases()) {
        if (!_reachedCases.contains(QString::fromLatin1(c.name)))
            missed.append(QString::fromLatin1(c.name));
    }
    QStringList links;
    for (auto it = _deepLinksOpened.constBegin(); it != _deepLinksOpened.constEnd(); ++it)
        links.append(QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
    const int reached = int(screenCases().size() - missed.size());
    std::printf("monkey: seed %u, %d events in %.1f s (%.0f s on the animation clock), deepest stack %d\n"
                "monkey: logged in for %d events (%d logins through the login screen, %d by token, %d logouts)\n"
                "monkey: deep links: %s\n"
                "monkey: screens on top, by class:\n  %s\n"
                "screens reached: %d of %d\nscreens missed: %s\n",
                seed, _event, double(clock.elapsed()) / 1000.0, _clockSeconds, deepest, _loggedInEvents, _logins,
                _tokenLogins, _logouts, links.join(QStringLiteral(", ")).toUtf8().constData(),
                classes.join(QStringLiteral("\n  ")).toUtf8().constData(), reached, int(screenCases().size()),
                missed.isEmpty() ? "none" : missed.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);

    const QString reachedPath = qEnvironmentVariable("QUILLMERE_MONKEY_REACHED");
    if (!reachedPath.isEmpty()) {
        QFile file(reachedPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringList(_reachedCases.keys()).join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    const int floor = intFromEnvironment("QUILLMERE_MONKEY_FLOOR", 0);
    EXPECT_GE(reached, floor) << "the walk reached fewer screens than its floor";
    EXPECT_GE(_loggedInEvents * 2, _event) << "the walk was logged in for fewer than half of its events";
}

TEST_F(MonkeyTest, RandomWalkOverTheWholeApp)
{
    walk(seedFromEnvironment(), intFromEnvironment("QUILLMERE_MONKEY_EVENTS", kDefaultEvents));
    if (HasFailure())
        printLastEvents();
}

// The screens the seeds' walks reached together (their QUILLMERE_MONKEY_REACHED files).
TEST(MonkeyCoverage, Together)
{
    const QString files = qEnvironmentVariable("QUILLMERE_MONKEY_TOGETHER");
    if (files.isEmpty())
        GTEST_SKIP() << "no walks named in QUILLMERE_MONKEY_TOGETHER";
    QSet<QString> reached;
    for (const QString &path : files.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no walk wrote " << path.toStdString();
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                reached.insert(QString::fromUtf8(line));
        }
    }
    QStringList missed;
    for (const ScreenCase &c : screenCases()) {
        if (!reached.contains(QString::fromLatin1(c.name)))
            missed.append(QString::fromLatin1(c.name));
    }
    const int together = int(screenCases().size() - missed.size());
    std::printf("screens reached: %d of %d\nscreens missed: %s\n", together, int(screenCases().size()),
                missed.isEmpty() ? "none" : missed.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    EXPECT_GE(together, intFromEnvironment("QUILLMERE_MONKEY_FLOOR", 0));
}

} // namespace

// The walk's event dispatcher, before the application exists (tests/support/TestMain.cpp).
void qmTestBeforeApplication()
{
    qmtest::WalkClock::install();
}
