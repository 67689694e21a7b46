#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QPointer>

namespace ui {
class Label;
class View;
}

namespace watchlist {

// One row of the watch list: name, shown code, latest price and change percent,
// coloured by the direction of the change, or "停牌" for a suspended stock.
class StockListCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 55;

    explicit StockListCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    void configureCell(const core::realtime::StockQuoteRecord &record);
    // An entry without a quote: name, shown code and "--", in the colours of the
    // row's previous use.
    void configureCellPortfolioModel(const core::models::WatchedStockRecord &entry);
    void configureCellStockModel(const QString &name, const QString &eCode);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Label *priceLabel() const { return _priceLabel; }
    [[nodiscard]] ui::Label *priceRateLabel() const { return _priceRateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Label> _priceLabel;
    QPointer<ui::Label> _priceRateLabel;
    QPointer<ui::View> _underLineView;
};

} // namespace watchlist
