#pragma once

#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QString>

namespace headlines {

// An article screen's client: one headline by id and the favourite requests. No state.
class ArticleRequests {
public:
    [[nodiscard]] reactive::Signal<QJsonObject> getNewsInfoById(const QString &newsId) const;
    // POST "api/users/news/add" / "api/users/news/delete" with "nid"; replies unchanged.
    [[nodiscard]] reactive::Signal<QJsonObject> collectNewsWithId(const QString &newsId) const;
    [[nodiscard]] reactive::Signal<QJsonObject> uncollectNewsWithId(const QString &newsId) const;
};

} // namespace headlines
