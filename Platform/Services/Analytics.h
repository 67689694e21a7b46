#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace services {

// The usage-analytics client. What it is told stays in memory (for the current run)
// and goes to the log as one line per entry; the application key is never logged.
class Analytics {
public:
    enum class Kind { BeginPage, EndPage, PageView, Event };

    struct Entry {
        Kind kind = Kind::Event;
        QString name;
        int seconds = 0;          // PageView only
        QVariantMap attributes;   // Event only
    };

    static Analytics &shared();

    Analytics() = default;
    Analytics(const Analytics &) = delete;
    Analytics &operator=(const Analytics &) = delete;

    // Entries are recorded only after start; starting again replaces the key.
    void start(const QString &appKey);
    [[nodiscard]] bool isStarted() const { return !_appKey.isEmpty(); }
    [[nodiscard]] QString appKey() const { return _appKey; }

    void beginLogPageView(const QString &page);
    void endLogPageView(const QString &page);
    void logPageView(const QString &page, int seconds);
    void event(const QString &eventId, const QVariantMap &attributes);

    [[nodiscard]] const QList<Entry> &entries() const { return _entries; }
    // Forgets everything (tests).
    void reset()
    {
        _appKey.clear();
        _entries.clear();
    }

private:
    void record(Entry entry);

    QString _appKey;
    QList<Entry> _entries;
};

} // namespace services
