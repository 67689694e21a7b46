/*
 * Builds and lays out the announcement and research-report row. createSubviews makes the labels,
 * icon and bottom line once. configureCell picks the record kind by the type number and passes its
 * title and date to fill, and layoutSubviews places every subview from the current bounds. Text
 * changes only mark the row for layout and every position is recomputed from the bounds, so one
 * cell can be reused for either kind of record.
 */
#include "Classes/StockDetail/StockDocumentCell.h"

#include "Classes/Core/RealTime/AnnouncementRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"
#include "Classes/StockDetail/StockDetailListDates.h"
#include "Classes/StockDetail/StockListRowStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace stockdetail {

namespace {

// The date, the link text and the icon share one band under the title: the date and link start at
// 58, and the 16-point icon at 56, two points higher.
constexpr qreal kDateTop = 58;
constexpr qreal kIconTop = 56;
constexpr qreal kIconSide = 16;
constexpr qreal kLinkGap = 5;
constexpr qreal kLineBottomInset = 0.5;
const QColor kDateColor(160, 160, 160);
const QColor kAccentBlue(90, 150, 255);
const QString kLinkText = QStringLiteral("查看全文");
const QString kIconName = QStringLiteral("pdf_icon.png");
const QString kDocumentDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

StockDocumentCell::StockDocumentCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void StockDocumentCell::createSubviews()
{
    _titleLabel = createLabelWithFont(ui::Font::systemFontOfSize(list_row::kTitleFontSize), list_row::kTextColor,
                                      Qt::AlignLeft);
    _titleLabel->setNumberOfLines(list_row::kTitleLines);
    _titleLabel->setLineBreakMode(ui::Label::LineBreakMode::TruncateTail);
    _timeLabel = createLabelWithFont(ui::Font::systemFontOfSize(list_row::kSmallFontSize), kDateColor, Qt::AlignLeft);
    _linkLabel = createLabelWithFont(ui::Font::systemFontOfSize(list_row::kSmallFontSize), kAccentBlue, Qt::AlignLeft);
    _linkLabel->setText(kLinkText);
    _iconView = new ui::ImageView(this);
    _iconView->setImage(ui::Image::named(kIconName));
    _underLineView = new ui::View(this);
    QColor line = list_row::kLineColor;
    line.setAlphaF(list_row::kLineOpacity);
    _underLineView->setBackgroundColor(line);
    // Lays out once at creation; while the bounds are narrower than two insets the text width
    // clamps to 0 rather than going negative.
    layoutSubviews();
}

QString StockDocumentCell::dateText(const QString &date)
{
    return stockDetailListDate(date, kDocumentDateFormat);
}

void StockDocumentCell::configureCell(const QVariant &model, int type)
{
    if (type == kTypeAnnouncement) {
        if (model.canConvert<core::realtime::AnnouncementRecord>())
            configureCell(model.value<core::realtime::AnnouncementRecord>());
    } else if (model.canConvert<core::realtime::ResearchReportRecord>()) {
        configureCell(model.value<core::realtime::ResearchReportRecord>());
    }
}

void StockDocumentCell::configureCell(const core::realtime::AnnouncementRecord &model)
{
    fill(model.title, model.date);
}

void StockDocumentCell::configureCell(const core::realtime::ResearchReportRecord &model)
{
    fill(model.yanBaoBiaoTi, model.baoGaoRiQi);
}

void StockDocumentCell::fill(const QString &title, const QString &date)
{
    _titleLabel->setText(title);
    _timeLabel->setText(dateText(date));
    // The title may wrap to a different number of lines and the date text changes width, so the
    // frames have to be recomputed.
    setNeedsLayout();
}

void StockDocumentCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    const qreal width = qMax<qreal>(0, bounds.width() - 2 * list_row::kInset);
    _titleLabel->setFrame(list_row::kInset, list_row::kTitleTop, width,
                          _titleLabel->sizeThatFits(QSizeF(width, 0)).height());

    const QSizeF date = _timeLabel->sizeThatFits(QSizeF(width, 0));
    _timeLabel->setFrame(list_row::kInset, kDateTop, date.width(), date.height());
    // The icon hugs the right inset and the link ends 5 points left of it: at width 375 the icon
    // starts at 349 and the link's right edge is at 344.
    const qreal iconLeft = bounds.width() - list_row::kInset - kIconSide;
    _iconView->setFrame(iconLeft, kIconTop, kIconSide, kIconSide);
    const QSizeF link = _linkLabel->sizeThatFits(QSizeF(width, 0));
    _linkLabel->setFrame(iconLeft - kLinkGap - link.width(), kDateTop, link.width(), link.height());
    // The line sits 0.5 above the bottom edge: in an 85-point row its top is at 85 - 0.5 - 0.3 =
    // 84.2.
    _underLineView->setFrame(list_row::kInset, bounds.height() - kLineBottomInset - list_row::kLineHeight, width,
                             list_row::kLineHeight);
}

} // namespace stockdetail
