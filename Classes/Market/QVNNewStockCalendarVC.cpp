/*
 * Screen on QVNBaseVC whose only setup is a back navigation item after the base viewDidLoad.
 */
#include "Classes/Market/QVNNewStockCalendarVC.h"

QVNNewStockCalendarVC::QVNNewStockCalendarVC(QObject *parent)
    : QVNBaseVC(parent)
{
}

void QVNNewStockCalendarVC::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    setBackNavigationItem();
}
