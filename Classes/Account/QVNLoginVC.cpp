#include "Classes/Account/QVNLoginVC.h"

QVNLoginVC::QVNLoginVC(QObject *parent)
    : QVNBaseVC(parent)
{
}

void QVNLoginVC::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    // Presented over a tab, the back item dismisses the screen.
    setBackNavigationItem();
}
