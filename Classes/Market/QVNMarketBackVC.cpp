/*
 * Empty view controller whose constructor only passes the parent to ui::ViewController.
 */
#include "Classes/Market/QVNMarketBackVC.h"

QVNMarketBackVC::QVNMarketBackVC(QObject *parent)
    : ui::ViewController(parent)
{
}
