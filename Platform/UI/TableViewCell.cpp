/*
 * Draws one table row as a View with three children made in the constructor: a hidden selected
 * background, the content view and a hidden separator. Each resize lays all three out in
 * placeChrome, with the background lowered behind the others and the separator raised above them
 * by setSeparator. The background is shown only while the cell is selected and its selection style
 * is not None.
 */
#include "Platform/UI/TableViewCell.h"

#include "Platform/UI/Style.h"

#include <QResizeEvent>

namespace ui {

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : View(parent)
    , _reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(style::kCellBackgroundColor);
    _selectedBackground = new View(this);
    _selectedBackground->setBackgroundColor(style::kCellSelectedColor);
    _selectedBackground->setUserInteractionEnabled(false);
    _selectedBackground->hide();
    _contentView = new View(this);
    _separator = new View(this);
    _separator->setUserInteractionEnabled(false);
    _separator->hide();
}

void TableViewCell::setSelected(bool selected, bool)
{
    _selected = selected;
    // The background is hidden when the cell is not selected or when the style is None. The cell's
    // own selected flag is kept either way.
    _selectedBackground->setHidden(!selected || _selectionStyle == SelectionStyle::None);
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    _selectionStyle = style;
    // Re-applies the current selection, so a style change shows at once on a selected cell.
    setSelected(_selected);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    placeChrome();
}

void TableViewCell::setSeparator(bool visible, const QColor &color)
{
    _separator->setBackgroundColor(color);
    _separator->setHidden(!visible);
    _separator->raise();
}

void TableViewCell::placeChrome()
{
    // placeChrome returns until all three child views exist.
    if (!_selectedBackground || !_contentView || !_separator)
        return;
    const QRectF area = bounds();
    _selectedBackground->setFrame(area);
    // The background is lowered so the content view, made after it, stays on top of it.
    _selectedBackground->lower();
    _contentView->setFrame(area);
    // The separator is a hairline strip along the bottom edge. For a 320-wide cell with an inset
    // of 15, it starts at x 15 and is 305 wide. A cell narrower than the inset gives the strip a
    // width of 0, not a negative width.
    _separator->setFrame(style::kSeparatorInsetLeft, area.height() - style::kHairline,
                         qMax(0.0, area.width() - style::kSeparatorInsetLeft), style::kHairline);
}

} // namespace ui
