/*
 * Forwards page timing, page views and events to the shared analytics client. The class keeps no
 * state, so each call goes straight through.
 */
#include "Classes/Core/Shell/UsageStatistics.h"

#include "Platform/Services/Analytics.h"

#include <QVariantMap>

namespace core::shell {

namespace {

// Every logPageTheLength call reports this fixed duration, however long the page was really shown.
constexpr int kPageViewSeconds = 1;
constexpr char kValueWhenUnnamed[] = "0";

} // namespace

UsageStatistics &UsageStatistics::shared()
{
    static UsageStatistics instance;
    return instance;
}

void UsageStatistics::beginStockClickCount(const QString &page)
{
    services::Analytics::shared().beginLogPageView(page);
}

void UsageStatistics::endStockClickCount(const QString &page)
{
    services::Analytics::shared().endLogPageView(page);
}

void UsageStatistics::logPageTheLength(const QString &page)
{
    services::Analytics::shared().logPageView(page, kPageViewSeconds);
}

void UsageStatistics::clickCount(const QString &eventName, const QStringList &attributes)
{
    // Entries past the second are ignored. For example, {"share", "wechat", "x"} sends {share:
    // wechat}, and an empty list sends an empty map.
    QVariantMap attribute;
    if (attributes.size() == 1)
        attribute.insert(attributes.at(0), QString::fromLatin1(kValueWhenUnnamed));
    else if (attributes.size() > 1)
        attribute.insert(attributes.at(0), attributes.at(1));
    services::Analytics::shared().event(eventName, attribute);
}

} // namespace core::shell
