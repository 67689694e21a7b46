#pragma once

#include "Classes/Core/Models/UserProfileRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace ui {
class Image;
class View;
class ViewController;
}

namespace core {

// What the lower folders ask of the folders above them (and of the shell), other than
// screens, which come from ScreenFactory. One field per service; the program fills them
// at start-up (app/AppScreens.cpp) and a test installs its own. A field may be unset:
// each says what its callers do then. Main thread only: a job for another thread
// copies the field it needs before it leaves.
//
// A service that captures a screen or a store must not outlive it: the program's
// services capture nothing and look their objects up on each call.
struct AppServices {
    // Ends the current login, shows the login screen and sends one value (then completes)
    // after a successful login; a login closed without success never sends. Unset: nothing is shown, nothing sent.
    std::function<rx::Signal<rx::Unit>()> login;

    // The logged-in user's profile kept in memory, or none. Unset: none.
    std::function<std::optional<UserProfileRecord>()> userProfile;
    // Replaces the profile kept in memory. Unset: the profile is dropped.
    std::function<void(const UserProfileRecord &profile)> setUserProfile;
    // The profile refresh ("users/me"); none while logged out. Unset: none.
    std::function<std::optional<rx::Signal<UserProfileRecord>>()> refreshUserProfile;

    // Hands the device token of a login to the push centre. Unset: the token goes nowhere.
    std::function<void(const QByteArray &deviceToken)> registerDeviceToken;
    // The WeChat application id. Unset: empty.
    std::function<QString()> weChatAppId;
    // The WeChat application secret, never logged. Unset: empty.
    std::function<QString()> weChatAppSecret;

    // A new share sheet (a component::ShareSheetView, without parent) for a text, a title,
    // an address and a picture (or the picture's address). Unset: null, and the share button shows nothing.
    std::function<ui::View *(const QRectF &frame, const QString &content, const QString &title,
                             const QString &shareUrl, const std::variant<ui::Image, QString> &picture)>
        makeShareSheet;
    // A new red-envelope popup, without parent, that tells `sheet` (a component::ShareSheetView, or null)
    // of its buttons. Unset: null, and no popup shows.
    std::function<ui::View *(ui::View *sheet)> makeRedEnvelopePopup;

    // A new abnormal-move monitor for the stock screen (a stock::BaseEventMonitorScreen, without
    // parent). Unset, or anything else made: the stock screen's least monitor (no header, no rows).
    std::function<ui::ViewController *()> makeEventMonitor;

    // Makes the shared stock-code keyboards; run once per launch on a background thread, so it
    // touches no widget. Unset: nothing is made ahead.
    std::function<void()> makeSharedKeyboards;

    // The installed services; all unset until install().
    [[nodiscard]] static const AppServices &shared();
    // Replaces every service at once.
    static void install(AppServices services);
};

} // namespace core
