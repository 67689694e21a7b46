/*
 * Recognises which lifecycle case a showing screen belongs to, and builds the screens that are
 * opened as links rather than by a control. screenCases() builds its list once. Most cases match
 * an exact class. A few are told apart by what one class is showing: the message type of a message
 * list, the sector type of a sector list, the power type of an influence screen, or whether a
 * stock screen's monitor tab is loaded. deepLinks() pairs each such screen's case name with a
 * maker that builds a new screen, reading the gateway where the screen needs data.
 */
#include "tests/app/monkey/Screens.h"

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
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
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
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/LegacyAnalystScreen.h"
#include "Classes/Research/LegacyHotStockScreen.h"
#include "Classes/Research/LegacyJudgmentScreen.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/ResearchTabScreen.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/IndexScreen.h"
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
#include "Classes/WatchList/StockWebScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Platform/UI/TableView.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineRoutes.h"

namespace qmtest::monkey {
namespace {

bool monitorShows(ui::ViewController *screen)
{
    // A stock screen whose monitor tab is chosen and loaded (the monitor's rows are the
    // screen's own table rows). Looking makes nothing: no monitor is made for it.
    auto *stock = qobject_cast<stockdetail::StockScreen *>(screen);
    // The || chain stops at the first check that fails, so with no tab section neither
    // hasMonitor() nor selectedIndex() is called, and eventMonitorScreen() is reached only once
    // hasMonitor() holds and the monitor tab is the selected one.
    if (!stock || !stock->tabSection() || !stock->tabSection()->hasMonitor()
        || stock->tabSection()->selectedIndex() != stockdetail::StockTabSection::Monitor)
        return false;
    auto *monitor = qobject_cast<alerts::EventMonitorScreen *>(stock->tabSection()->eventMonitorScreen());
    // The row test needs at least two rows in section 0 of the stock screen's own table: with
    // exactly one row the case does not count as shown, even when the monitor has its list.
    return monitor && monitor->hasList(0) && stock->tableView()->numberOfRowsInSection(0) > 1;
}

// The alert message type of a message list screen, or -1 for a screen of any other class
// (qobject_cast gives null); each of the four message cases compares this against one record type
// constant.
int messageType(const ui::ViewController *screen)
{
    auto *list = qobject_cast<const alerts::MessageListScreen *>(screen);
    return list ? list->alertMessageType() : -1;
}

// The sector type of a sector list, or -1 for any other screen. That -1 fails both the == 0 test
// and the > 0 test of the two sector cases, so a screen that is not a sector list counts as
// neither of them.
int sectorType(const ui::ViewController *screen)
{
    auto *list = qobject_cast<const market::SectorListScreen *>(screen);
    return list ? list->sectorType() : -1;
}

// Whether `screen` is a headline's influence screen showing `type`.
bool showsPower(const ui::ViewController *screen, core::baseui::HeadlinePowerType type)
{
    // Null for a screen of another class, which the && turns into false before powerType is read.
    auto *page = qobject_cast<const themes::HeadlineInfluenceScreen *>(screen);
    return page && page->powerType == type;
}

} // namespace

// The 62 cases of tests/app/ScreenLifecycleTest.cpp, each recognised on a screen that shows.
const QList<ScreenCase> &screenCases()
{
    // The lambda runs once, on the first call, and every later call gets a reference to the same
    // list; C++ runs this first initialisation of a static local only once, even if calls race.
    static const QList<ScreenCase> cases = [] {
        QList<ScreenCase> c;
        // Compares the screen's exact QMetaObject rather than asking whether it inherits the
        // class, so an instance of a subclass does not count: a screen whose class derives from
        // BaseWebScreen, for one, would not be taken as WebReader. Each test keeps its own copy of
        // the meta pointer, while c is captured by reference and used only while this lambda
        // builds the list.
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
        // The four message cases all match one MessageListScreen class and differ only in the type
        // it shows, so a single list screen counts as at most one of them at a time.
        c.append({"PriceMessages", [](ui::ViewController *s) { return messageType(s) == Message::kTypePrice; }});
        c.append({"StrategyMessages", [](ui::ViewController *s) { return messageType(s) == Message::kTypeStrategy; }});
        c.append({"AnnouncementMessages",
                  [](ui::ViewController *s) { return messageType(s) == Message::kTypeAnnouncement; }});
        c.append({"OtherMessages", [](ui::ViewController *s) { return messageType(s) == Message::kTypeMessage; }});
        // A stock screen always counts as StockScreen. When its monitor tab is chosen and loaded
        // it counts as EventMonitor as well, so one showing screen can satisfy two cases.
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

const QList<DeepLink> &deepLinks()
{
    // Built once, like the case list. Each maker returns a newly allocated screen on every call
    // and keeps no pointer to it, so the caller of make takes the screen. Each name here is also
    // the name of a case in screenCases().
    static const QList<DeepLink> links = [] {
        QList<DeepLink> l;
        // Screens that need no data are built with their default constructor and ignore the
        // gateway.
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
                      // The page gets a fixed stock code before it is returned, the same code the
                      // WebReader below asks its document address for.
                      page->setStockCode(QStringLiteral("SH600000"));
                      return page;
                  }});
        l.append({"Article", [](gateway::Gateway &g) {
                      auto *article = new headlines::NativeArticleScreen();
                      // Takes the first headline of the gateway's first day. value(0) on Qt
                      // containers returns a default-constructed element when the list is empty,
                      // so with no days or no headlines the article gets a default record rather
                      // than failing.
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

} // namespace qmtest::monkey
