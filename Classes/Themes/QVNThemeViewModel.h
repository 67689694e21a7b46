#pragma once

#include "Classes/Core/Models/QVNPortifolioThemeModel.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

// The followed-theme store, one for the app. Only what the theme search needs is here
// so far: all themes, the follow map, and following and unfollowing on the server.
class QVNThemeViewModel {
public:
    using PortiCodeMap = QMap<QString, QString>;

    static QVNThemeViewModel &shareViewmodel();
    // For tests: the next shareViewmodel() starts empty.
    static void resetShareViewmodel();

    // GET "themes": every delivered list becomes the cache and is what subscribers get.
    [[nodiscard]] rx::Signal<QList<QVNPortifolioThemeModel>> getAllThemeList();
    [[nodiscard]] const QList<QVNPortifolioThemeModel> &getAllThemes() const { return _arrAllThemes; }
    // The live follow map (iCode -> ""); callers edit it in place.
    [[nodiscard]] std::shared_ptr<PortiCodeMap> getPortiCodeMap() const { return _portiCodeMap; }

    [[nodiscard]] rx::Signal<QJsonObject> addPortifolioTopicWithCode(const QString &eCode) const;
    [[nodiscard]] rx::Signal<QJsonObject> deletePortifolioTopicWithCode(const QStringList &eCodes) const;

private:
    QList<QVNPortifolioThemeModel> _arrAllThemes;
    std::shared_ptr<PortiCodeMap> _portiCodeMap = std::make_shared<PortiCodeMap>();
};
