/*
 * The constructor only passes the parent on to ui::ViewController.
 */
#include "Classes/Alerts/QVNAlertMessgeVC.h"

QVNAlertMessgeVC::QVNAlertMessgeVC(QObject *parent)
    : ui::ViewController(parent)
{
}
