/*
 * Draws a stock screen's quote header: a large price and change on the left, a grid of six titled
 * values on the right, and a "more" button for A-shares. The constructor picks the grid titles by
 * market and builds both areas once. configHeadView then fills them from a quote record and
 * colours them by direction. It branches to an A-share fill or a global fill, which put different
 * fields into the same six slots. Positions and sizes are scaled from design units to the current
 * screen.
 */
#include "Classes/StockDetail/QuoteHeaderView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/StockDetail/StockDetailFormat.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"

namespace stockdetail {

namespace {

namespace st = stockdetail::style;

const QString kDash = QStringLiteral("--");
const QString kSuspended = QStringLiteral("停牌");
// The suspended and cleared change texts differ only in the spacing between their dashes.
const QString kSuspendedChange = QStringLiteral("--    --");
const QString kClearedChange = QStringLiteral("--  --");

const QStringList kAShareTitles{QStringLiteral("最高"), QStringLiteral("最低"), QStringLiteral("今开"),
                                QStringLiteral("昨收"), QStringLiteral("换手率"), QStringLiteral("流通市值")};
const QStringList kGlobalTitles{QStringLiteral("最高"), QStringLiteral("今开"), QStringLiteral("均价"),
                                QStringLiteral("最低"), QStringLiteral("昨收"), QStringLiteral("振幅")};

// n/667 of the screen height, in single precision.
qreal heightPart(float n)
{
    // Divides before scaling, in float: on a screen as tall as kDesignHeight the result is n, and
    // on one twice as tall it is 2n.
    return qreal(n / st::kDesignHeight * float(ui::Screen::height()));
}

// The value slots follow the length of the raw field text, whatever they show.
QFont fontForText(const QString &text)
{
    // A text of kHeadLongTextLength characters or more takes the long-text size; anything shorter
    // takes the short-text size.
    return ui::Font::systemFontOfSize(text.size() < st::kHeadLongTextLength ? st::kHeadShortTextFontSize
                                                                            : st::kHeadLongTextFontSize);
}

} // namespace

QuoteHeaderView::QuoteHeaderView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _stockScreen(parentScreen)
    , _marketType(core::baseui::marketTypeOf(parentScreen))
{
    // The titles must be chosen before addOtherStockInfoView runs, because it builds one title and
    // one value slot per entry.
    _itemTitles = _marketType == core::baseui::MarketType::AShare ? kAShareTitles : kGlobalTitles;
    addPriceBackView();
    addOtherStockInfoView();
}

// With no screen, the market is whatever marketTypeOf returns for null.
QuoteHeaderView::QuoteHeaderView(const QRectF &frame, QWidget *parent)
    : QuoteHeaderView(frame, nullptr, parent)
{
}

reactive::Signal<reactive::Unit> QuoteHeaderView::moreSignal() const
{
    return _moreButton->clicks();
}

QList<ui::Label *> QuoteHeaderView::titleLabels() const
{
    // Copies the stored title labels into a plain list, in grid order.
    QList<ui::Label *> labels;
    for (const auto &label : _titleLabels)
        labels.append(label);
    return labels;
}

ui::Label *QuoteHeaderView::createLabelWithFont(const QFont &font, const QColor &textColor, QWidget *parent)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(textColor);
    // Every label starts as "--", so the header reads blank until the first quote arrives.
    label->setText(kDash);
    return label;
}

void QuoteHeaderView::addPriceBackView()
{
    const qreal w = width();
    const qreal screenWidth = ui::Screen::width();
    // The price column takes the width left of the grid. The grid is kHeadGridWidthRatio of the
    // screen width wide and sits at the right edge.
    const qreal priceWidth = w - st::kHeadGridWidthRatio * screenWidth;

    _curPrice = createLabelWithFont(core::baseui::adaptiveBoldFont(st::kHeadPriceFontSize), st::kWhite, this);
    _curPrice->setFrame(0, heightPart(st::kHeadPriceTop), priceWidth, heightPart(st::kHeadPriceHeight));
    _curPrice->setTextAlignment(Qt::AlignHCenter);

    _priceChange = createLabelWithFont(core::baseui::adaptiveBoldFont(st::kHeadChangeFontSize), st::kWhite, this);
    _priceChange->setFrame(0, heightPart(st::kHeadChangeTop), priceWidth, heightPart(st::kHeadChangeHeight));
    _priceChange->setTextAlignment(Qt::AlignHCenter);
    // A price or change too wide for its place shrinks rather than lose digits.
    _curPrice->setAdjustsFontSizeToFitWidth(true);
    _priceChange->setAdjustsFontSizeToFitWidth(true);
}

