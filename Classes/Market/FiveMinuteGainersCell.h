#pragma once

#include "Classes/Market/GainersCell.h"

namespace market {

// The five-minute ranking row: name, latest price, five-minute change, change in percent.
class FiveMinuteGainersCell : public GainersCell {
    Q_OBJECT
public:
    explicit FiveMinuteGainersCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    using GainersCell::configureCell;
    void configureCell(const core::realtime::StockQuoteRecord &record) override;

    [[nodiscard]] ui::DrawnLabel *fiveMineRateLabel() { return &_priceChangeLabel; }
};

} // namespace market
