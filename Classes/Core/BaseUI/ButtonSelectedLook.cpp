/*
 * Installs one process-wide hook on the button class that recolours a button's background and
 * normal title whenever its selected state is set.
 */
#include "Classes/Core/BaseUI/ButtonSelectedLook.h"

#include "Platform/UI/Button.h"

#include <QColor>

namespace core::baseui {

namespace {
const QColor kSelectedBackground(90, 150, 255);
const QColor kDark(36, 36, 36);
} // namespace

void installButtonSelectedLook()
{
    ui::Button::setSelectedLookHook([](ui::Button &button, bool selected) {
        button.setBackgroundColor(selected ? kSelectedBackground : kDark);
        button.setTitleColor(selected ? kDark : QColor(Qt::white), ui::Button::State::Normal);
    });
}

} // namespace core::baseui
