/*
 * Implements the app-wide theme store: a singleton held in a function-local unique_ptr and created
 * lazily, a themes fetch that caches its parsed list in that singleton, and follow and unfollow
 * requests to "users/favorTheme". The fetch writes its cache through shared(), not through a
 * captured object, so a reply that arrives after resetShareViewmodel() is not written into the
 * destroyed model.
 */
#include "Classes/Themes/QVNThemeViewModel.h"

#include "Classes/Core/Network/QVNNetWorkRequest.h"

#include <QJsonArray>
#include <QVariantList>

namespace {
std::unique_ptr<QVNThemeViewModel> &shared()
{
    static std::unique_ptr<QVNThemeViewModel> model;
    return model;
}
} // namespace

QVNThemeViewModel &QVNThemeViewModel::shareViewmodel()
{
    // The model is created on first use and again after each reset.
    if (!shared())
        shared() = std::make_unique<QVNThemeViewModel>();
    return *shared();
}

void QVNThemeViewModel::resetShareViewmodel()
{
    shared().reset();
}

rx::Signal<QList<QVNPortifolioThemeModel>> QVNThemeViewModel::getAllThemeList()
{
    return QVNNetWorkRequest::shareRequest()
        .getWithMethod(QStringLiteral("themes"), {})
        .map([](const QJsonObject &reply) {
            // A payload that does not map yields an empty list, and that empty list still replaces
            // the cache.
            const auto list = fnd::mapArray<QVNPortifolioThemeModel>(reply.value(QStringLiteral("payload")).toArray());
            return list.value_or(QList<QVNPortifolioThemeModel>());
        })
        .doNext([](const QList<QVNPortifolioThemeModel> &list) {
            // When no model exists at delivery, the list still reaches subscribers but is not
            // cached.
            if (shared())
                shared()->_arrAllThemes = list;
        });
}

rx::Signal<QJsonObject> QVNThemeViewModel::addPortifolioTopicWithCode(const QString &eCode) const
{
    return QVNNetWorkRequest::shareRequest().postWithMethod(QStringLiteral("users/favorTheme"),
                                                            {{QStringLiteral("associatedKey"), eCode}});
}

rx::Signal<QJsonObject> QVNThemeViewModel::deletePortifolioTopicWithCode(const QStringList &eCodes) const
{
    // The codes are copied into a QVariantList so the parameter holds all of them as one list
    // value under "associatedKeys".
    QVariantList codes;
    for (const QString &code : eCodes)
        codes.append(code);
    return QVNNetWorkRequest::shareRequest().deleteWithMethod(QStringLiteral("users/favorTheme"),
                                                              {{QStringLiteral("associatedKeys"), codes}});
}
