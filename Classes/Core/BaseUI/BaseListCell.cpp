#include "Classes/Core/BaseUI/BaseListCell.h"

#include "Platform/UI/Label.h"

namespace core {

BaseListCell::BaseListCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent)
{
}

ui::Label *BaseListCell::createLabelWithFont(const QFont &font, const QColor &textColor,
                                                     Qt::Alignment textAlignment)
{
    auto *label = new ui::Label(this);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setText(QString());
    return label;
}

void BaseListCell::configureCell(const QVariant &)
{
}

} // namespace core
