/*
 * Sector row cell: the constructor builds five bold labels that read "--" until configured, plus a
 * faint under-line, and lays them out at once. configureCell sets the sector name from the record,
 * then configureCellWithStockModel fills the rate and leading-stock texts and colours from
 * cell_text::sectorRow. Frames come from layout::sectorRow and are recomputed on each resize.
 */
#include "Classes/Market/SectorCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace market {

SectorCell::SectorCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    // Every label, the name included, uses the adaptive bold font through createLabelWithFont, and
    // shows the "--" placeholder until a record arrives.
    auto label = [this](int size, const QColor &colour, Qt::Alignment alignment) {
        ui::Label *made = createLabelWithFont(core::baseui::adaptiveBoldFont(size), colour, alignment);
        made->setText(QStringLiteral("--"));
        return made;
    };
    _nameLabel = label(15, Qt::white, Qt::AlignLeft);
    _priceLabel = label(18, cell_text::kGrey, Qt::AlignRight);
    _leadNameLabel = label(14, Qt::white, Qt::AlignHCenter);
    _leadRateLabel = label(12, cell_text::kGrey, Qt::AlignHCenter);
    _leadPriceLabel = label(12, cell_text::kGrey, Qt::AlignHCenter);
    // Numbers shrink to their column rather than lose digits; a name may still be cut.
    for (ui::Label *number : {_priceLabel.data(), _leadRateLabel.data(), _leadPriceLabel.data()})
        number->setAdjustsFontSizeToFitWidth(true);
    _underLineView = new ui::View(contentView());
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void SectorCell::configureCell(const QVariant &model)
{
    configureCell(model.value<core::realtime::StockQuoteRecord>());
}

void SectorCell::configureCell(const core::realtime::StockQuoteRecord &record)
{
    _nameLabel->setText(record.ZhongWenJianCheng());
    // configureCellWithStockModel leaves the name label untouched, so it can refresh the other
    // texts on its own.
    configureCellWithStockModel(record);
}

void SectorCell::configureCellWithStockModel(const core::realtime::StockQuoteRecord &record)
{
    const cell_text::SectorRowTexts row = cell_text::sectorRow(record);
    _priceLabel->setText(row.rate);
    _priceLabel->setTextColor(row.rateColour);
    _leadNameLabel->setText(row.leadName);
    _leadRateLabel->setText(row.leadRate);
    _leadPriceLabel->setText(row.leadPrice);
    _leadRateLabel->setTextColor(row.leadColour);
    // The leading stock's rate and price share leadColour; its name label keeps the white it was
    // created with.
    _leadPriceLabel->setTextColor(row.leadColour);
}

void SectorCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutLabels();
}

void SectorCell::layoutLabels()
{
    // With no size yet, the width falls back to the screen width and the height to 44.
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const layout::SectorRowLayout f = layout::sectorRow(ui::Screen::bounds().size(), cell);
    _nameLabel->setFrame(f.name);
    _priceLabel->setFrame(f.price);
    _leadNameLabel->setFrame(f.leadName);
    _leadRateLabel->setFrame(f.leadRate);
    _leadPriceLabel->setFrame(f.leadPrice);
    _underLineView->setFrame(f.underLine);
}

} // namespace market