void QuoteHeaderView::addOtherStockInfoView()
{
    const qreal w = width();
    const qreal screenWidth = ui::Screen::width();
    const qreal gridWidth = st::kHeadGridWidthRatio * screenWidth;

    auto *grid = new ui::View(this);
    grid->setFrame(w - gridWidth, heightPart(st::kHeadGridTop), gridWidth, heightPart(st::kHeadGridHeight));

    // Three equal columns share the design grid width, scaled to the screen width.
    const qreal column = qreal(st::kHeadGridColumnsWidth / st::kDesignWidth * float(screenWidth)) / 3;
    const qreal f = heightPart(st::kHeadGridFontSize);
    // The bottom row starts at half the change label's top plus a row gap, measured from the
    // grid's top.
    const qreal bottomRowTop = heightPart(st::kHeadChangeTop) / 2 + heightPart(st::kHeadGridRowGap);
    const qreal valueGap = heightPart(st::kHeadGridValueGap);
    const qreal shortValueHeight = heightPart(st::kHeadGridShortValueHeight);

    QList<QPointer<ui::Label>> values;
    // Index i goes to row i / 3 and column i % 3; e.g. i = 4 lands in row 1, column 1, at x =
    // column. Top-row values use the flat colour and bottom-row values white.
    for (int i = 0; i < _itemTitles.size(); ++i) {
        const int row = i / 3;
        const qreal x = column * (i % 3);
        const qreal titleTop = row == 0 ? 0 : bottomRowTop;
        auto *title = createLabelWithFont(ui::Font::systemFontOfSize(f), st::kFlat, grid);
        title->setText(_itemTitles.at(i));
        title->setFrame(x, titleTop, column, f);
        _titleLabels.append(title);

        // The bottom row's first two values are shorter than the others.
        const bool shortValue = row == 1 && i != 5;
        auto *value = createLabelWithFont(ui::Font::boldSystemFontOfSize(f), row == 0 ? st::kFlat : st::kWhite, grid);
        // Each value sits one font height plus valueGap below its title; i = 3 and 4 get
        // shortValueHeight.
        value->setFrame(x, titleTop + f + valueGap, column, shortValue ? shortValueHeight : f);
        value->setAdjustsFontSizeToFitWidth(true);
        values.append(value);
    }
    // The slots are taken by grid position and named after their A-share fields, while the global
    // fill puts other fields in the same positions. Both title lists have six entries, which these
    // six reads need.
    _highestPriceLabel = values.at(0);
    _lowestPriceLabel = values.at(1);
    _openPriceLabel = values.at(2);
    _changeRateLabel = values.at(3);
    _tradingVolumeLabel = values.at(4);
    _marketValueLabel = values.at(5);

    _moreButton = new ui::Button(this);
    // The button covers the header's full height at its right edge. It starts hidden except for
    // A-shares, and each config call shows or hides it again.
    _moreButton->setFrame(w - st::kHeadMoreWidth, 0, st::kHeadMoreWidth, height());
    _moreButton->setImage(ui::Image::named(QStringLiteral("more_hl.png")));
    _moreButton->setTitleFont(core::baseui::adaptiveFont(st::kHeadMoreFontSize));
    _moreButton->setTitleColor(st::kHeadMoreTitleColor);
    _moreButton->setHidden(_marketType != core::baseui::MarketType::AShare);
}

