#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace market {


// The quote row of the market lists: an optional icon, the name, the price and the
// change in percent, coloured by the sign of the change.
class MarketQuoteCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    explicit MarketQuoteCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // A StockQuoteRecord: the name, then price and rate.
    void configureCell(const QVariant &model) override;
    void configureCell(const core::realtime::StockQuoteRecord &record);
    void configureCellWithStockModel(const core::realtime::StockQuoteRecord &record);
    void configureCellWithStockModel(const core::realtime::StockQuoteRecord &record, int formatType);
    // Price and rate by the given rate; the name stays.
    void configureCellWithStockModel(const core::realtime::StockQuoteRecord &record, int formatType, double rateValue);
    void configure5MinsCellWithStockModel(const core::realtime::StockQuoteRecord &record);
    // An entry of a stored market list: its "name".
    void configureCellWithMarketModel(const QVariantMap &entry);
    void setName(const QString &name);
    void setIconImageName(const QString &imageName);

    [[nodiscard]] ui::ImageView *iconImageView() const { return _iconImageView; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *priceLabel() const { return _priceLabel; }
    [[nodiscard]] ui::Label *priceRateLabel() const { return _priceRateLabel; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

    // Back to the initial look ("--", grey, no icon): a reused row must not show the
    // quote of the row it came from.
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    QPointer<ui::ImageView> _iconImageView;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _priceLabel;
    QPointer<ui::Label> _priceRateLabel;
    QPointer<ui::View> _underLineView;
};

} // namespace market
