/*
 * Shows one stock match as a row, with the name on the left, the code to its right and a thin line
 * along the bottom. createSubviews() builds the two labels and the line once and lays them out.
 * configureCell() fills the labels from a CodeMatchRecord, passed either directly or inside a
 * QVariant. layoutSubviews() places everything from the row's current bounds.
 */
#include "Classes/Headlines/FloatingSearchCell.h"

#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace headlines {

namespace {

constexpr qreal kNameFontSize = 17;
constexpr qreal kCodeFontSize = 15;
constexpr qreal kLabelTop = 12;
constexpr qreal kLabelBottomInset = 12;
constexpr qreal kNameLeft = 23;
constexpr qreal kNameWidth = 120;
constexpr qreal kCodeGap = 40;
constexpr qreal kLineHeight = 0.5;
const QColor kTextColor = Qt::white;
const QColor kLineColor = Qt::white;

} // namespace

FloatingSearchCell::FloatingSearchCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    // Called from the constructor, so the labels exist before any configureCell().
    createSubviews();
}

void FloatingSearchCell::createSubviews()
{
    _nameLabel = createLabelWithFont(ui::Font::systemFontOfSize(kNameFontSize), kTextColor, Qt::AlignLeft);
    _codeLabel = createLabelWithFont(ui::Font::systemFontOfSize(kCodeFontSize), kTextColor, Qt::AlignLeft);
    _underLineView = new ui::View(this);
    _underLineView->setBackgroundColor(kLineColor);
    // Gives the subviews frames from whatever bounds the row has when it is created.
    layoutSubviews();
}

void FloatingSearchCell::configureCell(const QVariant &model)
{
    if (model.canConvert<core::models::CodeMatchRecord>())
        configureCell(model.value<core::models::CodeMatchRecord>());
}

void FloatingSearchCell::configureCell(const core::models::CodeMatchRecord &model)
{
    _nameLabel->setText(model.MingCheng);
    _codeLabel->setText(model.DaiMa);
}

void FloatingSearchCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    // The labels fill the row between insets of 12 at top and bottom: a 50-high row gives labels
    // 26 high, and a row under 24 high gives 0 rather than a negative height.
    const qreal labelHeight = qMax<qreal>(0, bounds.height() - kLabelTop - kLabelBottomInset);
    _nameLabel->setFrame(kNameLeft, kLabelTop, kNameWidth, labelHeight);
    // The code starts at 23 + 120 + 40 = 183 and takes the rest of the width, never less than 0.
    const qreal codeLeft = kNameLeft + kNameWidth + kCodeGap;
    _codeLabel->setFrame(codeLeft, kLabelTop, qMax<qreal>(0, bounds.width() - codeLeft), labelHeight);
    // The line closes the row at its bottom edge; a row clips what lies outside it.
    _underLineView->setFrame(0, bounds.height() - kLineHeight, bounds.width(), kLineHeight);
}

} // namespace headlines
