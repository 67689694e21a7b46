/*
 * Builds and lays out the news row. createSubviews makes the headline, time and source labels and
 * the top line once. configureCell copies a news record's title, formatted date and source into
 * them, and layoutSubviews pins the title to the top and the time and source to the bottom
 * corners, all from the current bounds. Fonts come from adaptiveFont rather than a fixed system
 * size, and the colour setters let the owner restyle the row after it is made.
 */
#include "Classes/StockDetail/StockNewsCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/StockDetail/StockDetailListDates.h"
#include "Classes/StockDetail/StockListRowStyle.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace stockdetail {

namespace {

// Distance from the row's bottom edge to the bottom of the time and source labels.
constexpr qreal kBottomInset = 15;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

} // namespace

StockNewsCell::StockNewsCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void StockNewsCell::createSubviews()
{
    _titleLabel = createLabelWithFont(core::baseui::adaptiveFont(list_row::kTitleFontSize), list_row::kTextColor,
                                      Qt::AlignLeft);
    _titleLabel->setNumberOfLines(list_row::kTitleLines);
    _titleLabel->setLineBreakMode(ui::Label::LineBreakMode::TruncateTail);
    _timeLabel = createLabelWithFont(core::baseui::adaptiveFont(list_row::kSmallFontSize), list_row::kTextColor,
                                     Qt::AlignLeft);
    _sourceLabel = createLabelWithFont(core::baseui::adaptiveFont(list_row::kSmallFontSize), list_row::kTextColor,
                                       Qt::AlignLeft);
    _underLineView = new ui::View(this);
    QColor line = list_row::kLineColor;
    line.setAlphaF(list_row::kLineOpacity);
    _underLineView->setBackgroundColor(line);
    // Lays out once at creation; while the bounds are narrower than two insets the text width
    // clamps to 0.
    layoutSubviews();
}

QString StockNewsCell::timeText(const QString &date)
{
    return stockDetailListDate(date, kTimeFormat);
}

void StockNewsCell::configureCell(const QVariant &model)
{
    if (model.canConvert<core::realtime::StockNewsRecord>())
        configureCell(model.value<core::realtime::StockNewsRecord>());
}

void StockNewsCell::configureCell(const core::realtime::StockNewsRecord &model)
{
    _titleLabel->setText(model.title);
    _timeLabel->setText(timeText(model.date));
    _sourceLabel->setText(model.source);
    // New text changes the label sizes, so the frames are recomputed on the next layout.
    setNeedsLayout();
}

void StockNewsCell::setTimeColor(const QColor &color)
{
    _timeLabel->setTextColor(color);
    _sourceLabel->setTextColor(color);
}

void StockNewsCell::setTitleColor(const QColor &color)
{
    _titleLabel->setTextColor(color);
}

void StockNewsCell::setUnderLineViewHidden(bool hidden)
{
    _underLineView->setHidden(hidden);
}

void StockNewsCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    const qreal width = qMax<qreal>(0, bounds.width() - 2 * list_row::kInset);
    const qreal titleHeight = _titleLabel->sizeThatFits(QSizeF(width, 0)).height();
    _titleLabel->setFrame(list_row::kInset, list_row::kTitleTop, width, titleHeight);

    const QSizeF time = _timeLabel->sizeThatFits(QSizeF(width, 0));
    const QSizeF source = _sourceLabel->sizeThatFits(QSizeF(width, 0));
    // Each bottom label is placed by its own fitted size: in an 85-point row with a 14-point-high
    // time label, its top is 85 - 15 - 14 = 56; the source is right-aligned to the inset at the
    // same baseline band.
    _timeLabel->setFrame(list_row::kInset, bounds.height() - kBottomInset - time.height(), time.width(), time.height());
    _sourceLabel->setFrame(bounds.width() - list_row::kInset - source.width(),
                           bounds.height() - kBottomInset - source.height(), source.width(), source.height());
    // No vertical rule: the line lies along the top edge.
    _underLineView->setFrame(list_row::kInset, 0, width, list_row::kLineHeight);
}

} // namespace stockdetail
