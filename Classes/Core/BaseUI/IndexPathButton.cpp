/*
 * Only forwards the parent to ui::Button; row and section start at zero.
 */
#include "Classes/Core/BaseUI/IndexPathButton.h"

namespace core::baseui {

IndexPathButton::IndexPathButton(QWidget *parent)
    : ui::Button(parent)
{
}

} // namespace core::baseui
