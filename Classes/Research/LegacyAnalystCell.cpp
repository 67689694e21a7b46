/*
 * Builds the first-version analyst card once, in the constructor, from fixed frames that are
 * derived from the screen width. configureCell later only sets texts and the photo. The card is a
 * dark rounded panel inset 10 on each side. It holds the portrait, the name, the rank, the
 * certificate, the institute and the accuracy, with a two-tone panel below them split into a best
 * half and a worst half. The best and worst texts and the rank come from the research text
 * helpers. The single stock button covers the best half, and the screen subscribes to its clicks.
 */
#include "Classes/Research/LegacyAnalystCell.h"

#include "Classes/Research/LegacyAnalystCardView.h"
#include "Classes/Research/ResearchLabel.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QUrl>

namespace research {

namespace {
const QColor kBackgroundViewColor(30, 30, 30);
constexpr qreal kAnalystPhotoSize = 56;
} // namespace

LegacyAnalystCell::LegacyAnalystCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::black);
    // Width of the inner panel, which is inset 10 on each side; on a 375-wide screen this gives w
    // = 355.
    const qreal w = ui::Screen::width() - 20;
    _backGroundView = new ui::View(contentView());
    // Starts 5 from the top and is 10 shorter than the 220 row, leaving a 5-point gap above and
    // below each card.
    _backGroundView->setFrame(10, 5, w, kRowHeight - 10);
    _backGroundView->setBackgroundColor(kBackgroundViewColor);
    _backGroundView->setCornerRadius(5);
    _photo = new ui::ImageView(_backGroundView);
    _photo->setFrame(12, 12, kAnalystPhotoSize, kAnalystPhotoSize);
    // A radius of half the 56-point side, together with clipping, turns the square photo into a
    // circle.
    _photo->setCornerRadius(kAnalystPhotoSize / 2);
    _photo->setClipsToBounds(true);
    _photo->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    _name = makeLabel(_backGroundView, {80, 12, 140, 20}, Qt::white, 16);
    // Right-aligned so the rank ends 10 short of the panel's right edge, whatever the width.
    _rank = makeLabel(_backGroundView, {w - 110, 12, 100, 20}, research::kOrange, 15, Qt::AlignRight);
    _creNum = makeLabel(_backGroundView, {80, 36, w - 90, 16}, research::kGrey, 12);
    _institute = makeLabel(_backGroundView, {80, 54, w - 90, 16}, research::kGrey, 12);
    makeLabel(_backGroundView, {12, 80, 80, 20}, research::kGrey, 13)->setText(QStringLiteral("预测准确率"));
    _winRate = makeLabel(_backGroundView, {92, 76, 120, 26}, research::kRed, 20);

    _winView = new LegacyAnalystCardView(_backGroundView);
    _winView->setFrame(10, 108, w - 20, 92);
    // Each half of the two-tone panel; for w = 355 it is (355 − 20) / 2 = 167.5.
    const qreal half = (w - 20) / 2;
    makeLabel(_winView, {0, 0, half, 22}, Qt::white, 12, Qt::AlignHCenter)->setText(QStringLiteral("最佳推荐"));
    makeLabel(_winView, {half, 0, half, 22}, Qt::white, 12, Qt::AlignHCenter)->setText(QStringLiteral("最差推荐"));
    _maxRate = makeLabel(_winView, {0, 22, half, 24}, research::kRed, 18, Qt::AlignHCenter);
    _minRate = makeLabel(_winView, {half, 22, half, 24}, research::kGreen, 18, Qt::AlignHCenter);
    _sNameMax = makeLabel(_winView, {0, 50, half, 20}, Qt::black, 14, Qt::AlignHCenter);
    _sCodeMax = makeLabel(_winView, {0, 70, half, 18}, QColor(68, 68, 68), 12, Qt::AlignHCenter);
    _sNameMin = makeLabel(_winView, {half, 50, half, 20}, Qt::black, 14, Qt::AlignHCenter);
    _sCodeMin = makeLabel(_winView, {half, 70, half, 18}, QColor(68, 68, 68), 12, Qt::AlignHCenter);
    _stockBtn = new ui::Button(_winView);
    // Covers only the best half's name and code rows (y 46 to 92), so a tap there can only mean
    // the best stock.
    _stockBtn->setFrame(0, 46, half, 46);
}

void LegacyAnalystCell::configureCell(const LegacyAnalystRecord &analyst)
{
    // The named image is passed as the placeholder for the portrait URL.
    _photo->setImageWithUrl(QUrl(analyst.photo), ui::Image::named(QStringLiteral("analyst_Graff")));
    _name->setText(analyst.name);
    _rank->setText(research::firstVersionRank(analyst));
    _creNum->setText(analyst.certificateNum);
    // The short name wins whenever it is not null, even when it is empty.
    _institute->setText(analyst.instituteShort.isNull() ? analyst.institute : analyst.instituteShort);
    // A missing accuracy shows as "0.00%"; 63.456 shows as "63.46%".
    _winRate->setText(QString::asprintf("%.2f%%", analyst.winRate.value_or(0)));
    const research::BestWorstTexts texts = research::bestWorstTexts(analyst);
    _maxRate->setText(texts.maxRate);
    _sNameMax->setText(texts.sNameMax);
    _sCodeMax->setText(texts.sCodeMax);
    _minRate->setText(texts.minRate);
    _sNameMin->setText(texts.sNameMin);
    _sCodeMin->setText(texts.sCodeMin);
}

} // namespace research
