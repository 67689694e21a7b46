/*
 * Gives composite views two constructors, one taking a frame, and a factory for labels that start
 * as "--" inside the view.
 */
#include "Classes/Core/BaseUI/BaseView.h"

#include "Platform/UI/Label.h"

namespace core::baseui {

namespace {
const QString kViewLabelPlaceholder = QStringLiteral("--");
} // namespace

BaseView::BaseView(QWidget *parent)
    : ui::View(parent)
{
}

BaseView::BaseView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
}

ui::Label *BaseView::createLabelWithFont(const QFont &font, const QColor &textColor, Qt::Alignment textAlignment)
{
    // The view is the label's parent, so the label goes when the view does.
    auto *label = new ui::Label(this);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setText(kViewLabelPlaceholder);
    return label;
}

} // namespace core::baseui
