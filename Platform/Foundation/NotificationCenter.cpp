/*
 * Keeps observers in a vector of shared pointers, in the order they were added. post() copies
 * those with the posted name into a snapshot and calls each one that is neither removed nor
 * ownerless through destruction. Removal marks entries before erasing them, so a snapshot still
 * holding them skips them. Each owner is watched once through its destroyed signal, which drops
 * all of that owner's observers.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace foundation {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString &name, QObject *owner,
                                                               Handler handler)
{
    auto observer = std::make_shared<Observer>();
    // Ids start at 1 and only grow, so 0 is never handed out.
    observer->id = ++_lastId;
    observer->name = name;
    observer->owner = owner;
    // `alive` lets post() tell a destroyed owner from a live one without dereferencing `owner`.
    observer->alive = owner;
    observer->handler = std::move(handler);
    _observers.push_back(observer);
    if (owner)
        watchOwner(owner);
    return observer->id;
}

void NotificationCenter::watchOwner(QObject *owner)
{
    // All observers of one owner share a single connection; the set keeps a second one from being
    // made.
    if (_watchedOwners.contains(owner))
        return;
    // The owner pointer is only compared, never dereferenced, once it is destroyed.
    _watchedOwners.insert(owner);
    connect(owner, &QObject::destroyed, this, [this, owner] {
        _watchedOwners.remove(owner);
        removeWhere([owner](const Observer &o) { return o.owner == owner; });
    });
}

template <class Predicate>
void NotificationCenter::removeWhere(Predicate predicate)
{
    // stable_partition keeps the survivors in their original order, which is the delivery order.
    const auto from = std::stable_partition(_observers.begin(), _observers.end(),
                                            [&](const auto &o) { return !predicate(*o); });
    // Marked before erasing so that a post() already running, whose snapshot still holds these
    // observers, skips them.
    for (auto it = from; it != _observers.end(); ++it)
        (*it)->removed = true;
    _observers.erase(from, _observers.end());
}

void NotificationCenter::removeObserver(ObserverId id)
{
    removeWhere([id](const Observer &o) { return o.id == id; });
}

void NotificationCenter::removeObserver(QObject *owner)
{
    // A null owner would match every ownerless observer, so it removes nothing.
    if (!owner)
        return;
    removeWhere([owner](const Observer &o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    if (!owner)
        return;
    removeWhere([&](const Observer &o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::post(const QString &name, const QVariant &object,
                              const QVariantMap &userInfo)
{
    // Observers can change the list while they run, so walk a snapshot; holding
    // the shared pointers keeps a handler alive while it removes itself.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto &observer : _observers) {
        if (observer->name == name)
            snapshot.push_back(observer);
    }
    if (snapshot.empty())
        return;
    const Notification notification{name, object, userInfo};
    for (const auto &observer : snapshot) {
        // An owned observer whose owner is gone is skipped even if the destroyed handler has not
        // yet removed it.
        if (observer->removed || (observer->owner && !observer->alive))
            continue;
        observer->handler(notification);
    }
}

} // namespace foundation
