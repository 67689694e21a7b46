/*
 * Shows one legend row of the source-type pie: a colour square, the type's name, its count and its
 * share. Either setup method fills the three labels, and setIndicationColor replaces the square's
 * orange default.
 */
#include "Classes/Themes/PieLegendRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Themes/ThemeColors.h"
#include "Platform/UI/Label.h"

namespace themes {

namespace {
constexpr qreal kSquare = 12;
constexpr qreal kNameWidth = 30;
} // namespace

PieLegendRowView::PieLegendRowView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    _colorIndicator = new ui::View(this);
    _colorIndicator->setBackgroundColor(QColor(255, 148, 46));
    _colorIndicator->setCornerRadius(2);
    _nameLabel = createLabelWithFont(core::baseui::adaptiveFont(13), kTextGrey, Qt::AlignLeft);
    _numberLabel = createLabelWithFont(core::baseui::adaptiveFont(13), kTextGrey, Qt::AlignLeft);
    _percentLabel = createLabelWithFont(core::baseui::adaptiveFont(13), kTextGrey, Qt::AlignRight);
    layoutSubviews();
}

void PieLegendRowView::layoutSubviews()
{
    const qreal w = width();
    const qreal h = height();
    // The number and the percentage split what is left after the 10-wide margins and gaps, the 12
    // square and the 30 name, so they meet with no gap. Width 300 gives 114 each: the number from
    // 62 to 176, the percentage from 176 to 290.
    const qreal half = (w - 22 - kNameWidth - 20) / 2;
    _colorIndicator->setFrame(10, 0, kSquare, kSquare);
    _nameLabel->setFrame(_colorIndicator->frame().right() + 10, 0, kNameWidth, h);
    _numberLabel->setFrame(_nameLabel->frame().right() + 10, 0, half, h);
    _percentLabel->setFrame(w - 10 - half, 0, half, h);
}

void PieLegendRowView::setupViewWithModel(const core::models::InfluenceSourceCountRecord &model)
{
    _nameLabel->setText(model.name);
    _numberLabel->setText(model.count);
    // The rate is a fraction, so 0.1234 prints as "12.34%"; setupViewWithData shows its rate text
    // unchanged.
    _percentLabel->setText(QString::asprintf("%0.2f%%", model.rate * 100));
}

void PieLegendRowView::setupViewWithData(const QVariantMap &data)
{
    _nameLabel->setText(data.value(QStringLiteral("name")).toString());
    _numberLabel->setText(data.value(QStringLiteral("count")).toString());
    _percentLabel->setText(data.value(QStringLiteral("rate")).toString());
}

void PieLegendRowView::setIndicationColor(const QColor &color)
{
    _colorIndicator->setBackgroundColor(color);
}

} // namespace themes
