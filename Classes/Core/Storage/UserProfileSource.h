#pragma once

#include "Classes/Core/Models/UserProfileRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace core {

// The keeper of the logged-in user's profile in memory, which the account layer
// provides. The settings store reaches it through this interface because the
// profile refresh needs the HTTP client, which sits above storage.
class UserProfileSource {
public:
    virtual ~UserProfileSource() = default;

    // The in-memory profile, or none before a login or refresh has set one.
    [[nodiscard]] virtual std::optional<UserProfileRecord> userModel() const = 0;
    virtual void setUserModel(const UserProfileRecord &model) = 0;
    // The profile refresh ("users/me"); none when no login token is stored.
    [[nodiscard]] virtual std::optional<rx::Signal<UserProfileRecord>> getUserInfo() = 0;

    // Saved headlines and the account's lists (a headline travels as its JSON record).
    // The account keeps none of them on the device: no headline is collected, adding
    // or removing one changes nothing, and the lists are none.
    [[nodiscard]] virtual bool isCollectionNews(const QString &) const { return false; }
    virtual void addNewsToCollection(const QJsonObject &) {}
    virtual void deleteNewsFromCollection(const QJsonObject &) {}
    [[nodiscard]] virtual std::optional<QJsonArray> getPortfolioNews() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<QJsonArray> getPortfolioStocks() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<QJsonArray> getPortfolioTopics() const { return std::nullopt; }
};

} // namespace core
