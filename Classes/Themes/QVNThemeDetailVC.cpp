/*
 * Keeps the theme's name and code; setting the name also sets the screen's title.
 */
#include "Classes/Themes/QVNThemeDetailVC.h"

QVNThemeDetailVC::QVNThemeDetailVC(QObject *parent)
    : ui::ViewController(parent)
{
}

void QVNThemeDetailVC::setSName(const QString &sName)
{
    _sName = sName;
    setTitle(sName);
}
