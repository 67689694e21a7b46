#pragma once

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/Gateway.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QUrl>

namespace qmtest {

constexpr int kResearchWaitMs = 5000;

// A research test: the market client connected to the fixture's gateway, a window for
// screens, and a stock-screen maker that records what it is asked to open.
class ResearchTest : public MarketClientTest {
protected:
    struct Opened {
        QString name;
        QString code;
    };

    void SetUp() override
    {
        MarketClientTest::SetUp();
        qmres::init();
        core::baseui::ScreenFactory::shared().setStockDetailMaker([this](const QString &name, const QString &code, core::baseui::MarketType) {
            _opened.append({name, code});
            auto *screen = new ui::ViewController();
            screen->setObjectName(QStringLiteral("stock"));
            return screen;
        });
    }

    void TearDown() override
    {
        for (ui::OverlayView *overlay : ui::OverlayView::visibleOverlays())
            overlay->dismiss();
        _window.reset();
        core::baseui::ScreenFactory::shared().setStockDetailMaker({});
        MarketClientTest::TearDown();
    }

    // The request the gateway received for `signal`, once its reply came, as
    // "path?query" with the query decoded ("" when there is none).
    template <typename T>
    QString sentBy(const reactive::Signal<T> &signal)
    {
        gateway().clearLog();
        bool done = false;
        qmtest::ScopedSubscription d = signal.subscribe([&](const T &) { done = true; }, [&](const reactive::Error &) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kResearchWaitMs));
        d.dispose();
        if (gateway().requests().isEmpty())
            return {};
        const gateway::LoggedRequest request = gateway().requests().constLast();
        const QString query = request.query.toString(QUrl::FullyDecoded);
        return query.isEmpty() ? request.path : request.path + QLatin1Char('?') + query;
    }

    // The reply to `signal`.
    QJsonObject replyOf(const reactive::Signal<QJsonObject> &signal)
    {
        QJsonObject reply;
        bool done = false;
        qmtest::ScopedSubscription d = signal.subscribe([&](const QJsonObject &r) { reply = r; done = true; },
                                                  [&](const reactive::Error &) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kResearchWaitMs));
        d.dispose();
        return reply;
    }

    // The analyst API requests received so far, as "path?query" (decoded).
    QStringList analystRequests()
    {
        QStringList list;
        for (const gateway::LoggedRequest &request : gateway().requests()) {
            if (!request.path.startsWith(QStringLiteral("/analyst/")))
                continue;
            const QString query = request.query.toString(QUrl::FullyDecoded);
            list.append(query.isEmpty() ? request.path : request.path + QLatin1Char('?') + query);
        }
        return list;
    }

    // The number of frames equal to `frame` read so far.
    int frameCount(const QString &frame) { return int(gateway().wsFrames().count(frame)); }

    // `root` in a navigation stack of a shown window whose top screen is the app's
    // visible one.
    ui::NavigationController *showScreen(ui::ViewController *root)
    {
        _nav = showInTabBar(root);
        return _nav;
    }

    QList<Opened> _opened;
    QPointer<ui::NavigationController> _nav;
};

} // namespace qmtest
