#include "Classes/Core/BaseUI/BaseView.h"

#include "Platform/UI/Label.h"

namespace {
const QString kLabelPlaceholder = QStringLiteral("--");
} // namespace

QVNBaseView::QVNBaseView(QWidget *parent)
    : ui::View(parent)
{
}

QVNBaseView::QVNBaseView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
}

ui::Label *QVNBaseView::createLabelWithFont(const QFont &font, const QColor &textColor, Qt::Alignment textAlignment)
{
    auto *label = new ui::Label(this);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setText(kLabelPlaceholder);
    return label;
}
