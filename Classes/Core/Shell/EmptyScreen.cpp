#include "Classes/Core/Shell/EmptyScreen.h"

namespace core {

EmptyScreen::EmptyScreen(QObject *parent)
    : ui::ViewController(parent)
{
}

} // namespace core
