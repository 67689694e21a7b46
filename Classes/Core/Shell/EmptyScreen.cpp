#include "Classes/Core/Shell/EmptyScreen.h"

ViewController::ViewController(QObject *parent)
    : ui::ViewController(parent)
{
}
