/*
 * Constructs a plain view controller with the given parent and no content.
 */
#include "Classes/Core/Shell/EmptyScreen.h"

namespace core::shell {

EmptyScreen::EmptyScreen(QObject *parent)
    : ui::ViewController(parent)
{
}

} // namespace core::shell
