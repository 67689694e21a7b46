/*
 * Passes true as the first argument of QVNMoreZhangFuVC's constructor; nothing else differs here.
 */
#include "Classes/Market/QVNMore5MinZhangFuVC.h"

QVNMore5MinZhangFuVC::QVNMore5MinZhangFuVC(QObject *parent)
    : QVNMoreZhangFuVC(true, parent)
{
}
