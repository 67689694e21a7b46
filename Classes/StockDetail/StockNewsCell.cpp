#include "Classes/StockDetail/StockNewsCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/StockDetail/StockDetailListDates.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace {

constexpr int kTitleFontSize = 15;
constexpr int kSmallFontSize = 12;
constexpr qreal kInset = 10;
constexpr qreal kTitleTop = 15;
constexpr qreal kBottomInset = 15;
constexpr int kTitleLines = 2;
constexpr qreal kLineHeight = 0.3;
constexpr qreal kLineOpacity = 0.2;
const QColor kTextColor = Qt::white;
const QColor kLineGrey(160, 160, 160);
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

} // namespace

QVNStockDetailNewsCell::QVNStockDetailNewsCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    createSubviews();
}

void QVNStockDetailNewsCell::createSubviews()
{
    _titleLabel = createLabelWithFont(qvnAdaptFontWithSize(kTitleFontSize), kTextColor, Qt::AlignLeft);
    _titleLabel->setNumberOfLines(kTitleLines);
    _titleLabel->setLineBreakMode(ui::Label::LineBreakMode::TruncateTail);
    _timeLabel = createLabelWithFont(qvnAdaptFontWithSize(kSmallFontSize), kTextColor, Qt::AlignLeft);
    _sourceLabel = createLabelWithFont(qvnAdaptFontWithSize(kSmallFontSize), kTextColor, Qt::AlignLeft);
    _underLineView = new ui::View(this);
    QColor line = kLineGrey;
    line.setAlphaF(kLineOpacity);
    _underLineView->setBackgroundColor(line);
    layoutSubviews();
}

QString QVNStockDetailNewsCell::timeText(const QString &date)
{
    return stockDetailListDate(date, kTimeFormat);
}

void QVNStockDetailNewsCell::configureCell(const QVariant &model)
{
    if (model.canConvert<QVNGatewayStockNewsModel>())
        configureCell(model.value<QVNGatewayStockNewsModel>());
}

void QVNStockDetailNewsCell::configureCell(const QVNGatewayStockNewsModel &model)
{
    _titleLabel->setText(model.title);
    _timeLabel->setText(timeText(model.date));
    _sourceLabel->setText(model.source);
    setNeedsLayout();
}

void QVNStockDetailNewsCell::setTimeColor(const QColor &color)
{
    _timeLabel->setTextColor(color);
    _sourceLabel->setTextColor(color);
}

void QVNStockDetailNewsCell::setTitleColor(const QColor &color)
{
    _titleLabel->setTextColor(color);
}

void QVNStockDetailNewsCell::setUnderLineViewHidden(bool hidden)
{
    _underLineView->setHidden(hidden);
}

void QVNStockDetailNewsCell::layoutSubviews()
{
    QVNBaseTableViewCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    const qreal width = qMax<qreal>(0, bounds.width() - 2 * kInset);
    const qreal titleHeight = _titleLabel->sizeThatFits(QSizeF(width, 0)).height();
    _titleLabel->setFrame(kInset, kTitleTop, width, titleHeight);

    const QSizeF time = _timeLabel->sizeThatFits(QSizeF(width, 0));
    const QSizeF source = _sourceLabel->sizeThatFits(QSizeF(width, 0));
    _timeLabel->setFrame(kInset, bounds.height() - kBottomInset - time.height(), time.width(), time.height());
    _sourceLabel->setFrame(bounds.width() - kInset - source.width(), bounds.height() - kBottomInset - source.height(),
                           source.width(), source.height());
    // No vertical rule: the line lies along the top edge.
    _underLineView->setFrame(kInset, 0, width, kLineHeight);
}
