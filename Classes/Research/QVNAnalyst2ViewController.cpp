/*
 * Constructs the root controller, with no setup beyond its base class.
 */
#include "Classes/Research/QVNAnalyst2ViewController.h"

QVNAnalyst2ViewController::QVNAnalyst2ViewController(QObject *parent)
    : ui::ViewController(parent)
{
}
