#include "Classes/Core/BaseUI/IndexPathButton.h"

selfYBButton::selfYBButton(QWidget *parent)
    : ui::Button(parent)
{
}