void QuoteHeaderView::configHeadView(const core::realtime::StockQuoteRecord &model)
{
    // A suspended quote blanks everything first, then shows the suspension text in the flat colour
    // that clearing set; nothing below runs.
    if (model.ShiFouTingPai()) {
        clearHeaderViewData();
        _curPrice->setText(kSuspended);
        _priceChange->setText(kSuspendedChange);
        return;
    }

    const double change = numberOfText(model.ZhangDie());
    const double percent = numberOfText(model.ZhangFu());
    QColor color = st::kFlat;
    QString changeText;
    // The sign of the change alone picks the colour and the plus signs. Change 0.5 with percent 2
    // gives "+0.50    +2.00%" in the rise colour. Change -0.35 with percent -1.2 gives "-0.35
    // -1.20%", with the minus coming from the formatting. Zero stays flat.
    if (change < 0) {
        color = st::kFall;
        changeText = QString::asprintf("%0.2f    %0.2f%%", change, percent);
    } else if (change > 0) {
        color = st::kRise;
        changeText = QString::asprintf("+%0.2f    +%0.2f%%", change, percent);
    } else {
        changeText = QString::asprintf("%0.2f    %0.2f%%", change, percent);
    }
    _curPrice->setText(quotePriceText(model.ZuiXinJia()));
    _priceChange->setText(changeText);
    _curPrice->setTextColor(color);
    _priceChange->setTextColor(color);

    // These four fonts are set for both layouts, each sized by the text of the field named here,
    // before the branch fills the slots.
    _highestPriceLabel->setFont(fontForText(model.ZuiGaoJia()));
    _lowestPriceLabel->setFont(fontForText(model.ZuiDiJia()));
    _changeRateLabel->setFont(fontForText(model.ZuoShou()));
    _openPriceLabel->setFont(fontForText(model.KaiPanJia()));

    // Each recoloured slot takes compareColor of its own value against this previous close.
    const double previousClose = numberOfText(model.ZuoShou());
    if (_marketType == core::baseui::MarketType::AShare)
        configAShare(model, previousClose);
    else
        configGlobal(model, previousClose);
}

void QuoteHeaderView::configAShare(const core::realtime::StockQuoteRecord &model, double previousClose)
{
    _moreButton->setHidden(false);
    _highestPriceLabel->setTextColor(compareColor(numberOfText(model.ZuiGaoJia()), previousClose));
    _highestPriceLabel->setText(quotePriceText(model.ZuiGaoJia()));
    _lowestPriceLabel->setTextColor(compareColor(numberOfText(model.ZuiDiJia()), previousClose));
    _lowestPriceLabel->setText(quotePriceText(model.ZuiDiJia()));
    _openPriceLabel->setTextColor(compareColor(numberOfText(model.KaiPanJia()), previousClose));
    _openPriceLabel->setText(quotePriceText(model.KaiPanJia()));
    // Only the first three slots are recoloured here; the 昨收, 换手率 and 流通市值 slots keep the colour
    // they already had.
    _changeRateLabel->setText(quotePriceText(model.ZuoShou()));
    _tradingVolumeLabel->setText(quotePercentText(model.HuanShou()));
    _marketValueLabel->setText(tenThousandsText(model.LiuTongShiZhi()));
}

void QuoteHeaderView::configGlobal(const core::realtime::StockQuoteRecord &model, double previousClose)
{
    _moreButton->setHidden(true);
    // By position, _lowestPriceLabel sits under 今开, _openPriceLabel under 均价, _changeRateLabel
    // under 最低, _tradingVolumeLabel under 昨收 and _marketValueLabel under 振幅.
    _highestPriceLabel->setTextColor(compareColor(numberOfText(model.ZuiGaoJia()), previousClose));
    _highestPriceLabel->setText(quotePriceText(model.ZuiGaoJia()));
    _lowestPriceLabel->setTextColor(compareColor(numberOfText(model.KaiPanJia()), previousClose));
    _lowestPriceLabel->setText(quotePriceText(model.KaiPanJia()));
    _changeRateLabel->setTextColor(compareColor(numberOfText(model.ZuiDiJia()), previousClose));
    _changeRateLabel->setText(quotePriceText(model.ZuiDiJia()));
    _tradingVolumeLabel->setText(quotePriceText(model.ZuoShou()));
    _openPriceLabel->setText(quotePriceText(model.JunJia()));
    _marketValueLabel->setText(quotePercentText(model.ZhenFu()));
}

void QuoteHeaderView::clearHeaderViewData()
{
    // Only the text of _changeRateLabel and _marketValueLabel is reset, so they keep their last
    // colour; fonts and the more button stay as they were.
    _curPrice->setText(kDash);
    _curPrice->setTextColor(st::kFlat);
    _priceChange->setText(kClearedChange);
    _priceChange->setTextColor(st::kFlat);
    for (ui::Label *label : {_highestPriceLabel.data(), _openPriceLabel.data(), _lowestPriceLabel.data()}) {
        label->setText(kDash);
        label->setTextColor(st::kFlat);
    }
    _tradingVolumeLabel->setText(kDash);
    _tradingVolumeLabel->setTextColor(st::kWhite);
    _changeRateLabel->setText(kDash);
    _marketValueLabel->setText(kDash);
}

} // namespace stockdetail
