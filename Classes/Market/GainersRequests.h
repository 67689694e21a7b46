#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QObject>
#include <QPointer>

namespace market {

// The request texts of the two full-market rankings: by a chosen column (id 11) and by
// five-minute change (id 12), both pushed until cancelled. No state.
class GainersRequests {
public:
    // `owner` (the list screen) owns the requests this model sends.
    explicit GainersRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    // Cancels id 11, then sends its text ordered by the column and direction codes.
    void getAllZhangFu(int mainSortType, int sortType);
    // Cancels id 12, builds the text, cancels id 12 again, then sends it.
    void getAll5MinZhangFu(int mainSortType, int sortType);
    // The fixed texts (change in percent / five-minute change, descending).
    reactive::Signal<core::realtime::MarketReplyRecord> getAllZhangFu();
    reactive::Signal<core::realtime::MarketReplyRecord> getAll5MinZhangFu();
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getAllZhangFuSignal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getAll5MinZhangFuSignal() const;
    // Cancels id 11, then id 12, whoever asked for them.
    void cancelAllSubscribe();
    // The same, each only while the owner still owns it.
    void cancelOwnedSubscribes() const;

    [[nodiscard]] static QString allZhangFuText(int mainSortType, int sortType);
    [[nodiscard]] static QString all5MinZhangFuText(int mainSortType, int sortType);

private:
    QPointer<QObject> _owner;
};

} // namespace market
