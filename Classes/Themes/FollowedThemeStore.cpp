#include "Classes/Themes/FollowedThemeStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QDebug>
#include <QJsonArray>
#include <QTimer>
#include <QVariantList>

namespace {

using List = QList<QVNPortifolioThemeModel>;

std::unique_ptr<QVNThemeViewModel> &shared()
{
    static std::unique_ptr<QVNThemeViewModel> model;
    return model;
}

bool loggedIn()
{
    return !CustomUserDefault::getLoginToken().isEmpty();
}

// The entries of a reply's "payload"; a payload that is no list of entries is none.
List entriesOf(const QJsonObject &reply)
{
    const QJsonValue payload = reply.value(QStringLiteral("payload"));
    if (!payload.isArray())
        return {};
    return fnd::mapArray<QVNPortifolioThemeModel>(payload.toArray()).value_or(List());
}

} // namespace

QVNThemeViewModel::QVNThemeViewModel()
    : _powerTimer(std::make_unique<QTimer>())
{
    _powerTimer->setInterval(kPowerIntervalMs);
    QObject::connect(_powerTimer.get(), &QTimer::timeout, [this] { updateThemesPower(); });
    _powerTimer->start();
}

QVNThemeViewModel::~QVNThemeViewModel() = default;

QVNThemeViewModel &QVNThemeViewModel::shareViewmodel()
{
    if (!shared())
        shared().reset(new QVNThemeViewModel());
    return *shared();
}

void QVNThemeViewModel::resetShareViewmodel()
{
    shared().reset();
}

void QVNThemeViewModel::takeList(const List &list)
{
    QString codes;
    QString powerCodes;
    auto map = std::make_shared<PortiCodeMap>();
    for (const QVNPortifolioThemeModel &entry : list) {
        const QVNTopicModel theme = entry.theme.value_or(QVNTopicModel());
        codes += theme.eCode + u',';
        powerCodes += theme.eCode + QStringLiteral(".index,");
        // A theme without an iCode cannot be told apart in the map: it gets no key.
        if (!theme.iCode.isEmpty())
            map->insert(theme.iCode, QString());
    }
    _mutCodesString = codes;
    _mutPowerCodesString = powerCodes;
    _portiCodeMap = std::move(map);
    _dataSource = list;
}

