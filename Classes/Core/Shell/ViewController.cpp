/*
 * An empty subclass of ui::ViewController. Its constructor only passes the parent on.
 */
#include "Classes/Core/Shell/ViewController.h"

ViewController::ViewController(QObject *parent)
    : ui::ViewController(parent)
{
}
