/*
 * Lays out one recommended-stock row in four equal columns across the screen, with a thin
 * separator at its foot. configureDetailCell fills the name, the code, the formatted date and the
 * rise text for each record.
 */
#include "Classes/Research/RecommendedStockCell.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Research/ResearchLabel.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace research {

namespace {
constexpr qreal kLeft = 10;
constexpr qreal kImageGap = 10;
// An alpha of 51 out of 255, about 20 percent.
const QColor kLine(160, 160, 160, 51);
} // namespace

RecommendedStockCell::RecommendedStockCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::black);
    // At 375 wide each column is 93.75; the name and code sit in the first column, inset by kLeft.
    const qreal column = ui::Screen::width() / 4;
    ui::View *content = contentView();
    _name = makeLabel(content, {kLeft, 8, column - kLeft, 20}, Qt::white, 14, Qt::AlignLeft);
    _code = makeLabel(content, {kLeft, 28, column - kLeft, 16}, research::kGrey, 11, Qt::AlignLeft);
    _date = makeLabel(content, {column, 0, column, kRowHeight}, research::kGrey, 12, Qt::AlignHCenter);
    _rise = makeLabel(content, {2 * column, 0, column, kRowHeight}, research::kRed, 14, Qt::AlignHCenter);
    _lockBtn = new ui::Button(content);
    _lockBtn->setFrame(3 * column, 12, column - kLeft, 29);
    _lockBtn->setTitle(QStringLiteral("研报"));
    _lockBtn->setTitleColor(research::kBlue);
    _lockBtn->setTitleFont(ui::Font::systemFontOfSize(13));
    const ui::Image icon = ui::Image::named(QStringLiteral("report_icon"));
    _lockBtn->setImage(icon);
    _lockBtn->setContentHorizontalAlignment(Qt::AlignRight);
    // The image stands to the right of the title.
    const qreal imageWidth = icon.size().width();
    const qreal titleWidth = ui::Label::widthOfText(QStringLiteral("研报"), ui::Font::systemFontOfSize(13));
    // The button aligns right and swaps its parts: the title moves left by the image width plus
    // the gap, and the image moves right by the title width. With a 20-wide image and a 26-wide
    // title, the title shifts left by 30 and the image right by 26.
    _lockBtn->setTitleEdgeInsets(QMarginsF(-(imageWidth + kImageGap), 0, imageWidth + kImageGap, 0));
    _lockBtn->setImageEdgeInsets(QMarginsF(titleWidth, 0, -titleWidth, 0));
    auto *line = new ui::View(content);
    // Runs from kLeft to the screen's right edge, in the row's last point.
    line->setFrame(kLeft, kRowHeight - 1, ui::Screen::width() - kLeft, 1);
    line->setBackgroundColor(kLine);
}

void RecommendedStockCell::configureDetailCell(const RecommendedStockRecord &model)
{
    _name->setText(model.sName);
    _code->setText(model.sCode);
    _date->setText(core::baseui::serverTimeText(model.reportDate, QStringLiteral("yyyy-MM-dd")));
    _rise->setText(research::maxRateText(model.maxRate));
}

} // namespace research
