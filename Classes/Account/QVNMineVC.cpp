/*
 * A view controller that adds nothing beyond passing its parent on.
 */
#include "Classes/Account/QVNMineVC.h"

QVNMineVC::QVNMineVC(QObject *parent)
    : ui::ViewController(parent)
{
}
