#include "Classes/Market/QVNMarketHKVC.h"

QVNMarketHKVC::QVNMarketHKVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}
