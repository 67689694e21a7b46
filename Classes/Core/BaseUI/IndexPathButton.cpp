#include "Classes/Core/BaseUI/IndexPathButton.h"

namespace core {

IndexPathButton::IndexPathButton(QWidget *parent)
    : ui::Button(parent)
{
}

} // namespace core
