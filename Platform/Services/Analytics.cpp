/*
 * Records usage-analytics calls of the shared client as entries in memory and writes one log line
 * for each, but only after start has set a non-empty key. Every public logging call builds an
 * Entry and passes it to record, which checks isStarted before keeping or logging anything.
 */
#include "Platform/Services/Analytics.h"

#include <QDebug>

namespace services {
namespace {

// Turns a kind into the words used in the log line. Event breaks out of the switch to the return
// after it, so a value matching no case is also logged as an event.
QString kindName(Analytics::Kind kind)
{
    switch (kind) {
    case Analytics::Kind::BeginPage:
        return QStringLiteral("begin page");
    case Analytics::Kind::EndPage:
        return QStringLiteral("end page");
    case Analytics::Kind::PageView:
        return QStringLiteral("page view");
    case Analytics::Kind::Event:
        break;
    }
    return QStringLiteral("event");
}

} // namespace

// A function-local static, so there is one instance for the whole process, built on the first
// call.
Analytics &Analytics::shared()
{
    static Analytics instance;
    return instance;
}

void Analytics::start(const QString &appKey)
{
    _appKey = appKey;
    qInfo().noquote() << "analytics: started";
}

void Analytics::beginLogPageView(const QString &page)
{
    record({Kind::BeginPage, page, 0, {}});
}

void Analytics::endLogPageView(const QString &page)
{
    record({Kind::EndPage, page, 0, {}});
}

void Analytics::logPageView(const QString &page, int seconds)
{
    record({Kind::PageView, page, seconds, {}});
}

void Analytics::event(const QString &eventId, const QVariantMap &attributes)
{
    record({Kind::Event, eventId, 0, attributes});
}

// Before start, or after reset empties the key, the entry is dropped without a trace. The log line
// carries only the kind and the name, never the key, the seconds or the attributes.
void Analytics::record(Entry entry)
{
    if (!isStarted())
        return;
    qInfo().noquote() << "analytics:" << kindName(entry.kind) << entry.name;
    _entries.append(std::move(entry));
}

} // namespace services
