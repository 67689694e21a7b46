#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace market {

// The requests of a block's constituents: the member codes by block name (id 21, one
// answer) and their quotes in a chosen order (id 22, pushed). No state.
class BlockMembersRequests {
public:
    // `owner` (the list screen) owns the requests this model sends; the theme detail
    // screen sends requests of ids 21 and 22 too.
    explicit BlockMembersRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    // The name goes into the block path with "&", "=", "#", "?", "%", "+" and spaces
    // percent-encoded, so a name cannot change the request's other parameters.
    void getBlockComponentByName(const QString &name);
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getBlockComponentSignal() const;
    // Cancels id 22; sends its text when there is a code.
    void getDetailInfoByCodes(const QStringList &codes, int mainSortType, int sortType);
    // Cancels id 22; ordered by change, descending; an empty signal for no codes.
    reactive::Signal<core::realtime::MarketReplyRecord> getDetailInfoByCodes(const QStringList &codes);
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getDetailInfoSignal() const;
    // Cancels id 21, then id 22, whoever asked for them.
    void cancelAllSubscribe();
    // The same, each only while the owner still owns it.
    void cancelOwnedSubscribes() const;

private:
    QPointer<QObject> _owner;
};

} // namespace market
