#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace market {

// The request object of the A-share page: the six indexes, the top and bottom five
// by change and by five-minute change, the sector ranking and the chosen sectors'
// quotes, sent and cancelled through the shared market-data client. No state.
class AShareMarketRequests {
public:
    // The sector choice: up to six concept codes and six industry codes.
    struct SectorChoice {
        QStringList GaiNian;
        QStringList HangYe;
        bool operator==(const SectorChoice &) const = default;
    };

    // `owner` (the page) owns the requests this model sends.
    explicit AShareMarketRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    void getIndexInfo();
    void getZhangFuTop10();
    void getDieFuTop10();
    void get5MinZhangFu();
    void get5MinDieFu();
    void getHangYeSort();
    // Nothing for an empty list.
    void getHangYeZhangFu(const QStringList &codes);
    void getGaiNianZhangFu(const QStringList &codes);
    // Cancels ids 1, 3, 2, 8, 9, 6, 7 and 10, in this order, whoever asked for them.
    void cancelAllSubscribe();
    // The same ids, only those the owner still owns (the page going away).
    void cancelOwnedSubscribes() const;

    [[nodiscard]] static SectorChoice getHangyeTop3AndBottom3(const QJsonArray &ranking);

    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getIndexInfoSignal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getZhangFuTop10Signal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getDieFuTop10Signal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> get5MinZhangFuSignal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> get5MinDieFuSignal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getHangYeZhangFuSignal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getGaiNianZhangFuSignal() const;
    // Each ranking push first cancels ids 8 and 9, then maps to the sector choice.
    [[nodiscard]] reactive::Signal<SectorChoice> getHangYeSortSignal() const;

private:
    QPointer<QObject> _owner;
};

} // namespace market
