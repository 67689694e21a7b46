/*
 * Fills the five-minute ranking row from cell_text's five-minute texts. Price and percentage take
 * the row's colour, while the five-minute column takes its own colour; labels, layout and drawing
 * stay those of GainersCell.
 */
#include "Classes/Market/FiveMinuteGainersCell.h"

#include "Classes/Market/MarketCellText.h"

namespace market {

FiveMinuteGainersCell::FiveMinuteGainersCell(const QString &reuseIdentifier, QWidget *parent)
    : GainersCell(reuseIdentifier, parent)
{
}

void FiveMinuteGainersCell::configureCell(const core::realtime::StockQuoteRecord &record)
{
    const cell_text::FiveMinuteRowTexts row = cell_text::fiveMinRow(record);
    _nameLabel.setText(row.name);
    _newestLabel.setText(row.price);
    _priceChangeLabel.setText(row.fiveMin);
    _priceRateLabel.setText(row.rate);
    _newestLabel.setTextColor(row.colour);
    _priceRateLabel.setTextColor(row.colour);
    _priceChangeLabel.setTextColor(row.fiveMinColour);
}

} // namespace market
