#include "Classes/Market/FiveMinuteGainersCell.h"

#include "Classes/Market/MarketCellText.h"

QVNMore5MinZhangFuCell::QVNMore5MinZhangFuCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNMoreZhangFuCell(reuseIdentifier, parent)
{
}

void QVNMore5MinZhangFuCell::configureCell(const QVNGatewayStockModel &record)
{
    const market_cell_text::FiveMinRow row = market_cell_text::fiveMinRow(record);
    _nameLabel->setText(row.name);
    _newestLabel->setText(row.price);
    _priceChangeLabel->setText(row.fiveMin);
    _priceRateLabel->setText(row.rate);
    _newestLabel->setTextColor(row.colour);
    _priceRateLabel->setTextColor(row.colour);
    _priceChangeLabel->setTextColor(row.fiveMinColour);
}
