/*
 * Shared fixture for the alert-message tests. Each test starts from a reset shared database and
 * standard defaults before the market client connects. On teardown, overlays, the window and
 * deferred deletions go first, then the login token is removed and the stores are reset again.
 * showScreen keeps its navigation controller in a guarded pointer, so waitForTopOver sees null
 * once the controller is gone. store writes one record at a fixed Beijing time through the shared
 * database, so screens have rows to list.
 */
#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/MarketClientTest.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

namespace alerts_test {

// Upper bound in milliseconds for the poll in waitForTopOver.
constexpr int kWaitMs = 10000;

// A message screen test: the market client connected to the fixture's gateway, an
// empty inbox and settings, and a window whose top screen counts as the visible one.
class AlertsTest : public qmtest::MarketClientTest {
protected:
    void SetUp() override
    {
        // Both stores are reset before the base SetUp, so the client never starts on rows or
        // settings a previous test left behind.
        core::storage::DatabaseStore::resetShared();
        foundation::UserDefaults::resetStandard();
        qmtest::MarketClientTest::SetUp();
        qmres::init();
    }

    void TearDown() override
    {
        // Overlays and the window go first, and the DeferredDelete flush runs after them. Widgets
        // scheduled for deletion are then destroyed before the login token and the stores are
        // cleared.
        for (ui::OverlayView *overlay : ui::OverlayView::visibleOverlays())
            overlay->dismiss();
        _window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::storage::SettingsStore::removeLoginToken();
        qmtest::MarketClientTest::TearDown();
        core::storage::DatabaseStore::resetShared();
        foundation::UserDefaults::resetStandard();
    }

    ui::NavigationController *showScreen(ui::ViewController *root)
    {
        _nav = showInTabBar(root);
        // One pass of the event loop lets work queued by showing the screen run before the test
        // inspects it.
        QCoreApplication::processEvents();
        return _nav;
    }

    // Waits until a screen other than `below` is on top, and returns it.
    ui::ViewController *waitForTopOver(ui::ViewController *below)
    {
        ui::ViewController *top = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // If the navigation controller has been destroyed, the guarded pointer reads null
                // and top stays null.
                top = _nav ? _nav->topViewController() : nullptr;
                return top && top != below;
            },
            kWaitMs);
        // On timeout, top is either still below or null, and both cases return null.
        return top != below ? top : nullptr;
    }

    static ui::Button *rightButton(ui::ViewController *screen)
    {
        ui::BarButtonItem *item = screen->navigationItem()->rightBarButtonItem();
        // Null when the screen has no right item or its custom view is not a Button.
        return item ? qobject_cast<ui::Button *>(item->customView()) : nullptr;
    }

    static double beijing(int year, int month, int day, int hour, int minute)
    {
        // A fixed UTC+8 offset, so the result does not depend on the machine's zone. For example,
        // 2016-02-18 09:41 gives the epoch second of 01:41 UTC that day.
        const QDateTime at(QDate(year, month, day), QTime(hour, minute), QTimeZone(8 * 3600));
        return double(at.toSecsSinceEpoch());
    }

    // Stores one message, unread unless said otherwise.
    static void store(qint64 type, qint64 rule, const QString &name, const QString &code, const QString &price,
                      const QString &pdfUrl = {}, bool read = false)
    {
        core::models::AlertMessageRecord m;
        m.name = name;
        m.sCode = code;
        m.price = price;
        m.pdfUrl = pdfUrl;
        // Every stored message gets the same time, so no ordering among them can come from their
        // timestamps.
        m.time = beijing(2016, 2, 18, 9, 41);
        m.messageType = type;
        m.policyType = rule;
        m.hasRead = read ? 1 : 0;
        core::storage::DatabaseStore::shareManager().saveAlertMessage(m);
    }

    QPointer<ui::NavigationController> _nav;
};

} // namespace alerts_test
