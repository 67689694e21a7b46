#include "Classes/Core/Shell/UsageStatistics.h"

#include "Platform/Services/Analytics.h"

#include <QVariantMap>

namespace {

constexpr int kPageViewSeconds = 1;
constexpr char kValueWhenUnnamed[] = "0";

} // namespace

QVNDataStatistics &QVNDataStatistics::shareStatistics()
{
    static QVNDataStatistics instance;
    return instance;
}

void QVNDataStatistics::beginStockClickCount(const QString &page)
{
    svc::Analytics::shared().beginLogPageView(page);
}

void QVNDataStatistics::endStockClickCount(const QString &page)
{
    svc::Analytics::shared().endLogPageView(page);
}

void QVNDataStatistics::logPageTheLength(const QString &page)
{
    svc::Analytics::shared().logPageView(page, kPageViewSeconds);
}

void QVNDataStatistics::clickCount(const QString &eventName, const QStringList &attributes)
{
    QVariantMap attribute;
    if (attributes.size() == 1)
        attribute.insert(attributes.at(0), QString::fromLatin1(kValueWhenUnnamed));
    else if (attributes.size() > 1)
        attribute.insert(attributes.at(0), attributes.at(1));
    svc::Analytics::shared().event(eventName, attribute);
}
