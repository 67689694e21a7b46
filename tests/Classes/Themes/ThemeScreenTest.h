#pragma once

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qmtest {

constexpr int kThemeWaitMs = kMarketWaitMs;

// A test of the theme screens: the market-data client connected to the fixture's
// gateway, its own database, a new followed-theme store, and the screens the theme
// screens open recorded instead of made ("detail <name> <code>", "search", "messages").
class ThemeScreenTest : public MarketClientTest {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        themes::FollowedThemeStore::resetShared();
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setThemeDetailMaker([this](const QString &name, const QString &code) {
            _opened.append(QStringLiteral("detail ") + name + QLatin1Char(' ') + code);
            return new ui::ViewController();
        });
        screens.setThemeSearchMaker([this] {
            _opened.append(QStringLiteral("search"));
            return new ui::ViewController();
        });
        screens.setMessageCenterMaker([this] {
            _opened.append(QStringLiteral("messages"));
            return new ui::ViewController();
        });
        gateway().clearLog();
    }

    void TearDown() override
    {
        _window.reset();
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setThemeDetailMaker({});
        screens.setThemeSearchMaker({});
        screens.setMessageCenterMaker({});
        themes::FollowedThemeStore::resetShared();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        MarketClientTest::TearDown();
    }

    // Logged in with `codes` followed on the server, in this order.
    void logIn(const QStringList &codes)
    {
        gateway().favorThemes().setSeed(codes);
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    }

    // Logged out with `codes` (the gateway's themes) in the local table; the first code
    // is saved last, so the table reads them in the given order.
    void saveLocally(const QStringList &codes)
    {
        for (qsizetype i = codes.size() - 1; i >= 0; --i) {
            const QJsonObject theme = gateway().favorThemes().themeOf(codes.at(i));
            ASSERT_FALSE(theme.isEmpty()) << codes.at(i).toStdString();
            core::models::FollowedThemeRecord entry;
            entry.theme = core::models::ThemeRecord();
            entry.theme->name = theme.value("name").toString();
            entry.theme->iCode = theme.value("iCode").toString();
            entry.theme->eCode = codes.at(i);
            core::storage::DatabaseStore::shareManager().savePortfolioThemes(entry);
            if (i > 0)
                nextSecond();
        }
    }

    // Rows are stamped in whole seconds: waits until the clock shows the next one.
    static void nextSecond()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > now; }, kThemeWaitMs));
    }

    // Waits until everything sent so far has been answered: a sentinel frame on the
    // market socket, then a request on `httpPath` (answered after those sent before it
    // on that path when the path is delayed).
    void settle(const QString &httpPath = QStringLiteral("themes"), int requestType = 0)
    {
        const QString sentinel = QStringLiteral("/cancel?qid=99");
        core::realtime::MarketDataStore::shareManager().sendData(sentinel);
        EXPECT_TRUE(waitForFrame(sentinel));
        bool done = false;
        const qmtest::ScopedSubscription probe = core::network::HttpClient::shareRequest()
                                               .getWithMethod(httpPath, {}, requestType)
                                               .subscribe([&](const QJsonObject &) { done = true; },
                                                          [&](const reactive::Error &) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kThemeWaitMs));
        probe.dispose();
        QCoreApplication::processEvents();
    }

    // The HTTP requests since the last clearLog(), each as "METHOD path?query".
    QStringList httpLog()
    {
        QStringList out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            const QString query = r.query.toString(QUrl::FullyDecoded);
            out.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path
                       + (query.isEmpty() ? QString() : QLatin1Char('?') + query));
        }
        return out;
    }

    QStringList _opened;
};

} // namespace qmtest
