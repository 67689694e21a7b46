/*
 * Constructs the headlines root screen with no setup beyond its base screen.
 */
#include "Classes/Headlines/QVNHeadLinesVC.h"

QVNHeadLinesVC::QVNHeadLinesVC(QObject *parent)
    : ui::ViewController(parent)
{
}
