/*
 * Only passes the parent on to the table-screen base.
 */
#include "Classes/Themes/QVNThemeVC.h"

QVNThemeVC::QVNThemeVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}
