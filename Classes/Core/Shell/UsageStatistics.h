#pragma once

#include <QString>
#include <QStringList>

namespace core::shell {

// The app's wrapper of the usage-analytics client.
class UsageStatistics {
public:
    static UsageStatistics &shared();

    UsageStatistics(const UsageStatistics &) = delete;
    UsageStatistics &operator=(const UsageStatistics &) = delete;

    // Start and end the timing of the named page.
    static void beginStockClickCount(const QString &page);
    static void endStockClickCount(const QString &page);
    // Records the named page as viewed for one second.
    static void logPageTheLength(const QString &page);
    // Records the event with one attribute: named by attributes[0], valued
    // attributes[1], or "0" when only the name is given. No names, no attribute.
    static void clickCount(const QString &eventName, const QStringList &attributes);

private:
    UsageStatistics() = default;
};

} // namespace core::shell
