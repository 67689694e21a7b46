/*
 * Keeps the analyst model and titles the page with its name; the page itself is a white view with
 * a back item.
 */
#include "Classes/Research/QVNAnalystDetailViewController.h"

QVNAnalystDetailViewController::QVNAnalystDetailViewController(QObject *parent)
    : QVNBaseVC(parent)
{
}

void QVNAnalystDetailViewController::setAnalystModel(const QVNAnalyst2Model &model)
{
    _analystModel = model;
    setTitle(model.name);
}

void QVNAnalystDetailViewController::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    setBackNavigationItem();
    view()->setBackgroundColor(Qt::white);
}
