#include "Classes/Account/UserProfileStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QJsonObject>

namespace {

constexpr char kUserInfoPath[] = "users/me";
constexpr char kPayloadKey[] = "payload";
constexpr char kFeedbackPath[] = "feedbacks";
constexpr char kCollectionNewsPath[] = "api/users/getUserNewsInfo";

} // namespace

QVNMineViewModel &QVNMineViewModel::shareViewModel()
{
    static QVNMineViewModel *shared = [] {
        auto *model = new QVNMineViewModel(); // lives as long as the app
        CustomUserDefault::setUserProfileSource(model);
        return model;
    }();
    return *shared;
}

QVNMineViewModel::QVNMineViewModel() = default;

std::optional<rx::Signal<QVNUserInfoModel>> QVNMineViewModel::getUserInfo()
{
    if (CustomUserDefault::getLoginToken().isEmpty())
        return std::nullopt;
    return QVNNetWorkRequest::shareRequest()
        .getWithMethod(QString::fromLatin1(kUserInfoPath), {})
        .map([this](const QJsonObject &reply) {
            const QJsonObject payload = reply.value(QLatin1String(kPayloadKey)).toObject();
            // A payload lacking a field gives a profile with that field empty.
            _userModel = fnd::mapModel<QVNUserInfoModel>(payload).value_or(QVNUserInfoModel());
            CustomUserDefault::setValue(payload.toVariantMap(), CustomUserDefault::kUserInfoKey);
            return *_userModel;
        });
}

rx::Signal<QJsonObject> QVNMineViewModel::userFeedbackWithParams(const QVariantMap &params)
{
    return QVNNetWorkRequest::shareRequest().postWithMethod(QString::fromLatin1(kFeedbackPath), params);
}

rx::Signal<QList<QVNHeadLineNewsModel>> QVNMineViewModel::getMyCollectionNews()
{
    return QVNNetWorkRequest::shareRequest()
        .getListWithMethod(QString::fromLatin1(kCollectionNewsPath), {})
        .map([](const QJsonArray &list) { return QVNHeadLineNewsModel::mapHeadLines(list); });
}
