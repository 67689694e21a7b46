#include "Classes/Market/QVNMarketUSVC.h"

QVNMarketUSVC::QVNMarketUSVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}
