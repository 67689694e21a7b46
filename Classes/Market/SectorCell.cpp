#include "Classes/Market/SectorCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

QVNHangYeCell::QVNHangYeCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    auto label = [this](int size, const QColor &colour, Qt::Alignment alignment) {
        ui::Label *made = createLabelWithFont(qvnAdaptBoldFontWithSize(size), colour, alignment);
        made->setText(QStringLiteral("--"));
        return made;
    };
    _nameLabel = label(15, Qt::white, Qt::AlignLeft);
    _priceLabel = label(18, market_cell_text::kGrey, Qt::AlignRight);
    _leadNameLabel = label(14, Qt::white, Qt::AlignHCenter);
    _leadRateLabel = label(12, market_cell_text::kGrey, Qt::AlignHCenter);
    _leadPriceLabel = label(12, market_cell_text::kGrey, Qt::AlignHCenter);
    _underLineView = new ui::View(contentView());
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void QVNHangYeCell::configureCell(const QVariant &model)
{
    configureCell(model.value<QVNGatewayStockModel>());
}

void QVNHangYeCell::configureCell(const QVNGatewayStockModel &record)
{
    _nameLabel->setText(record.ZhongWenJianCheng());
    configureCellWithStockModel(record);
}

void QVNHangYeCell::configureCellWithStockModel(const QVNGatewayStockModel &record)
{
    const market_cell_text::SectorRow row = market_cell_text::sectorRow(record);
    _priceLabel->setText(row.rate);
    _priceLabel->setTextColor(row.rateColour);
    _leadNameLabel->setText(row.leadName);
    _leadRateLabel->setText(row.leadRate);
    _leadPriceLabel->setText(row.leadPrice);
    _leadRateLabel->setTextColor(row.leadColour);
    _leadPriceLabel->setTextColor(row.leadColour);
}

void QVNHangYeCell::resizeEvent(QResizeEvent *event)
{
    QVNBaseTableViewCell::resizeEvent(event);
    layoutLabels();
}

void QVNHangYeCell::layoutLabels()
{
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const market_layout::SectorRow f = market_layout::sectorRow(ui::Screen::bounds().size(), cell);
    _nameLabel->setFrame(f.name);
    _priceLabel->setFrame(f.price);
    _leadNameLabel->setFrame(f.leadName);
    _leadRateLabel->setFrame(f.leadRate);
    _leadPriceLabel->setFrame(f.leadPrice);
    _underLineView->setFrame(f.underLine);
}
