/*
 * Holds one tab's title, images, title colour for each state and font, starting from the style
 * defaults. Every setter emits changed(), which the tab bar uses to redraw.
 */
#include "Platform/UI/TabBarItem.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Style.h"

namespace ui {

TabBarItem::TabBarItem(QObject *parent)
    : QObject(parent)
    , _normalColor(style::kTabBarTitleColor)
    , _selectedColor(style::kTabBarSelectedTitleColor)
    , _font(Font::systemFontOfSize(style::kTabBarTitleFontSize))
{
}

void TabBarItem::setTitle(const QString &title)
{
    // Setters emit changed() even when the new value equals the old one, so each call costs a
    // repaint.
    _title = title;
    Q_EMIT changed();
}

void TabBarItem::setImage(const Image &image)
{
    _image = image;
    Q_EMIT changed();
}

void TabBarItem::setSelectedImage(const Image &image)
{
    _selectedImage = image;
    Q_EMIT changed();
}

QColor TabBarItem::titleColor(State state) const
{
    return state == State::Selected ? _selectedColor : _normalColor;
}

void TabBarItem::setTitleColor(const QColor &color, State state)
{
    (state == State::Selected ? _selectedColor : _normalColor) = color;
    Q_EMIT changed();
}

void TabBarItem::setTitleFont(const QFont &font)
{
    _font = font;
    Q_EMIT changed();
}

} // namespace ui
