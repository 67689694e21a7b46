#include "Classes/Core/BaseUI/StringHeight.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace core::baseui {

namespace {
constexpr float kHorizontalMargin = 16;
constexpr float kExtraHeight = 6;
constexpr float kMinimumWrapWidth = 1; // a zero or negative width would mean unbounded to the label
} // namespace

float heightForString(const QString &text, float fontSize, float width)
{
    const qreal wrapWidth = qMax(width - kHorizontalMargin, kMinimumWrapWidth);
    const qreal height = ui::Label::heightOfText(text, ui::Font::systemFontOfSize(fontSize), wrapWidth);
    return float(height) + kExtraHeight;
}

} // namespace core::baseui
