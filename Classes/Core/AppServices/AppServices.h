#pragma once

#include "Classes/Core/Models/UserProfileRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace ui {
class Image;
class View;
class ViewController;
}

namespace core::appservices {

// What the lower folders ask of the folders above them (and of the shell), other than
// screens, which come from ScreenFactory. One field per service; the program fills them
// at start-up (app/AppScreens.cpp) and a test installs its own. A field may be unset:
// each says what its callers do then. Main thread only: a job for another thread
// copies the field it needs before it leaves.
//
// A service that captures a screen or a store must not outlive it: the program's
// services capture nothing and look their objects up on each call.
struct AppServices {
    // Asks for a login; one value, then completion, after a successful one. Unset: nothing shows or sends.
    std::function<reactive::Signal<reactive::Unit>()> login;

    // The logged-in user's profile kept in memory, or none. Unset: none.
    std::function<std::optional<core::models::UserProfileRecord>()> userProfile;
    // Replaces the profile kept in memory. Unset: the profile is dropped.
    std::function<void(const core::models::UserProfileRecord &profile)> setUserProfile;
    // The profile refresh ("users/me"); none while logged out. Unset: none.
    std::function<std::optional<reactive::Signal<core::models::UserProfileRecord>>()> refreshUserProfile;

    // Hands a login's device token to the push centre. Unset: the token goes nowhere.
    std::function<void(const QByteArray &deviceToken)> registerDeviceToken;
    // The WeChat application id. Unset: empty.
    std::function<QString()> weChatAppId;
    // The WeChat application secret, never logged. Unset: empty.
    std::function<QString()> weChatAppSecret;

    // A new parentless component::ShareSheetView (anything else is dropped). Unset: sharing shows nothing.
    std::function<ui::View *(const QRectF &frame, const QString &content, const QString &title,
                             const QString &shareUrl, const std::variant<ui::Image, QString> &picture)>
        makeShareSheet;
    // A new parentless red-envelope popup whose delegate is `sheet` (or none). Unset: no popup shows.
    std::function<ui::View *(ui::View *sheet)> makeRedEnvelopePopup;

    // A new parentless stockdetail::BaseEventMonitorScreen for the stock screen. Unset: the least monitor.
    std::function<ui::ViewController *()> makeEventMonitor;

    // Makes the shared code keyboards now (main thread) and returns a hold on them: they
    // live at least as long as the hold. Unset: none made ahead.
    std::function<std::shared_ptr<void>()> makeSharedKeyboards;

    // The installed services; all unset until install().
    [[nodiscard]] static const AppServices &shared();
    // Replaces every service at once.
    static void install(AppServices services);
};

} // namespace core::appservices
