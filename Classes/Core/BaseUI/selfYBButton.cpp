/*
 * Builds the button by handing its parent to ui::Button; nothing more is set.
 */
#include "Classes/Core/BaseUI/selfYBButton.h"

selfYBButton::selfYBButton(QWidget *parent)
    : ui::Button(parent)
{
}
