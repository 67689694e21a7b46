#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace market {

// The requests of the sector lists: the ranking of every sector (id 15, pushed) and
// the quotes of the sectors of one kind (id 16, one answer each). No state.
class SectorListRequests {
public:
    // `owner` (the list screen) owns the requests this model sends.
    explicit SectorListRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    // The type does not change the text.
    void getAllBanKuaiByType(int type);
    // Each ranking value first cancels ids 16 and 9, then passes on.
    [[nodiscard]] reactive::Signal<QJsonObject> getAllBanKuaiSignal() const;
    // Type 1: concept codes ("B$993", "B$994"); any other: industry codes ("B$991").
    [[nodiscard]] static QStringList getBanKuaiByType(int type, const QJsonArray &source);
    // Cancels id 16; sends the quote request when there is a code.
    void getHangYeZhangFu(const QStringList &codes, int mainSortType, int sortType);
    // No cancel first; an empty signal that completes at once for no codes.
    reactive::Signal<core::realtime::MarketReplyRecord> getHangYeZhangFu(const QStringList &codes);
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getHangYeZhangFuSignal() const;
    // Cancels id 15, then id 16, whoever asked for them.
    void cancelAllSubscribe();
    // The same, each only while the owner still owns it.
    void cancelOwnedSubscribes() const;

private:
    QPointer<QObject> _owner;
};

} // namespace market
