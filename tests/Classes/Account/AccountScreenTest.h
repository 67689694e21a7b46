#pragma once

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/Classes/Account/AccountServices.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/Gateway.h"
#include "tests/support/Taps.h"

#include <QStringList>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qmtest {

constexpr int kAccountWaitMs = 5000;

// A test of the account screens: its own home and gateway, a fresh database, a window
// that shows one navigation stack, the account's profile services, no login, and the
// message centre recorded instead of made.
class AccountScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        ui::Animation::setInstant(true);
        core::baseui::ScreenFactory::shared().setMessageCenterMaker([this] {
            _opened.append(QStringLiteral("messages"));
            return new ui::ViewController();
        });
        _services.emplace(withAccountProfile());
        gateway().clearLog();
    }

    void TearDown() override
    {
        _window.reset();
        core::baseui::ScreenFactory::shared().setMessageCenterMaker({});
        _services.reset();
        core::storage::SettingsStore::removeLoginToken();
        ui::Animation::setInstant(false);
        core::storage::DatabaseStore::resetShared();
        AppTest::TearDown();
    }

    // `root` on a navigation stack in a shown window; the window owns both.
    ui::NavigationController *show(ui::ViewController *root)
    {
        if (!_window)
            _window = std::make_unique<ui::Window>();
        auto *nav = new ui::NavigationController(root);
        _window->setRootViewController(nav);
        _window->makeKeyAndVisible();
        return nav;
    }

    // A login as the login screen would end one: token stored, profile set, then one
    // value and completion. Counts how often a login was asked for.
    void installLogin(const QString &mobile)
    {
        core::appservices::AppServices services = core::appservices::AppServices::shared();
        services.login = [this, mobile] {
            ++_loginsAsked;
            core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
            core::storage::SettingsStore::updateUserInfoWithInfo(QJsonObject{{"mobile", mobile}, {"_id", "u1"}});
            return reactive::Signal<reactive::Unit>::just(reactive::Unit{});
        };
        _services.reset();
        _services.emplace(std::move(services));
    }

    // The HTTP requests since the last clearLog(), each as "METHOD path".
    QStringList httpLog() const
    {
        QStringList out;
        for (const gateway::LoggedRequest &r : const_cast<AccountScreenTest *>(this)->gateway().requests())
            out.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
        return out;
    }

    static void tapBarItem(ui::BarButtonItem *item)
    {
        ASSERT_NE(item, nullptr);
        QWidget *button = item->customView();
        ASSERT_NE(button, nullptr);
        qmtest::tap(button);
    }

    std::unique_ptr<ui::Window> _window;
    std::optional<AppServicesScope> _services;
    QStringList _opened;
    int _loginsAsked = 0;
};

} // namespace qmtest
