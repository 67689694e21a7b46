/*
 * Implements the shared profile store's requests on the shared HTTP client. getUserInfo checks the
 * saved login token. It then maps the reply into _userModel and writes the raw payload to the
 * settings store, so later reads of userModel see the fresh profile. The feedback and
 * saved-headline calls keep no state; they only shape the client's signals.
 */
#include "Classes/Account/UserProfileStore.h"

#include "Classes/Account/ApiReplyKeys.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QJsonObject>

namespace account {

namespace {

constexpr char kUserInfoPath[] = "users/me";
constexpr char kFeedbackPath[] = "feedbacks";
constexpr char kCollectionNewsPath[] = "api/users/getUserNewsInfo";

} // namespace

UserProfileStore &UserProfileStore::shared()
{
    static UserProfileStore *sharedInstance = new UserProfileStore(); // lives as long as the app
    return *sharedInstance;
}

UserProfileStore::UserProfileStore() = default;

std::optional<reactive::Signal<core::models::UserProfileRecord>> UserProfileStore::getUserInfo()
{
    // An empty login token means logged out.
    if (core::storage::SettingsStore::getLoginToken().isEmpty())
        return std::nullopt;
    return core::network::HttpClient::shareRequest()
        .getWithMethod(QString::fromLatin1(kUserInfoPath), {})
        .map([this](const QJsonObject &reply) {
            const QJsonObject payload = reply.value(QLatin1String(kPayloadKey)).toObject();
            // A payload lacking a field gives a profile with that field empty.
            _userModel = foundation::mapModel<core::models::UserProfileRecord>(payload).value_or(core::models::UserProfileRecord());
            // The cache gets the payload itself, not the mapped record, so any fields the record
            // does not hold are kept as well.
            core::storage::SettingsStore::setValue(payload.toVariantMap(), core::storage::SettingsStore::kUserInfoKey);
            return *_userModel;
        });
}

reactive::Signal<QJsonObject> UserProfileStore::userFeedbackWithParams(const QVariantMap &params)
{
    return core::network::HttpClient::shareRequest().postWithMethod(QString::fromLatin1(kFeedbackPath), params);
}

reactive::Signal<QList<headlines::HeadlineRecord>> UserProfileStore::getMyCollectionNews()
{
    return core::network::HttpClient::shareRequest()
        .getListWithMethod(QString::fromLatin1(kCollectionNewsPath), {})
        .map([](const QJsonArray &list) { return headlines::HeadlineRecord::mapHeadLines(list); });
}

} // namespace account
