#pragma once

#include "Classes/Core/Models/UserProfileRecord.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace account {

// The account's shared view model: the logged-in user's profile in memory, its refresh
// from "users/me" and the cached copy of that reply. The settings store reaches the
// shared instance through the profile services (core::appservices::AppServices) the program installs.
class UserProfileStore {
public:
    static UserProfileStore &shared();

    [[nodiscard]] std::optional<core::models::UserProfileRecord> userModel() const { return _userModel; }
    void setUserModel(const core::models::UserProfileRecord &model) { _userModel = model; }

    // None, and no request, while logged out. Otherwise GET "users/me": the reply's
    // "payload" becomes the profile and is cached unchanged in the settings store; a
    // failed request leaves both as they were.
    [[nodiscard]] std::optional<reactive::Signal<core::models::UserProfileRecord>> getUserInfo();

    // POST "feedbacks" with the dictionary as form parameters ("mobile", "name",
    // "content"); the request's signal.
    [[nodiscard]] reactive::Signal<QJsonObject> userFeedbackWithParams(const QVariantMap &params);
    // GET "api/users/getUserNewsInfo": the saved headlines of the account, from a bare
    // list or a "payload" list; elements that are not headline records are skipped.
    [[nodiscard]] reactive::Signal<QList<headlines::HeadlineRecord>> getMyCollectionNews();
    // The account's settings are not kept here: none, and no request.
    [[nodiscard]] std::optional<QJsonObject> userSetting() const { return std::nullopt; }

    // Four flags of the influence screens; they start empty and nothing sets them yet.
    std::optional<double> netPowerStockSellFlag;
    std::optional<double> netPowerStockBuyFlag;
    std::optional<double> netPowerTopicSellFlag;
    std::optional<double> netPowerTopicBuyFlag;

private:
    UserProfileStore();

    std::optional<core::models::UserProfileRecord> _userModel;
};

} // namespace account