rx::Signal<List> QVNThemeViewModel::loadDataSource()
{
    rx::Signal<List> loaded;
    if (loggedIn()) {
        loaded = getThemeList().map([](const QJsonObject &reply) { return entriesOf(reply); });
    } else {
        _powerMap = std::make_shared<QVNPowerMap>();
        loaded = rx::Signal<List>::just(SqlManager::shareManager().getPortifolioThemesArray());
    }
    // The replay keeps the one answer for callers that subscribe after the store, so
    // their handlers run after the store took the list.
    rx::ReplaySubject<List> result;
    const std::weak_ptr<bool> alive = _alive;
    loaded.subscribe(
        [this, alive, result](const List &list) {
            if (alive.lock())
                takeList(list);
            result.sendNext(list);
        },
        [result](const rx::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

rx::Signal<QJsonObject> QVNThemeViewModel::getThemeList() const
{
    return QVNNetWorkRequest::shareRequest().getWithMethod(QString::fromLatin1(kLeadingStocksMethod), {});
}

rx::Signal<List> QVNThemeViewModel::getAllThemeList()
{
    const std::weak_ptr<bool> alive = _alive;
    return QVNNetWorkRequest::shareRequest()
        .getWithMethod(QStringLiteral("themes"), {})
        .map([](const QJsonObject &reply) { return entriesOf(reply); })
        .doNext([this, alive](const List &list) {
            if (alive.lock())
                _arrAllThemes = list;
        });
}

rx::Signal<QJsonObject> QVNThemeViewModel::addPortifolioTopicWithCode(const QString &eCode) const
{
    return QVNNetWorkRequest::shareRequest().postWithMethod(QString::fromLatin1(kFavorThemeMethod),
                                                            {{QStringLiteral("associatedKey"), eCode}});
}

rx::Signal<QJsonObject> QVNThemeViewModel::deletePortifolioTopicWithCode(const QStringList &eCodes) const
{
    QVariantList codes;
    for (const QString &code : eCodes)
        codes.append(code);
    return QVNNetWorkRequest::shareRequest().deleteWithMethod(QString::fromLatin1(kFavorThemeMethod),
                                                              {{QStringLiteral("associatedKeys"), codes}});
}

rx::Signal<QJsonObject> QVNThemeViewModel::delPortifolioTopicWithCode(const QString &eCode) const
{
    return QVNNetWorkRequest::shareRequest().deleteWithMethod(QString::fromLatin1(kFavorThemeMethod),
                                                              {{QStringLiteral("associatedKey"), eCode}});
}

rx::Signal<QJsonObject> QVNThemeViewModel::settopThemeWithCode(const QString &eCode, int index) const
{
    Q_UNUSED(index);
    if (!loggedIn())
        return SqlManager::shareManager().settopPortifolioThemes(eCode);
    return QVNNetWorkRequest::shareRequest().postWithMethod(QStringLiteral("users/favorTheme/setTop"),
                                                            {{QStringLiteral("associatedKey"), eCode}});
}

std::optional<rx::Signal<QVNPowerMap *>> QVNThemeViewModel::getThemesPower()
{
    if (_mutPowerCodesString.isEmpty())
        return std::nullopt;
    const QVariantMap param{{QStringLiteral("rids"), _mutPowerCodesString}};
    const rx::ReplaySubject<QVNPowerMap *> merged;
    const std::weak_ptr<bool> alive = _alive;
    // Merged once, when the reply comes, whoever subscribes: the map in place at that
    // moment takes the records (after clearData the new empty one).
    (void)QVNNetWorkRequest::shareRequest()
        .getWithMethod(QString::fromLatin1(kPowerMethod), param, int(QVNNetWorkRequest::RequestTypeInfluence))
        .subscribe(
            [this, alive, merged](const QJsonObject &reply) {
                if (!alive.lock())
                    return;
                for (const QJsonValue value : reply.value(QStringLiteral("payload")).toArray()) {
                    const auto record = fnd::mapModel<QVNPowerModel>(value);
                    if (record && !record->rid.isEmpty())
                        _powerMap->insert(record->rid, *record);
                }
                merged.sendNext(_powerMap.get());
            },
            [merged](const rx::Error &error) { merged.sendError(error); }, [merged] { merged.sendCompleted(); });
    return merged.signal();
}

void QVNThemeViewModel::updateThemesPower()
{
    const auto power = getThemesPower();
    if (!power)
        return;
    (void)power->subscribe([](QVNPowerMap *) { qDebug() << "update themes power success!"; },
                           [](const rx::Error &) {});
}

int QVNThemeViewModel::powerTimerInterval() const
{
    return _powerTimer->isActive() ? _powerTimer->interval() : 0;
}

rx::Signal<std::shared_ptr<const QVNThemeViewModel::QuoteMap>> QVNThemeViewModel::getRealThemeInfo(QObject *owner)
{
    using Out = std::shared_ptr<const QuoteMap>;
    if (_mutCodesString.isEmpty())
        return rx::Signal<Out>::empty();
    constexpr QVNRequestId id = QVNRequestId::PortifolioTheme;
    auto &manager = QVNWebSocketManager::shareManager();
    manager.sendRequest(
        id,
        QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,LingZhangGu&sub=1&mode=2&qid=%2")
            .arg(_mutCodesString, QString::number(qidValue(id))),
        owner);
    return manager.callBackPortifolioTheme().map([](const QVNWebSocketMessage &message) {
        auto map = std::make_shared<QuoteMap>();
        for (const QVNGatewayStockModel &record : message.data().RepDataStkData) {
            if (!record.Obj().isEmpty())
                map->insert(record.Obj(), record);
        }
        return Out(std::move(map));
    });
}

void QVNThemeViewModel::cancelAllSubscribe()
{
    QVNWebSocketManager::shareManager().cancelWithQid(QVNRequestId::PortifolioTheme);
}

void QVNThemeViewModel::cancelOwnedSubscribes(const QObject *owner)
{
    QVNWebSocketManager::shareManager().cancelIfOwner(QVNRequestId::PortifolioTheme, owner);
}

rx::Signal<QVNWebSocketMessage> QVNThemeViewModel::getIndexInfo(QObject *owner)
{
    constexpr QVNRequestId id = QVNRequestId::ThemeIndex;
    auto &manager = QVNWebSocketManager::shareManager();
    manager.sendRequest(
        id,
        QStringLiteral("/quote/dyna?obj=SH000001,SZ399006,SH000300&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=%1")
            .arg(qidValue(id)),
        owner);
    return manager.callBackPortifolioIndex();
}

void QVNThemeViewModel::clearData()
{
    _dataSource = List();
    _mutCodesString = QString();
    _portiCodeMap = std::make_shared<PortiCodeMap>();
    _arrAllThemes = List();
    _powerMap = std::make_shared<QVNPowerMap>();
}
