/*
 * Builds the headline influence screen's view: a dark background and a wrapping white title label
 * that shows headlineTitle as it stands when the view loads.
 */
#include "Classes/Themes/QVNHeadLinePowerVC.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

QVNHeadLinePowerVC::QVNHeadLinePowerVC(QObject *parent)
    : QVNBaseVC(parent)
{
}

void QVNHeadLinePowerVC::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    view()->setBackgroundColor(QColor(30, 31, 43));
    auto *heading = new ui::Label(view());
    heading->setTextColor(Qt::white);
    heading->setNumberOfLines(0);
    heading->setText(headlineTitle);
    heading->setFrame(15, 20, 345, 60);
}
