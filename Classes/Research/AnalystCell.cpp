/*
 * Builds the analyst row once in the constructor and fills it per analyst in configureCell. Every
 * label hangs on _backView through makeLabel, so _backView has to exist before the first label is
 * made. The right part is a two-line grid of four equal columns: stock name and code, the current
 * price, and the target spanning two columns. The current price is not written here; the ranking
 * list sets it through dqjPrice(). setCrown shows or hides the crown image over the portrait.
 */
#include "Classes/Research/AnalystCell.h"

#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QUrl>

namespace research {

namespace {
constexpr qreal kGridLeft = 90;
constexpr qreal kGridTop = 40;
constexpr qreal kGridRowHeight = 15;
constexpr qreal kGridGap = 12;
constexpr qreal kPhotoLeft = 15;
constexpr qreal kPhotoTop = 16;
constexpr qreal kPhotoSize = 46;
constexpr qreal kRankOffset = 18;
constexpr qreal kRightMargin = 10;
constexpr qreal kGridFontSize = 13;
const QColor kBackViewColor(24, 24, 24);
const QColor kDividerColor(40, 40, 40);
const QColor kPhotoBorder(184, 184, 184);
} // namespace

AnalystCell::AnalystCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::black);
    const qreal screenWidth = ui::Screen::width();
    _backView = new ui::View(contentView());
    // One point shorter than the row, leaving the bottom point to the divider line placed right
    // under it.
    _backView->setFrame(0, 0, screenWidth, kRowHeight - 1);
    _backView->setBackgroundColor(kBackViewColor);
    _lineView = new ui::View(contentView());
    _lineView->setFrame(0, kRowHeight - 1, screenWidth, 1);
    _lineView->setBackgroundColor(kDividerColor);

    // Behind everything else of the panel: the portrait covers its left part.
    _rankLabel = makeLabel(QString(), Qt::white);
    _rankLabel->setFont(ui::Font::systemFontOfSize(10));
    _rankLabel->setTextAlignment(Qt::AlignRight);
    _rankLabel->setBackgroundColor(research::kRed);
    _rankLabel->setCornerRadius(4);
    _rankLabel->setClipsToBounds(true);

    _peoplePhoto = new ui::ImageView(_backView);
    _peoplePhoto->setFrame(kPhotoLeft, kPhotoTop, kPhotoSize, kPhotoSize);
    // Half the side as corner radius, with clipping, turns the square portrait into a circle.
    _peoplePhoto->setCornerRadius(kPhotoSize / 2);
    _peoplePhoto->setClipsToBounds(true);
    _peoplePhoto->setBorderWidth(1);
    _peoplePhoto->setBorderColor(kPhotoBorder);
    _peoplePhoto->setBackgroundColor(Qt::white);
    _peoplePhoto->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    _huangG = new ui::ImageView(_backView);
    // The crown sits over the portrait's top-right corner: its x is 15 + 46 − 18 = 43, so it
    // reaches 6 points past the portrait's right edge at 61.
    _huangG->setFrame(kPhotoLeft + kPhotoSize - 18, 2, 24, 20);
    _huangG->setHidden(true);

    _peopleName = makeLabel(QString(), Qt::white);
    _peopleName->setFont(ui::Font::boldSystemFontOfSize(15));
    _peopleName->setTextAlignment(Qt::AlignLeft);
    _peopleName->setFrame(kGridLeft, 10, 140, 20);
    _accuracyLabel = makeLabel(QString(), research::kRed);
    _accuracyLabel->setFont(ui::Font::boldSystemFontOfSize(15));
    _accuracyLabel->setTextAlignment(Qt::AlignRight);
    // A 120-point box whose right edge stops at the right margin, so the right-aligned rate ends
    // 10 points from the screen edge.
    _accuracyLabel->setFrame(screenWidth - 120 - kRightMargin, 10, 120, 20);
    _date = makeLabel(QString(), research::kGrey);
    _date->setFont(ui::Font::systemFontOfSize(10));
    // Directly under the portrait, across the whole left column up to where the grid starts.
    _date->setFrame(0, kPhotoTop + kPhotoSize + 2, kGridLeft, 14);
    _instituteLabel = makeLabel(QString(), research::kGrey);
    _instituteLabel->setFont(ui::Font::systemFontOfSize(12));
    _instituteLabel->setTextAlignment(Qt::AlignLeft);
    // Institute and certificate split the width into halves on the same line, the certificate
    // right-aligned against the margin.
    _instituteLabel->setFrame(kPhotoLeft, 96, screenWidth / 2 - kPhotoLeft, 18);
    _certificateLabel = makeLabel(QString(), research::kGrey);
    _certificateLabel->setFont(ui::Font::systemFontOfSize(12));
    _certificateLabel->setTextAlignment(Qt::AlignRight);
    _certificateLabel->setFrame(screenWidth / 2, 96, screenWidth / 2 - kRightMargin, 18);

    // On a 375-point screen: (375 − 10 − 90) / 4 = 68.75, so the columns start at 90, 158.75 and
    // 227.5, and the target's two columns take 137.5 points.
    const qreal w = (screenWidth - kRightMargin - kGridLeft) / 4;
    const qreal lowerTop = kGridTop + kGridRowHeight + kGridGap;
    _stockName = makeLabel(QStringLiteral("--"), Qt::white);
    _stockName->setFrame(kGridLeft, kGridTop, w, kGridRowHeight);
    auto *nowTitle = makeLabel(QStringLiteral("当前价"), research::kGrey);
    nowTitle->setFrame(kGridLeft + w, kGridTop, w, kGridRowHeight);
    auto *targetTitle = makeLabel(QStringLiteral("目标价"), research::kGrey);
    targetTitle->setFrame(kGridLeft + 2 * w, kGridTop, 2 * w, kGridRowHeight);
    _stockCode = makeLabel(QStringLiteral("--"), research::kGrey);
    _stockCode->setFrame(kGridLeft, lowerTop, w, kGridRowHeight);
    _dqjPrice = makeLabel(QStringLiteral("--"), research::kRed);
    _dqjPrice->setFrame(kGridLeft + w, lowerTop, w, kGridRowHeight);
    _targetPrice = makeLabel(QStringLiteral("--"), research::kRed);
    _targetPrice->setFrame(kGridLeft + 2 * w, lowerTop, 2 * w, kGridRowHeight);
    // Vertical lines at the first two column boundaries; none is drawn between the two target
    // columns, which hold one label.
    for (const qreal x : {kGridLeft + w, kGridLeft + 2 * w}) {
        auto *separator = new ui::View(_backView);
        // Spans both grid lines: from 40 down to 40 + 15 + 12 + 15 = 82, a height of 42.
        separator->setFrame(x, kGridTop, 1, lowerTop + kGridRowHeight - kGridTop);
        separator->setBackgroundColor(kDividerColor);
        separator->setAlpha(0.5);
    }
}

