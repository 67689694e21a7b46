#pragma once

#include <QObject>
#include <QPointer>

// Which screen owns the live-quote request (request id 17). Every stock screen and
// the index screen share that one id on the gateway, and the screen that asked last
// owns it. A screen claims it when it asks for its quote; a screen that goes away
// (or stops) cancels the request only when releaseIfOwner() says it still owned it,
// so leaving a screen never ends the subscription of the screen shown after it.
//
//   QVNQuoteSubscriptionOwner::claim(this);
//   viewModel.getAllStockInfoByCode(code);
//   ...
//   if (QVNQuoteSubscriptionOwner::releaseIfOwner(this))
//       viewModel.cancelAllSubscribe();
//
// An owner that is destroyed without releasing simply stops owning (the record is a
// guarded pointer). Main thread only.
class QVNQuoteSubscriptionOwner {
public:
    QVNQuoteSubscriptionOwner() = delete;

    // `owner` now owns request id 17 (a null owner clears the record).
    static void claim(QObject *owner);
    // True, and the record cleared, when `owner` owns request id 17; false otherwise.
    // The caller cancels the request when this returns true.
    static bool releaseIfOwner(const QObject *owner);
    // The current owner, or null.
    [[nodiscard]] static QObject *owner();
    [[nodiscard]] static bool isOwner(const QObject *owner);
};
