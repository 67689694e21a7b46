/*
 * Builds the abnormal-move request and hands it to the shared network request, returning that
 * request's reply signal unchanged.
 */
#include "Classes/StockDetail/QVNDynMonitorViewModel.h"

#include "Classes/Core/Network/QVNNetWorkRequest.h"

#include <QVariantMap>

QVNDynMonitorViewModel::QVNDynMonitorViewModel(QObject *parent)
    : QObject(parent)
{
}

rx::Signal<QJsonObject> QVNDynMonitorViewModel::getAbnormalDptWithEcode(const QString &eCode, int sourceType) const
{
    const QVariantMap param{{QStringLiteral("sourceType"), QString::number(sourceType)}};
    // E.g. "SH600000" and 0 give GET stocks/SH600000/abnormal with sourceType "0".
    return QVNNetWorkRequest::shareRequest().getWithMethod(QStringLiteral("stocks/%1/abnormal").arg(eCode), param);
}
