#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/HotStockRecord.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"

#include <QPointer>

namespace ui {
class Button;
class Label;
}

namespace research { // namespace ui

// The hot-stock row: rank, name and code, number of recommendations, live price and
// change, the target-range button and the stock-screen button.
class HotStockCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cellHotStock");
    static constexpr qreal kRowHeight = 45;

    explicit HotStockCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // Without a quote: price and change "--" in grey.
    void configureCell(const HotStockRecord &hot);
    void configureCellWithGatewayModel(const core::realtime::StockQuoteRecord &quote, const HotStockRecord &hot);

    ui::Label *hotStocksName() const { return _name; }
    ui::Label *hotStocksCode() const { return _code; }
    ui::Label *hotStocksCount() const { return _count; }
    ui::Label *hotStocksRank() const { return _rank; }
    ui::Label *hotStocksPrice() const { return _price; }
    ui::Label *hotStocksPriceRate() const { return _rate; }
    ui::Button *hotStockPredict() const { return _predict; }
    ui::Button *appliesBtn() const { return _applies; }

private:
    void showStock(const HotStockRecord &hot);
    void showQuote(const core::realtime::StockQuoteRecord *quote);

    QPointer<ui::Label> _name;
    QPointer<ui::Label> _code;
    QPointer<ui::Label> _count;
    QPointer<ui::Label> _rank;
    QPointer<ui::Label> _price;
    QPointer<ui::Label> _rate;
    QPointer<ui::Button> _predict;
    QPointer<ui::Button> _applies;
};

} // namespace research
