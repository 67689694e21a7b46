/*
 * Draws one row of the followed-theme list from five labels and an underline, all built once on
 * the content view. configureCell or configureCellWithTopicModel writes the theme's own values and
 * resets the live columns. setRealTimeChange then fills the change and the leading stock from a
 * quote. layoutLabels places everything from the size it is given: the screen width and kRowHeight
 * in the constructor, then the cell's own size on each resize.
 */
#include "Classes/Themes/FollowedThemeCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Themes/ThemeColors.h"
#include "Classes/Themes/ThemeSort.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace themes {

namespace {

constexpr qreal kSideInset = 10;
constexpr qreal kTextTop = 9;
constexpr qreal kFollowedNameHeight = 18;
constexpr qreal kFollowedCodeHeight = 15;
// The change label's size and its overlap with the influence column, on a 375 x 667 design.
constexpr qreal kDesignWidth = 375;
constexpr qreal kDesignHeight = 667;
constexpr qreal kRateOverlap = 5;
constexpr qreal kRateWidth = 83;
constexpr qreal kRateHeight = 22;
// The underline is a 0.3-high strip whose bottom sits 0.5 above the row's bottom.
constexpr qreal kUnderlineHeight = 0.3;
constexpr qreal kUnderlineBottom = 0.5;
const QColor kLineColour(160, 160, 160, 51); // grey at alpha 0.2
const QColor kInfluenceColour(255, 188, 0);
// Rises, including an unchanged 0, are drawn in kRise, and falls in kFall.
const QColor kRise(255, 0, 0);
const QColor kFall(0, 238, 48);
const QString kNone = QStringLiteral("--");

} // namespace

FollowedThemeCell::FollowedThemeCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    ui::View *content = contentView();
    _nameLabel = createLabelWithFont(content, ui::Font::systemFontOfSize(15), Qt::white, Qt::AlignLeft, kNone);
    _codeLabel = createLabelWithFont(content, ui::Font::systemFontOfSize(12), Qt::white, Qt::AlignLeft, kNone);
    // The code label starts blank, while every other label starts as "--".
    _codeLabel->setText(QString());
    _influenceLabel =
        createLabelWithFont(content, core::baseui::adaptiveBoldFont(18), kInfluenceColour, Qt::AlignHCenter, kNone);
    _priceRateLabel = createLabelWithFont(content, core::baseui::adaptiveBoldFont(18), kTextGrey, Qt::AlignHCenter, kNone);
    _leadStockLabel = createLabelWithFont(content, core::baseui::adaptiveFont(15), Qt::white, Qt::AlignRight, kNone);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(kLineColour);
    setBackgroundColor(Qt::black);
    // Laid out at once so the labels have frames before any resize event arrives.
    layoutLabels(ui::Screen::width(), kRowHeight);
}

QString FollowedThemeCell::displayCode(const QString &eCode)
{
    // For "XB$123" the match is at 1 and the result is "123". With no match indexOf gives -1 and
    // the eCode comes back unchanged.
    const qsizetype at = eCode.indexOf(QStringLiteral("B$"));
    return at < 0 ? eCode : eCode.mid(at + 2);
}

void FollowedThemeCell::configureCell(const core::models::FollowedThemeRecord &entry, const core::models::InfluenceMap &power)
{
    // Influence is reset to "--" here and is overwritten below only when `power` has a record for
    // this entry.
    configureCellWithTopicModel(entry.theme.value_or(core::models::ThemeRecord()));
    const auto record = power.constFind(sorting::powerIdOf(entry));
    // effect is a fraction: 0.1234 shows as "12.34%".
    if (record != power.constEnd())
        _influenceLabel->setText(QString::asprintf("%0.2f%%", record->effect * 100));
}

void FollowedThemeCell::configureCellWithTopicModel(const core::models::ThemeRecord &theme)
{
    _nameLabel->setText(theme.name);
    _codeLabel->setText(displayCode(theme.eCode));
    _priceRateLabel->setText(QStringLiteral("0.00%"));
    _priceRateLabel->setTextColor(kTextGrey);
    _leadStockLabel->setText(kNone);
    _influenceLabel->setText(kNone);
}

void FollowedThemeCell::setRealTimeChange(const core::realtime::StockQuoteRecord &record)
{
    const QString lead = record.LingZhangGu().value(QStringLiteral("ZhongWenJianCheng")).toString();
    _leadStockLabel->setText(lead.isEmpty() ? kNone : lead);
    // A change of 0 takes the first branch and shows "+0.00%" in red. A change of -1.5 shows
    // "-1.50%" because the format prints the minus sign itself.
    const float change = core::baseui::floatValueOfText(record.ZhangFu());
    if (change >= 0) {
        _priceRateLabel->setText(QString::asprintf("+%0.2f%%", double(change)));
        _priceRateLabel->setTextColor(kRise);
    } else {
        _priceRateLabel->setText(QString::asprintf("%0.2f%%", double(change)));
        _priceRateLabel->setTextColor(kFall);
    }
}

void FollowedThemeCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutLabels(width(), height());
}

void FollowedThemeCell::layoutLabels(qreal w, qreal h)
{
    if (w <= 0 || h <= 0)
        return;
    // Name, code, influence and leading stock each take a quarter of the width; at w = 375 that is
    // 93.75.
    const qreal quarter = w / 4;
    _nameLabel->setFrame(kSideInset, kTextTop, quarter, kFollowedNameHeight);
    _codeLabel->setFrame(kSideInset, h - kTextTop - kFollowedCodeHeight, quarter, kFollowedCodeHeight);
    _influenceLabel->setFrame(kSideInset + quarter, 0, quarter, h);
    // The change label scales with the screen, not the cell: it is 83 wide on a 375-wide screen
    // and 166 on a 750-wide one.
    const qreal rateWidth = kRateWidth / kDesignWidth * ui::Screen::width();
    const qreal rateHeight = kRateHeight / kDesignHeight * ui::Screen::height();
    // At w = 375 on a 375-wide screen the influence column ends at 197.5, so the change label
    // starts at 192.5 and the leading stock at 275.5.
    const qreal rateLeft = _influenceLabel->frame().right() - kRateOverlap / kDesignWidth * ui::Screen::width();
    _priceRateLabel->setFrame(rateLeft, (h - rateHeight) / 2, rateWidth, rateHeight);
    _leadStockLabel->setFrame(rateLeft + rateWidth, 0, quarter, h);
    _underLineView->setFrame(kSideInset, h - kUnderlineBottom - kUnderlineHeight, w - 2 * kSideInset, kUnderlineHeight);
}

} // namespace themes
