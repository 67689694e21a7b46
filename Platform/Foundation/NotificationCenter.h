#pragma once

#include "Platform/Foundation/Notification.h"

#include <QSet>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace foundation {

// Named notices delivered synchronously, in the order the observers were added.
// Main thread only: observers run on the thread that posts.
//
// An observer belongs to an owner QObject and is removed when the owner is
// destroyed. Observers may add or remove observers (themselves included) and
// post again while a notice is being delivered: delivery walks a snapshot and
// skips whoever was removed meanwhile; observers added meanwhile get later posts.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    using ObserverId = quint64;
    using Handler = std::function<void(const Notification &)>;

    NotificationCenter() = default;

    static NotificationCenter &defaultCenter();

    // A null owner keeps the observer until removeObserver(id).
    ObserverId addObserver(const QString &name, QObject *owner, Handler handler);
    void removeObserver(ObserverId id);
    void removeObserver(QObject *owner);
    void removeObserver(QObject *owner, const QString &name);

    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

private:
    struct Observer {
        ObserverId id = 0;
        QString name;
        QObject *owner = nullptr;  // identity only; `alive` says whether it still exists
        QPointer<QObject> alive;
        Handler handler;
        bool removed = false;
    };

    template <class Predicate>
    void removeWhere(Predicate predicate);
    void watchOwner(QObject *owner);

    std::vector<std::shared_ptr<Observer>> _observers;
    QSet<QObject *> _watchedOwners;
    ObserverId _lastId = 0;
};

} // namespace foundation
