#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/BaseUI/MarketType.h"
#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"

#include <QPointer>
#include <QStringList>

namespace core::realtime { class StockQuoteRecord; }

namespace ui {
class Button;
class Label;
class ViewController;
}

namespace stockdetail { // namespace ui

// The strip at the top of the stock and index screens: latest price, change line, a
// grid of six fields and the "more" button that opens the quote panel.
//
// The owning screen gives the market type (core::baseui::marketTypeOf); none, or a screen
// without one, reads as A-share. The field set is fixed when the header is made:
// A-share 最高 最低 今开 / 昨收 换手率 流通市值 with "more"; global 最高 今开 均价 /
// 最低 昨收 振幅 without it.
class QuoteHeaderView : public core::baseui::BaseView {
    Q_OBJECT
public:
    QuoteHeaderView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent = nullptr);
    explicit QuoteHeaderView(const QRectF &frame, QWidget *parent = nullptr);

    // Shows a quote; a suspended one shows "停牌" and dashes.
    void configHeadView(const core::realtime::StockQuoteRecord &model);
    // Back to dashes.
    void clearHeaderViewData();

    // Each tap of the "more" button.
    [[nodiscard]] reactive::Signal<reactive::Unit> moreSignal() const;

    [[nodiscard]] ui::ViewController *stockScreen() const { return _stockScreen; }
    [[nodiscard]] core::baseui::MarketType marketType() const { return _marketType; }
    [[nodiscard]] const QStringList &itemTitles() const { return _itemTitles; }

    [[nodiscard]] ui::Label *curPrice() const { return _curPrice; }
    [[nodiscard]] ui::Label *priceChange() const { return _priceChange; }
    [[nodiscard]] ui::Label *highestPriceLabel() const { return _highestPriceLabel; }
    [[nodiscard]] ui::Label *lowestPriceLabel() const { return _lowestPriceLabel; }
    [[nodiscard]] ui::Label *openPriceLabel() const { return _openPriceLabel; }
    [[nodiscard]] ui::Label *ChangeRateLabel() const { return _changeRateLabel; }
    [[nodiscard]] ui::Label *tradingVolumeLabel() const { return _tradingVolumeLabel; }
    [[nodiscard]] ui::Label *marketValueLabel() const { return _marketValueLabel; }
    [[nodiscard]] ui::Button *moreButton() const { return _moreButton; }
    // The grid's title labels, in grid order.
    [[nodiscard]] QList<ui::Label *> titleLabels() const;

private:
    void addPriceBackView();
    void addOtherStockInfoView();
    ui::Label *createLabelWithFont(const QFont &font, const QColor &textColor, QWidget *parent);
    void configAShare(const core::realtime::StockQuoteRecord &model, double previousClose);
    void configGlobal(const core::realtime::StockQuoteRecord &model, double previousClose);

    QPointer<ui::ViewController> _stockScreen;
    core::baseui::MarketType _marketType = core::baseui::MarketType::AShare;
    QStringList _itemTitles;
    QPointer<ui::Label> _curPrice;
    QPointer<ui::Label> _priceChange;
    QPointer<ui::Label> _highestPriceLabel;
    QPointer<ui::Label> _lowestPriceLabel;
    QPointer<ui::Label> _openPriceLabel;
    QPointer<ui::Label> _changeRateLabel;
    QPointer<ui::Label> _tradingVolumeLabel;
    QPointer<ui::Label> _marketValueLabel;
    QList<QPointer<ui::Label>> _titleLabels;
    QPointer<ui::Button> _moreButton;
};

} // namespace stockdetail
