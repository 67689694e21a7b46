#include "Classes/Alerts/ThemeAlertScreen.h"

QVNThemeAlertVC::QVNThemeAlertVC(QObject *parent)
    : QVNAlertThresholdVC(parent)
{
}

void QVNThemeAlertVC::loadDataSource()
{
    setDataSource({
        QVariantList{inputRow(QStringLiteral("题材涨至"), QStringLiteral("元")),
                     inputRow(QStringLiteral("题材跌至"), QStringLiteral("元")),
                     inputRow(QStringLiteral("日涨幅超过"), QStringLiteral("%"))},
        QVariantList{switchRow(QStringLiteral("题材卖点预警"), true)},
    });
}
