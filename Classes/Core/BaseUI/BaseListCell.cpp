/*
 * Gives the app's list cells a label factory in two forms and an empty configureCell() hook; the
 * member form forwards to the static one with the cell itself as parent.
 */
#include "Classes/Core/BaseUI/BaseListCell.h"

#include "Platform/UI/Label.h"

namespace core::baseui {

BaseListCell::BaseListCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent)
{
}

ui::Label *BaseListCell::createLabelWithFont(const QFont &font, const QColor &textColor,
                                                     Qt::Alignment textAlignment)
{
    // Leaves the text at the static overload's empty default, so the label shows nothing until the
    // caller sets it.
    return createLabelWithFont(this, font, textColor, textAlignment);
}

ui::Label *BaseListCell::createLabelWithFont(QWidget *parent, const QFont &font, const QColor &textColor,
                                             Qt::Alignment textAlignment, const QString &text)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setText(text);
    return label;
}

// Subclasses need not call this base version.
void BaseListCell::configureCell(const QVariant &)
{
}

} // namespace core::baseui
