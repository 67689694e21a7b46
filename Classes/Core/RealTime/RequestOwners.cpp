/*
 * Records the current owner of each request id as a guarded pointer and reports claims that take
 * an id from an unrelated live owner. claim reads the previous holder before overwriting it, then
 * asks isHandOver. A conflict goes to the handler installed with setConflictHandler, or else to
 * the default one.
 */
#include "Classes/Core/RealTime/RequestOwners.h"

#include <QtDebug>

#include <typeinfo>

namespace core::realtime {

namespace {

void defaultConflictHandler(const RequestOwners::Conflict &conflict)
{
#ifdef QT_DEBUG
    // qFatal ends the process in debug builds, so a conflict cannot pass unnoticed there; release
    // builds only log it.
    qFatal("%s", qPrintable(RequestOwners::describe(conflict)));
#else
    qWarning().noquote() << RequestOwners::describe(conflict);
#endif
}

RequestOwners::ConflictHandler &conflictHandler()
{
    // Empty until setConflictHandler installs one; built on first use.
    static RequestOwners::ConflictHandler handler;
    return handler;
}

QString nameOf(const QObject *object)
{
    if (!object)
        return QStringLiteral("(gone)");
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(object->objectName());
    // E.g. "QWidget \"chart\" at 0x1a2b": class, object name when set, then the address in
    // hexadecimal.
    return name + QStringLiteral(" at 0x%1").arg(quintptr(object), 0, 16);
}

} // namespace

void RequestOwners::claim(MarketRequestId id, QObject *owner)
{
    const int key = qidValue(id);
    // Read before the insert or remove so the displaced owner can be checked; a destroyed holder
    // reads as null and never conflicts.
    const QPointer<QObject> holder = _owners.value(key);
    if (owner)
        _owners.insert(key, owner);
    else
        _owners.remove(key);
    // A null claimer only clears the record and is never a conflict.
    if (holder && owner && !isHandOver(id, holder, owner)) {
        const Conflict conflict{id, holder, owner};
        if (const ConflictHandler &handler = conflictHandler())
            handler(conflict);
        else
            defaultConflictHandler(conflict);
    }
}

bool RequestOwners::releaseIfOwner(MarketRequestId id, const QObject *owner)
{
    if (!isOwner(id, owner))
        return false;
    _owners.remove(qidValue(id));
    return true;
}

QObject *RequestOwners::ownerOf(MarketRequestId id) const
{
    return _owners.value(qidValue(id)).data();
}

bool RequestOwners::isOwner(MarketRequestId id, const QObject *owner) const
{
    return owner && ownerOf(id) == owner;
}

bool RequestOwners::isHandOver(MarketRequestId id, const QObject *holder, const QObject *claimer)
{
    // A gone holder, a self-claim or a shared id are hand-overs whatever the classes.
    if (!holder || !claimer || holder == claimer || isSharedRequestId(id))
        return true;
    // The most derived classes: two pages of one kind hand over, a page and a screen
    // that merely derive from one base do not.
    return typeid(*holder) == typeid(*claimer);
}

QString RequestOwners::describe(const Conflict &conflict)
{
    return QStringLiteral("request id %1: %2 claimed it while %3 still owns it; unrelated owners need ids of their own")
        .arg(QString::number(qidValue(conflict.id)), nameOf(conflict.claimer), nameOf(conflict.holder));
}

RequestOwners::ConflictHandler RequestOwners::setConflictHandler(ConflictHandler handler)
{
    // Moved out before the assignment so the caller gets the old handler back; an empty one makes
    // claim fall back to the default.
    ConflictHandler previous = std::move(conflictHandler());
    conflictHandler() = std::move(handler);
    return previous;
}

} // namespace core::realtime
