/*
 * Keeps the single owner of the live-quote request in one guarded pointer that every static call
 * reads or writes.
 */
#include "Classes/StockDetail/QVNQuoteSubscriptionOwner.h"

namespace {

QPointer<QObject> &currentOwner()
{
    // Built on the first call; it turns null by itself when the owner is destroyed.
    static QPointer<QObject> owner;
    return owner;
}

} // namespace

void QVNQuoteSubscriptionOwner::claim(QObject *owner)
{
    currentOwner() = owner;
}

bool QVNQuoteSubscriptionOwner::releaseIfOwner(const QObject *owner)
{
    if (!isOwner(owner))
        return false;
    currentOwner().clear();
    return true;
}

QObject *QVNQuoteSubscriptionOwner::owner()
{
    return currentOwner().data();
}

bool QVNQuoteSubscriptionOwner::isOwner(const QObject *owner)
{
    return owner && currentOwner().data() == owner;
}
