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
} // namespace ui

// The hot-stock row: rank, name and code, number of recommendations, live price and
// change, the target-range button and the stock-screen button.
class QVNHotStocksCell : public QVNBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cellHotStock");
    static constexpr qreal kRowHeight = 45;

    explicit QVNHotStocksCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // Without a quote: price and change "--" in grey.
    void configureCell(const QVNHotStockModel &hot);
    void configureCellWithGatewayModel(const QVNGatewayStockModel &quote, const QVNHotStockModel &hot);

    ui::Label *hotStocksName() const { return _name; }
    ui::Label *hotStocksCode() const { return _code; }
    ui::Label *hotStocksCount() const { return _count; }
    ui::Label *hotStocksRank() const { return _rank; }
    ui::Label *hotStocksPrice() const { return _price; }
    ui::Label *hotStocksPriceRate() const { return _rate; }
    ui::Button *hotStockPredict() const { return _predict; }
    ui::Button *appliesBtn() const { return _applies; }

private:
    void showStock(const QVNHotStockModel &hot);
    void showQuote(const QVNGatewayStockModel *quote);

    QPointer<ui::Label> _name;
    QPointer<ui::Label> _code;
    QPointer<ui::Label> _count;
    QPointer<ui::Label> _rank;
    QPointer<ui::Label> _price;
    QPointer<ui::Label> _rate;
    QPointer<ui::Button> _predict;
    QPointer<ui::Button> _applies;
};
