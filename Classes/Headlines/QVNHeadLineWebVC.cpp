/*
 * Sets up the pager screen; on load, it adds only the back navigation item.
 */
#include "Classes/Headlines/QVNHeadLineWebVC.h"

QVNHeadLineWebVC::QVNHeadLineWebVC(QObject *parent)
    : QVNBaseVC(parent)
{
}

void QVNHeadLineWebVC::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    setBackNavigationItem();
}
