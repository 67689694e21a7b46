#pragma once

#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/WatchList/FollowSwitch.h"
#include "Platform/Reactive/Signal.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QTimer;

namespace themes {

// The followed-theme store, one for the app. Logged in (a login token is stored) the
// followed themes live on the maker's API, logged out in the local table
// PortifolioThemes. Besides the list it keeps the list of all themes, the follow map
// (each followed theme's iCode to ""; handed out as a shared object that holders edit
// in place, replaced by every load) and the latest influence value of each followed
// theme, refreshed every 600 s. Main thread only.
class FollowedThemeStore {
public:
    using FollowedCodeMap = QMap<QString, QString>;
    using QuoteMap = QHash<QString, core::realtime::StockQuoteRecord>;

    static constexpr int kPowerIntervalMs = 600 * 1000;
    static constexpr char kLeadingStocksMethod[] = "users/favorTheme/leadingStocks";
    static constexpr char kFavorThemeMethod[] = "users/favorTheme";
    static constexpr char kPowerMethod[] = "effects";

    static FollowedThemeStore &shared();
    // For tests: the next shared() starts empty.
    static void resetShared();

    // Loads the followed themes: one list, or (logged in) the request's error. The
    // store takes the list before any caller's handler runs; an error changes nothing.
    [[nodiscard]] reactive::Signal<QList<core::models::FollowedThemeRecord>> loadDataSource();
    // GET "users/favorTheme/leadingStocks", the raw reply.
    [[nodiscard]] reactive::Signal<QJsonObject> getThemeList() const;

    // GET "themes": every delivered list becomes the cache and is what subscribers get.
    [[nodiscard]] reactive::Signal<QList<core::models::FollowedThemeRecord>> getAllThemeList();
    [[nodiscard]] const QList<core::models::FollowedThemeRecord> &getAllThemes() const { return _allThemes; }
    // The live follow map (iCode -> ""); callers edit it in place.
    [[nodiscard]] std::shared_ptr<FollowedCodeMap> getFollowedCodeMap() const { return _followedCodeMap; }
    // Each followed eCode and a comma, in list order.
    [[nodiscard]] const QString &getAllCodesString() const { return _mutCodesString; }
    // Each followed eCode, ".index" and a comma, in list order.
    [[nodiscard]] const QString &powerCodesString() const { return _mutPowerCodesString; }

    [[nodiscard]] reactive::Signal<QJsonObject> addPortfolioTopicWithCode(const QString &eCode) const;
    [[nodiscard]] reactive::Signal<QJsonObject> deletePortfolioTopicWithCode(const QStringList &eCodes) const;
    [[nodiscard]] reactive::Signal<QJsonObject> delPortfolioTopicWithCode(const QString &eCode) const;
    // Following and unfollowing `entry`'s theme (see watchlist::switchFollow): its row of
    // the local table (by iCode), and "users/favorTheme" (by eCode).
    [[nodiscard]] static watchlist::FollowWrites followWrites(const core::models::FollowedThemeRecord &entry);
    // Puts the theme at the top: "users/favorTheme/setTop" logged in, the local row's
    // time logged out ({"message":"ok"} even without a row). The list here is unchanged.
    [[nodiscard]] reactive::Signal<QJsonObject> settopThemeWithCode(const QString &eCode, int index = 0) const;

    // The map a reply was merged into, held: a late subscriber still reads it after
    // clearData() or setPowerMap() has put a new map in its place.
    using SharedPowerMap = std::shared_ptr<const core::models::InfluenceMap>;
    // GET "effects" on the influence API with the influence ids; the records are merged
    // into the influence map by rid and the whole map is delivered. None while the
    // list of ids is empty.
    [[nodiscard]] std::optional<reactive::Signal<SharedPowerMap>> getThemesPower();
    // What the 600 s timer runs.
    void updateThemesPower();
    [[nodiscard]] int powerTimerInterval() const;

    // Cancels request 25 (PortfolioTheme) and asks the live quotes of the followed
    // themes again for `owner`; each push becomes a new map of the records by "Obj".
    // Completes at once while the list is empty.
    [[nodiscard]] reactive::Signal<std::shared_ptr<const QuoteMap>> getRealThemeInfo(QObject *owner = nullptr);
    // Cancels request 25, whoever asked for it (before asking again).
    static void cancelAllSubscribe();
    // Cancels request 25 only while `owner` still owns it (a screen that goes away).
    static void cancelOwnedSubscribes(const QObject *owner);
    // Cancels request 24 (ThemeIndex) and asks the three index quotes for `owner`; the
    // request-24 stream.
    [[nodiscard]] static reactive::Signal<core::realtime::MarketReplyRecord> getIndexInfo(QObject *owner = nullptr);

    // Empties the list, the quote codes, the follow map, all themes and the influence
    // map (new objects); the influence ids stay, so the timer keeps asking for them.
    void clearData();

    [[nodiscard]] const QList<core::models::FollowedThemeRecord> &dataSource() const { return _dataSource; }
    void setDataSource(const QList<core::models::FollowedThemeRecord> &list) { _dataSource = list; }
    [[nodiscard]] core::models::InfluenceMap *powerMap() const { return _powerMap.get(); }
    void setPowerMap(const core::models::InfluenceMap &map) { _powerMap = std::make_shared<core::models::InfluenceMap>(map); }

    ~FollowedThemeStore();
    FollowedThemeStore(const FollowedThemeStore &) = delete;
    FollowedThemeStore &operator=(const FollowedThemeStore &) = delete;

private:
    FollowedThemeStore();
    void takeList(const QList<core::models::FollowedThemeRecord> &list);

    QList<core::models::FollowedThemeRecord> _dataSource;
    QString _mutCodesString;
    QString _mutPowerCodesString;
    QList<core::models::FollowedThemeRecord> _allThemes;
    std::shared_ptr<FollowedCodeMap> _followedCodeMap = std::make_shared<FollowedCodeMap>();
    std::shared_ptr<core::models::InfluenceMap> _powerMap = std::make_shared<core::models::InfluenceMap>();
    std::unique_ptr<QTimer> _powerTimer;
    // Answers that arrive after the store went away find this gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace themes
