#include "Classes/Market/GainersCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace market {

GainersCell::GainersCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    createSubViews();
}

void GainersCell::createSubViews()
{
    ui::View *content = contentView();
    _nameLabel = createLabelWithFont(content, core::adaptiveFont(15), Qt::white, Qt::AlignLeft);
    _newestLabel = createLabelWithFont(content, core::adaptiveBoldFont(18), Qt::white, Qt::AlignHCenter);
    _priceChangeLabel = createLabelWithFont(content, core::adaptiveBoldFont(18), Qt::white, Qt::AlignHCenter);
    _priceRateLabel = createLabelWithFont(content, core::adaptiveBoldFont(18), Qt::white, Qt::AlignHCenter);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void GainersCell::configureCell(const QVariant &model)
{
    configureCell(model.value<core::StockQuoteRecord>());
}

void GainersCell::configureCell(const core::StockQuoteRecord &record)
{
    const cell_text::RankingRowTexts row = cell_text::rankingRow(record);
    _nameLabel->setText(row.name);
    _newestLabel->setText(row.price);
    _priceChangeLabel->setText(row.change);
    _priceRateLabel->setText(row.rate);
    for (ui::Label *label : {_newestLabel.data(), _priceChangeLabel.data(), _priceRateLabel.data()})
        label->setTextColor(row.colour);
}

void GainersCell::resizeEvent(QResizeEvent *event)
{
    core::BaseListCell::resizeEvent(event);
    layoutLabels();
}

void GainersCell::layoutLabels()
{
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const layout::RankingRowLayout f = layout::rankingRow(ui::Screen::bounds().size(), cell);
    _nameLabel->setFrame(f.name);
    _newestLabel->setFrame(f.price);
    _priceChangeLabel->setFrame(f.third);
    _priceRateLabel->setFrame(f.rate);
    _underLineView->setFrame(f.underLine);
}

} // namespace market
