/*
 * Tests of the shared MarketDataStore client run through this fixture against the local gateway.
 * SetUp applies short timings, probe-based reachability and an active application, counts
 * connected and failed notifications, and registers a "/probe" route that answers probeData().
 * Tests then store a token, wait for the connection, record every subject into _deliveries and
 * send requests. expectValue checks a recorded delivery against probeData() by kind. TearDown
 * undoes SetUp, disposing the subscriptions before resetting the shared client.
 */
#pragma once

// The fixture of the market-data client's tests against the local gateway.
#include "Classes/Core/RealTime/MarketDataStore.h"

#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/Gateway.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace wstest {

// Upper bound for each qWaitFor below; the wait returns as soon as its condition holds, so the
// full time is spent only when a test is failing.
constexpr int kWaitMs = 5000;

// The client's intervals at test scale; one test per interval runs at its real value.
inline core::realtime::MarketDataStore::Timings shortTimings()
{
    core::realtime::MarketDataStore::Timings timings;
    timings.watchdogMs = 300;
    timings.reopenDelayMs = 200;
    timings.tokenRetryInitialMs = 100;
    timings.tokenRetryMaxMs = 800;
    timings.reachability.probeIntervalMs = 100;
    timings.reachability.probeTimeoutMs = 400;
    timings.reachability.quietMs = 500;
    return timings;
}

inline const core::realtime::MarketDataStore::Timings kShort = shortTimings();
// Several watchdog and reopen periods: had either been due, it would have fired.
constexpr int kQuietMs = 1200;

// Notification names as QString, the form the observer calls in SetUp and TearDown take.
inline const QString kConnected = QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketConnected);
inline const QString kFailed = QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketFailed);

// What the "/probe" request path answers: one of every part a channel may deliver.
inline QJsonObject probeData()
{
    // The single quote entry, Obj "SH600000" with ZuiXinJia "1.5", is what expectValue checks for
    // Kind::M; whole-object and per-key comparisons for the other kinds use this same function.
    return QJsonObject{
        {QStringLiteral("Id"), QStringLiteral("probe")},
        {QStringLiteral("RepDataStkData"),
         QJsonArray{QJsonObject{{QStringLiteral("Obj"), QStringLiteral("SH600000")},
                                {QStringLiteral("ZuiXinJia"), QStringLiteral("1.5")}}}},
        {QStringLiteral("JsonTbl"), QJsonArray{QJsonArray{QJsonArray{1, 2, 3}}}},
        {QStringLiteral("RepDataZhiBiaoShuChu"), QJsonArray{QJsonObject{{QStringLiteral("MA5"), 1.5}}}},
    };
}

using Value = std::variant<core::realtime::MarketReplyRecord, QJsonObject, QJsonValue>;

// One emission seen by recordAllSubjects: the subject's name and its value, held in the variant
// alternative matching that subject's type.
struct Delivery {
    QString subject;
    Value value;
};

// Picks the branch of expectValue, and with it the variant alternative and check applied to a
// delivery.
enum class Kind { M, D, J, Z, R };

class MarketDataSocketTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // These static settings are set before any test reaches shareManager(), and TearDown
        // restores the defaults.
        core::realtime::MarketDataStore::setTimings(kShort);
        // Tests see the gateway come and go; a system monitor would not.
        core::realtime::MarketDataStore::setReachabilitySource(Reachability::Source::Probe);
        core::realtime::MarketDataStore::setApplicationActive(true);
        auto &center = foundation::NotificationCenter::defaultCenter();
        // Both lambdas capture this and are keyed on _observer, so TearDown's single
        // removeObserver drops them before the fixture is destroyed.
        center.addObserver(kConnected, &_observer, [this](const foundation::Notification &) { ++_connected; });
        center.addObserver(kFailed, &_observer, [this](const foundation::Notification &) { ++_failed; });
        gateway().wsRoute(QStringLiteral("/probe"), [](const gateway::WsRequest &) { return probeData(); });
    }

    void TearDown() override
    {
        // Disposing first stops the recording lambdas, which capture this, before the shared
        // client is reset; timings go back to a default Timings, reachability to Automatic and the
        // application to inactive.
        _subscriptions.dispose();
        core::realtime::MarketDataStore::resetShareManager();
        core::realtime::MarketDataStore::setTimings({});
        core::realtime::MarketDataStore::setReachabilitySource(Reachability::Source::Automatic);
        foundation::NotificationCenter::defaultCenter().removeObserver(&_observer);
        core::realtime::MarketDataStore::setApplicationActive(false);
        AppTest::TearDown();
    }

    core::realtime::MarketDataStore &manager() { return core::realtime::MarketDataStore::shareManager(); }

    // A valid token in settings key 1, so that the client connects at once.
    QString storeToken(gateway::Gateway &issuer)
    {
        // The token goes under the gateway access-token key and is also returned to the caller.
        const QString token = issuer.issueAccessToken();
        core::storage::SettingsStore::setValue(token, core::storage::SettingsStore::kGatewayAccessTokenKey);
        return token;
    }

    // Starts the client if need be, and waits for its `connections`-th connection to be open.
    [[nodiscard]] bool waitOpen(int connections = 1)
    {
        // Both conditions are needed: the counter proves the requested number of connections
        // happened, and readyState proves one is open now. After a reopen, waitOpen(2) waits for
        // the second connected notification even though the first already counted one.
        core::realtime::MarketDataStore &client = manager();
        return QTest::qWaitFor(
            [&] { return _connected >= connections && client.readyState() == core::realtime::MarketDataStore::OPEN; },
            kWaitMs);
    }

    // The WebSocket handshakes the gateway has seen.
    [[nodiscard]] QList<gateway::LoggedRequest> handshakes()
    {
        // Keeps only requests on "/ws" from the gateway's log, so the list length counts the
        // socket connections the gateway has seen.
        QList<gateway::LoggedRequest> found;
        for (const gateway::LoggedRequest &request : gateway().requests()) {
            if (request.path == QLatin1String("/ws"))
                found.append(request);
        }
        return found;
    }

    void recordAllSubjects()
    {
        core::realtime::MarketDataStore &client = manager();
// QM_WEBSOCKET_SUBJECTS expands this once per (name, Type) pair, subscribing to
// nameAmong(anyOwner) and recording #name as the subject. Each Type must be one of Value's
// alternatives, or the in_place_type construction does not compile.
#define QM_RECORD(name, Type) \
    _subscriptions += client.name##Among(core::realtime::MarketDataStore::anyOwner).subscribe([this](const Type &value) { \
        _deliveries.append(Delivery{QStringLiteral(#name), Value(std::in_place_type<Type>, value)}); \
    });
        QM_WEBSOCKET_SUBJECTS(QM_RECORD)
#undef QM_RECORD
        _subscriptions += client.callBackSubject().subscribe([this](const core::realtime::MarketReplyRecord &value) {
            // callBackSubject is recorded separately, under its own name, because it is not
            // reached through the macro's Among calls.
            _deliveries.append(Delivery{QStringLiteral("callBackSubject"),
                                        Value(std::in_place_type<core::realtime::MarketReplyRecord>, value)});
        });
    }

    [[nodiscard]] bool sendAndWait(const QString &request)
    {
        // Clearing first keeps earlier traffic from satisfying the wait. The wait ends at the
        // first delivery of any subject, so callers check which one arrived.
        _deliveries.clear();
        manager().sendData(request);
        return QTest::qWaitFor([&] { return !_deliveries.isEmpty(); }, kWaitMs);
    }

    // Serves only as the key that groups the two observers for removal.
    QObject _observer;
    // Incremented by the notification lambdas and never reset during a test, so waitOpen counts
    // from the start of the test.
    int _connected = 0;
    int _failed = 0;
    QList<Delivery> _deliveries;
    reactive::CompositeDisposable _subscriptions;
};

// Qid is compared as text, e.g. qid 7 against "7". The ASSERT_ macros here return only from this
// helper, not from the calling test.
inline void expectValue(const Delivery &delivery, Kind kind, int qid)
{
    const QString qidText = QString::number(qid);
    switch (kind) {
    case Kind::M: {
        const auto *message = std::get_if<core::realtime::MarketReplyRecord>(&delivery.value);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Qid, qidText);
        // Exactly one quote entry, with ZuiXinJia "1.5", as in probeData().
        ASSERT_EQ(message->data().RepDataStkData.size(), 1);
        EXPECT_EQ(message->data().RepDataStkData[0].ZuiXinJia(), QStringLiteral("1.5"));
        break;
    }
    case Kind::D: {
        const auto *data = std::get_if<QJsonObject>(&delivery.value);
        ASSERT_TRUE(data);
        // The whole data object must equal probeData().
        EXPECT_EQ(*data, probeData());
        break;
    }
    case Kind::R: {
        const auto *reply = std::get_if<QJsonObject>(&delivery.value);
        ASSERT_TRUE(reply);
        // A reply object carrying the request's Qid under "Qid" and probeData() under "Data".
        EXPECT_EQ(reply->value(QStringLiteral("Qid")).toString(), qidText);
        EXPECT_EQ(reply->value(QStringLiteral("Data")).toObject(), probeData());
        break;
    }
    case Kind::J:
    case Kind::Z: {
        const auto *part = std::get_if<QJsonValue>(&delivery.value);
        ASSERT_TRUE(part);
        // J and Z compare the raw JSON part under their key with probeData()'s value for that key.
        const char *key = kind == Kind::J ? "JsonTbl" : "RepDataZhiBiaoShuChu";
        EXPECT_EQ(*part, probeData().value(QLatin1String(key)));
        break;
    }
    }
}

} // namespace wstest

using namespace wstest;
