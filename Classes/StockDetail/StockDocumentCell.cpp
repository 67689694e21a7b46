#include "Classes/StockDetail/StockDocumentCell.h"

#include "Classes/Core/RealTime/AnnouncementRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"
#include "Classes/StockDetail/StockDetailListDates.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace stock {

namespace {

constexpr qreal kTitleFontSize = 15;
constexpr qreal kSmallFontSize = 12;
constexpr qreal kInset = 10;
constexpr qreal kTitleTop = 15;
constexpr int kTitleLines = 2;
constexpr qreal kDateTop = 58;
constexpr qreal kIconTop = 56;
constexpr qreal kIconSide = 16;
constexpr qreal kLinkGap = 5;
constexpr qreal kLineHeight = 0.3;
constexpr qreal kLineBottomInset = 0.5;
constexpr qreal kLineOpacity = 0.2;
const QColor kTextColor = Qt::white;
const QColor kGrey(160, 160, 160);
const QColor kAccentBlue(90, 150, 255);
const QString kLinkText = QStringLiteral("查看全文");
const QString kIconName = QStringLiteral("pdf_icon.png");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

StockDocumentCell::StockDocumentCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void StockDocumentCell::createSubviews()
{
    _titleLabel = createLabelWithFont(ui::Font::systemFontOfSize(kTitleFontSize), kTextColor, Qt::AlignLeft);
    _titleLabel->setNumberOfLines(kTitleLines);
    _titleLabel->setLineBreakMode(ui::Label::LineBreakMode::TruncateTail);
    _timeLabel = createLabelWithFont(ui::Font::systemFontOfSize(kSmallFontSize), kGrey, Qt::AlignLeft);
    _linkLabel = createLabelWithFont(ui::Font::systemFontOfSize(kSmallFontSize), kAccentBlue, Qt::AlignLeft);
    _linkLabel->setText(kLinkText);
    _iconView = new ui::ImageView(this);
    _iconView->setImage(ui::Image::named(kIconName));
    _underLineView = new ui::View(this);
    QColor line = kGrey;
    line.setAlphaF(kLineOpacity);
    _underLineView->setBackgroundColor(line);
    layoutSubviews();
}

QString StockDocumentCell::dateText(const QString &date)
{
    return stockDetailListDate(date, kDateFormat);
}

void StockDocumentCell::configureCell(const QVariant &model, int type)
{
    if (type == kTypeAnnouncement) {
        if (model.canConvert<core::AnnouncementRecord>())
            configureCell(model.value<core::AnnouncementRecord>());
    } else if (model.canConvert<core::ResearchReportRecord>()) {
        configureCell(model.value<core::ResearchReportRecord>());
    }
}

void StockDocumentCell::configureCell(const core::AnnouncementRecord &model)
{
    fill(model.title, model.date);
}

void StockDocumentCell::configureCell(const core::ResearchReportRecord &model)
{
    fill(model.yanBaoBiaoTi, model.baoGaoRiQi);
}

void StockDocumentCell::fill(const QString &title, const QString &date)
{
    _titleLabel->setText(title);
    _timeLabel->setText(dateText(date));
    setNeedsLayout();
}

void StockDocumentCell::layoutSubviews()
{
    core::BaseListCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    const qreal width = qMax<qreal>(0, bounds.width() - 2 * kInset);
    _titleLabel->setFrame(kInset, kTitleTop, width, _titleLabel->sizeThatFits(QSizeF(width, 0)).height());

    const QSizeF date = _timeLabel->sizeThatFits(QSizeF(width, 0));
    _timeLabel->setFrame(kInset, kDateTop, date.width(), date.height());
    const qreal iconLeft = bounds.width() - kInset - kIconSide;
    _iconView->setFrame(iconLeft, kIconTop, kIconSide, kIconSide);
    const QSizeF link = _linkLabel->sizeThatFits(QSizeF(width, 0));
    _linkLabel->setFrame(iconLeft - kLinkGap - link.width(), kDateTop, link.width(), link.height());
    _underLineView->setFrame(kInset, bounds.height() - kLineBottomInset - kLineHeight, width, kLineHeight);
}

} // namespace stock
