/*
 * Builds a post row for the media other than the microblog. It follows the same flow as
 * MonitorMicroblogCell: the views are created once, configureCell fills them and asks for layout,
 * and layoutSubviews places them. The row shows a grey title on one line, the wrapped white
 * summary, and a line with the time and source. That last line is pinned to the bottom, and the
 * arrow comes from MonitorMicroblogCell::arrowFrame.
 */
#include "Classes/Alerts/MonitorPostCell.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Alerts/MonitorMicroblogCell.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace alerts {

namespace {

constexpr int kPostNameFontSize = 20;
constexpr int kTimeFontSize = 12;
constexpr qreal kPostInset = 10;
constexpr qreal kPostNameTop = 15;
constexpr qreal kTimeBottom = 15;

} // namespace

MonitorPostCell::MonitorPostCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void MonitorPostCell::createSubviews()
{
    _nameLabel = createLabelWithFont(core::baseui::adaptiveFont(kPostNameFontSize), kTextGrey, Qt::AlignLeft);
    _rightArrowImageView = new ui::ImageView(this);
    _rightArrowImageView->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));
    _contentLabel = createLabelWithFont(core::baseui::adaptiveFont(kMonitorContentFontSize), kWhite, Qt::AlignLeft);
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _timeLabel = createLabelWithFont(core::baseui::adaptiveFont(kTimeFontSize), kTextGrey, Qt::AlignLeft);
    _underline = new ui::View(this);
    QColor line = kTextGrey;
    line.setAlphaF(0.2f);
    _underline->setBackgroundColor(line);
}

void MonitorPostCell::configureCell(const MonitorPostRecord &model)
{
    _nameLabel->setText(model.title);
    _contentLabel->setText(model.summary);
    // The release date is shown exactly as received, not converted. With two arguments, arg fills
    // %1 and %2 in one pass, so a "%" inside the date is never substituted again.
    _timeLabel->setText(QStringLiteral("%1 来自：%2").arg(model.releaseDate, model.mediaName));
    setNeedsLayout();
}

void MonitorPostCell::setUnderLineViewHidden(bool hidden)
{
    _underline->setHidden(hidden);
}

void MonitorPostCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal nameHeight = _nameLabel->sizeThatFits(QSizeF(0, 0)).height();
    // The title spans the full width minus 10 points on each side, so a long title runs under the
    // arrow.
    _nameLabel->setFrame(kPostInset, kPostNameTop, std::max<qreal>(0, w - 2 * kPostInset), nameHeight);
    const QRectF arrow = MonitorMicroblogCell::arrowFrame(w, h);
    _rightArrowImageView->setFrame(arrow);
    // The summary starts 10 points below the title: 15 + title height + 10.
    const qreal contentTop = kPostNameTop + nameHeight + kPostInset;
    // The summary stops 10 points left of the arrow and is clamped at zero width.
    const qreal contentWidth = std::max<qreal>(0, arrow.x() - kPostInset - kPostInset);
    const qreal contentHeight = _contentLabel->sizeThatFits(QSizeF(contentWidth, 0)).height();
    _contentLabel->setFrame(kPostInset, contentTop, contentWidth, contentHeight);
    const qreal timeHeight = _timeLabel->sizeThatFits(QSizeF(0, 0)).height();
    // The time line is placed 15 points up from the bottom edge, not below the summary. The row
    // height must leave room for it under the text.
    _timeLabel->setFrame(kPostInset, h - kTimeBottom - timeHeight, std::max<qreal>(0, w - 2 * kPostInset), timeHeight);
    // A 0.3-point hairline across the bottom, inset 10 points on each side.
    _underline->setFrame(kPostInset, h - 0.3, std::max<qreal>(0, w - 2 * kPostInset), 0.3);
}

} // namespace alerts
