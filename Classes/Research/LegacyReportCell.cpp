/*
 * Builds a rounded dark report card with fixed frames: a round analyst photo at the top left, the
 * name and accuracy beside it, target-price and validity rows below, and a bordered report button
 * at the top right. All of this is set up once in the constructor. configureCell only swaps the
 * texts from readCardTexts and the photo for each record, so a reused cell keeps its layout.
 */
#include "Classes/Research/LegacyReportCell.h"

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
const QColor kCard(30, 30, 30);
constexpr qreal kReportPhotoSize = 56;
} // namespace

LegacyReportCell::LegacyReportCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(kCard);
    setClipsToBounds(true);
    setCornerRadius(8);
    // Widths run off the card's width, the screen less 20: at 375 wide, w is 355, so the name is
    // 175 wide and ends at 255, ten before the button at 265.
    const qreal w = ui::Screen::width() - 20;
    _photo = new ui::ImageView(contentView());
    _photo->setFrame(12, 14, kReportPhotoSize, kReportPhotoSize);
    // Half the 56 side, so the clipped photo is a circle.
    _photo->setCornerRadius(kReportPhotoSize / 2);
    _photo->setClipsToBounds(true);
    _photo->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    _name = makeLabel(contentView(), {80, 14, w - 180, 20}, Qt::white, 16);
    makeLabel(contentView(), {80, 40, 70, 18}, research::kGrey, 12)->setText(QStringLiteral("预测准确率"));
    _winRate = makeLabel(contentView(), {150, 40, 90, 18}, research::kRed, 14);
    makeLabel(contentView(), {12, 78, 70, 18}, research::kGrey, 12)->setText(QStringLiteral("目标价"));
    // Price and date end at w − 12, matching the photo's 12-point left margin.
    _price = makeLabel(contentView(), {80, 78, w - 92, 18}, research::kRed, 14);
    makeLabel(contentView(), {12, 100, 70, 18}, research::kGrey, 12)->setText(QStringLiteral("有效期"));
    _date = makeLabel(contentView(), {80, 100, w - 92, 18}, research::kGrey, 12);
    _reportBtn = new ui::Button(contentView());
    _reportBtn->setFrame(w - 90, 14, 78, 30);
    _reportBtn->setTitle(QStringLiteral("查看研报"));
    _reportBtn->setTitleColor(research::kBlue);
    _reportBtn->setTitleFont(ui::Font::systemFontOfSize(13));
    _reportBtn->setBorderWidth(1);
    _reportBtn->setBorderColor(research::kBlue);
    _reportBtn->setCornerRadius(4);
}

void LegacyReportCell::configureCell(const LegacyReportRecord &record)
{
    const research::ReportCardTexts texts = research::readCardTexts(record);
    _name->setText(texts.name);
    _winRate->setText(texts.winRate);
    _price->setText(texts.price);
    _date->setText(texts.date);
    // No placeholder while loading; a failed load shows the generic portrait.
    _photo->setImageWithUrl(QUrl(record.photo), ui::Image(), ui::Image::named(QStringLiteral("analyst_Graff")));
}

} // namespace research
