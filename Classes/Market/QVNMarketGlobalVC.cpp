/*
 * Constructor only: the page adds nothing to QVNBaseTableViewVC beyond passing its parent.
 */
#include "Classes/Market/QVNMarketGlobalVC.h"

QVNMarketGlobalVC::QVNMarketGlobalVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}
