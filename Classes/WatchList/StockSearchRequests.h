#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

namespace watchlist {

// The stock search's requests. Holds no state of its own.
class StockSearchRequests {
public:
    // `owner` owns the code lookups (request 5, Kbspirit) this model sends.
    explicit StockSearchRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    // Cancels the lookup in flight and looks `key` up as typed (see escapeLookupInput). The signal is the
    // client's shared lookup channel: it delivers every later lookup reply, whoever
    // asked, and never fails; nothing comes while the socket is not open.
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> searchStockWithKey(const QString &key) const;

    // The logged-in watch list on the maker's API: POST "users/favorStock" with
    // "associatedKey", DELETE with "associatedKeys[]". One reply ({"message":"ok"} on
    // success) or an error. Neither touches the shared followed-code map.
    [[nodiscard]] reactive::Signal<QJsonObject> addPortfolioStockWithCode(const QString &code) const;
    [[nodiscard]] reactive::Signal<QJsonObject> delPortfolioStockWithCode(const QString &code) const;

    // The lookup input as sent: "%", "&" and "#" percent-encoded, all else as typed.
    [[nodiscard]] static QString escapeLookupInput(const QString &key);

    // True for a reply of the maker's API whose "message" is "ok".
    [[nodiscard]] static bool isOk(const QJsonObject &reply);

private:
    QPointer<QObject> _owner;
};

} // namespace watchlist
