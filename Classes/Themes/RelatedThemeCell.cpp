/*
 * Builds and fills one related-theme row: four labels, a follow button and a hairline divider,
 * laid out from the row's size and the screen's size. The constructor shows placeholders, a fixed
 * sample name and "--" elsewhere. configureCellWithTopicModel sets the name, code and follow
 * image, and setRealTimeChange restyles the change label. Both then refresh the influence label,
 * which keeps its previous text when no point is given.
 */
#include "Classes/Themes/RelatedThemeCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Themes/ThemeColors.h"
#include "Classes/Themes/ThemeSearchCell.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace themes {

namespace {
constexpr qreal kInset = 10;
constexpr qreal kRelatedNameTop = 9;
constexpr qreal kRelatedNameHeight = 18;
constexpr qreal kRelatedCodeHeight = 15;
} // namespace

RelatedThemeCell::RelatedThemeCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    _nameLabel = createLabelWithFont(ui::Font::systemFontOfSize(15), Qt::white, Qt::AlignLeft);
    _nameLabel->setText(QStringLiteral("一带一路"));
    _codeLabel = createLabelWithFont(ui::Font::systemFontOfSize(12), Qt::white, Qt::AlignLeft);
    _influenceLabel = createLabelWithFont(core::baseui::adaptiveBoldFont(18), QColor(255, 188, 0), Qt::AlignHCenter);
    _priceRateLabel = createLabelWithFont(core::baseui::adaptiveBoldFont(18), kTextGrey, Qt::AlignHCenter);
    // The code, influence and change labels show "--" until real data arrives.
    for (ui::Label *label : {_codeLabel.data(), _influenceLabel.data(), _priceRateLabel.data()})
        label->setText(QStringLiteral("--"));
    _addButton = new ui::Button(this);
    _underLineView = new ui::View(this);
    QColor line = kTextGrey;
    // The divider is the grey text colour at 20% opacity.
    line.setAlphaF(0.2f);
    _underLineView->setBackgroundColor(line);
}

void RelatedThemeCell::configureCellWithTopicModel(const core::models::ThemeRecord &topic,
                                                       const std::optional<core::models::InfluenceRecord> &power)
{
    _nameLabel->setText(topic.name);
    _codeLabel->setText(ThemeSearchCell::displayCode(topic.eCode));
    // The image name is kept so callers can read which state the button shows; hasAdd true shows
    // the delete image.
    _addImageName = topic.hasAdd ? QStringLiteral("search_del.png") : QStringLiteral("search_add.png");
    _addButton->setImage(ui::Image::named(_addImageName));
    setInfluence(power);
}

void RelatedThemeCell::setRealTimeChange(const QString &change, const std::optional<core::models::InfluenceRecord> &power)
{
    // toFloat gives 0 for text that does not parse, so such a change shows as "+0.00%" in red.
    const float value = change.toFloat();
    if (value >= 0) {
        _priceRateLabel->setText(QString::asprintf("+%0.2f%%", double(value)));
        _priceRateLabel->setTextColor(kRed);
    } else {
        _priceRateLabel->setText(QString::asprintf("%0.2f%%", double(value)));
        _priceRateLabel->setTextColor(kGreen);
    }
    setInfluence(power);
}

void RelatedThemeCell::setInfluence(const std::optional<core::models::InfluenceRecord> &power)
{
    // effect is a fraction, so 0.0345 shows as "3.45%".
    if (power)
        _influenceLabel->setText(QString::asprintf("%0.2f%%", power->effect * 100));
}

reactive::Signal<reactive::Unit> RelatedThemeCell::addSignal() const
{
    return _addButton->clicks();
}

void RelatedThemeCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = width();
    const qreal h = height();
    const qreal screenWidth = ui::Screen::width();
    const qreal screenHeight = ui::Screen::height();
    _nameLabel->setFrame(kInset, kRelatedNameTop, w / 4, kRelatedNameHeight);
    _codeLabel->setFrame(kInset, h - kRelatedNameTop - kRelatedCodeHeight, w / 4, kRelatedCodeHeight);
    _influenceLabel->setFrame(_nameLabel->frame().right(), 0, w / 4, h);
    // Sizes scale from a 375 x 667 reference screen. On that screen the rate label is 83 wide and
    // 22 high, and it starts 5 left of the influence column's right edge.
    const qreal rateHeight = screenHeight * 22 / 667;
    _priceRateLabel->setFrame(_influenceLabel->frame().right() - screenWidth * 5 / 375, (h - rateHeight) / 2,
                              screenWidth * 83 / 375, rateHeight);
    // The follow button is a square as tall as the row, flush with its right edge.
    _addButton->setFrame(w - h, 0, h, h);
    // The 0.3-high divider sits 0.5 above the bottom, inset 10 on each side.
    _underLineView->setFrame(kInset, h - 0.5 - 0.3, w - 2 * kInset, 0.3);
}

} // namespace themes
