/*
 * The constructor only passes the parent on; alertMessageType starts at zero.
 */
#include "Classes/Alerts/QVNAlertMessageListVC.h"

QVNAlertMessageListVC::QVNAlertMessageListVC(QObject *parent)
    : ui::ViewController(parent)
{
}
