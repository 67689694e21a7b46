#pragma once

#include "Classes/Market/GainersCell.h"

// The five-minute ranking row: name, latest price, five-minute change, change in percent.
class QVNMore5MinZhangFuCell : public QVNMoreZhangFuCell {
    Q_OBJECT
public:
    explicit QVNMore5MinZhangFuCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    using QVNMoreZhangFuCell::configureCell;
    void configureCell(const QVNGatewayStockModel &record) override;

    [[nodiscard]] ui::Label *fiveMineRateLabel() const { return _priceChangeLabel; }
};
