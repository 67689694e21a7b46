#include "Classes/Market/FiveMinuteGainersScreen.h"

QVNMore5MinZhangFuVC::QVNMore5MinZhangFuVC(QObject *parent)
    : QVNMoreZhangFuVC(true, parent)
{
}