ui::Label *AnalystCell::makeLabel(const QString &text, const QColor &color)
{
    // Defaults shared by every label of the cell; callers change font and alignment afterwards
    // where they differ.
    auto *label = new ui::Label(_backView);
    label->setFont(ui::Font::systemFontOfSize(kGridFontSize));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(color);
    label->setText(text);
    return label;
}

void AnalystCell::configureCell(const AnalystRecord &analyst, const QString &analystMonthType)
{
    const research::AnalystRowTexts texts = research::analystRowTexts(analyst, analystMonthType);
    // The bundled placeholder image shows until the photo2 URL loads, or stays if it does not.
    _peoplePhoto->setImageWithUrl(QUrl(analyst.photo2), ui::Image::named(QStringLiteral("analyst_Graff")));
    _peopleName->setText(texts.name);
    _accuracyLabel->setText(texts.winRate);
    _instituteLabel->setText(texts.institute);
    _certificateLabel->setText(texts.certificate);
    _stockName->setText(texts.stockName);
    _stockCode->setText(texts.stockCode);
    _date->setText(texts.date);
    _targetPrice->setText(texts.target);
    _rankLabel->setHidden(texts.rankHidden);
    if (!texts.rankHidden) {
        _rankLabel->setText(texts.rank);
        // sizeToFit first so the frame matches the rank text; only the origin is placed
        // afterwards.
        _rankLabel->sizeToFit();
        const QRectF photo = _peoplePhoto->frame();
        const QSizeF size = _rankLabel->frame().size();
        // Left edge 18 points into the portrait and bottom level with the portrait's bottom: with
        // the portrait at 15…61 by 16…62, the label starts at x 33 and ends at y 62.
        _rankLabel->setFrame(photo.left() + kRankOffset, photo.bottom() - size.height(), size.width(), size.height());
    }
}

void AnalystCell::setCrown(const QString &imageName)
{
    _huangG->setHidden(imageName.isEmpty());
    // The image is cleared along with hiding, so a reused cell does not keep another section's
    // crown.
    _huangG->setImage(imageName.isEmpty() ? ui::Image() : ui::Image::named(imageName));
}

} // namespace research
