#include "Classes/Themes/FollowedThemeCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Themes/ThemeSort.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace themes {

namespace {

constexpr qreal kLeft = 10;
constexpr qreal kTextTop = 9;
constexpr qreal kNameHeight = 18;
constexpr qreal kCodeHeight = 15;
// The change label's size and its overlap with the influence column, on a 375 x 667 design.
constexpr qreal kDesignWidth = 375;
constexpr qreal kDesignHeight = 667;
constexpr qreal kRateOverlap = 5;
constexpr qreal kRateWidth = 83;
constexpr qreal kRateHeight = 22;
constexpr qreal kLineHeight = 0.3;
constexpr qreal kLineBottom = 0.5;
const QColor kGrey(160, 160, 160);
const QColor kLineColour(160, 160, 160, 51); // grey at alpha 0.2
const QColor kInfluenceColour(255, 188, 0);
const QColor kRise(255, 0, 0);
const QColor kFall(0, 238, 48);
const QString kNone = QStringLiteral("--");

ui::Label *makeLabel(ui::View *parent, const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setText(kNone);
    return label;
}

} // namespace

FollowedThemeCell::FollowedThemeCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    ui::View *content = contentView();
    _nameLabel = makeLabel(content, ui::Font::systemFontOfSize(15), Qt::white, Qt::AlignLeft);
    _codeLabel = makeLabel(content, ui::Font::systemFontOfSize(12), Qt::white, Qt::AlignLeft);
    _codeLabel->setText(QString());
    _influenceLabel = makeLabel(content, core::qvnAdaptBoldFontWithSize(18), kInfluenceColour, Qt::AlignHCenter);
    _priceRateLabel = makeLabel(content, core::qvnAdaptBoldFontWithSize(18), kGrey, Qt::AlignHCenter);
    _leadStockLabel = makeLabel(content, core::qvnAdaptFontWithSize(15), Qt::white, Qt::AlignRight);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(kLineColour);
    setBackgroundColor(Qt::black);
    layoutLabels(ui::Screen::width(), kRowHeight);
}

QString FollowedThemeCell::displayCode(const QString &eCode)
{
    const qsizetype at = eCode.indexOf(QStringLiteral("B$"));
    return at < 0 ? eCode : eCode.mid(at + 2);
}

void FollowedThemeCell::configureCell(const core::FollowedThemeRecord &entry, const core::InfluenceMap &power)
{
    const core::ThemeRecord theme = entry.theme.value_or(core::ThemeRecord());
    _nameLabel->setText(theme.name);
    _codeLabel->setText(displayCode(theme.eCode));
    _priceRateLabel->setText(QStringLiteral("0.00%"));
    _priceRateLabel->setTextColor(kGrey);
    _leadStockLabel->setText(kNone);
    const auto record = power.constFind(sorting::powerIdOf(entry));
    _influenceLabel->setText(record == power.constEnd() ? kNone
                                                        : QString::asprintf("%0.2f%%", record->effect * 100));
}

void FollowedThemeCell::setRealTimeChange(const core::StockQuoteRecord &record)
{
    const QString lead = record.LingZhangGu().value(QStringLiteral("ZhongWenJianCheng")).toString();
    _leadStockLabel->setText(lead.isEmpty() ? kNone : lead);
    const float change = core::floatValueOfText(record.ZhangFu());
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
    core::BaseListCell::resizeEvent(event);
    layoutLabels(width(), height());
}

void FollowedThemeCell::layoutLabels(qreal w, qreal h)
{
    if (w <= 0 || h <= 0)
        return;
    const qreal quarter = w / 4;
    _nameLabel->setFrame(kLeft, kTextTop, quarter, kNameHeight);
    _codeLabel->setFrame(kLeft, h - kTextTop - kCodeHeight, quarter, kCodeHeight);
    _influenceLabel->setFrame(kLeft + quarter, 0, quarter, h);
    const qreal rateWidth = kRateWidth / kDesignWidth * ui::Screen::width();
    const qreal rateHeight = kRateHeight / kDesignHeight * ui::Screen::height();
    const qreal rateLeft = _influenceLabel->frame().right() - kRateOverlap / kDesignWidth * ui::Screen::width();
    _priceRateLabel->setFrame(rateLeft, (h - rateHeight) / 2, rateWidth, rateHeight);
    _leadStockLabel->setFrame(rateLeft + rateWidth, 0, quarter, h);
    _underLineView->setFrame(kLeft, h - kLineBottom - kLineHeight, w - 2 * kLeft, kLineHeight);
}

} // namespace themes
