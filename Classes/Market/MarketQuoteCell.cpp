#include "Classes/Market/MarketQuoteCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace {

ui::Label *makeLabel(ui::View *parent, const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setText(QStringLiteral("--"));
    return label;
}

} // namespace

QVNMarketCell::QVNMarketCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    _iconImageView = new ui::ImageView(this);
    ui::View *content = contentView();
    _nameLabel = makeLabel(content, qvnAdaptBoldFontWithSize(15), Qt::white, Qt::AlignLeft);
    _priceLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), market_cell_text::kGrey, Qt::AlignRight);
    _priceRateLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), market_cell_text::kGrey, Qt::AlignHCenter);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void QVNMarketCell::configureCell(const QVariant &model)
{
    configureCell(model.value<QVNGatewayStockModel>());
}

void QVNMarketCell::configureCell(const QVNGatewayStockModel &record)
{
    _nameLabel->setText(record.ZhongWenJianCheng());
    configureCellWithStockModel(record);
}

void QVNMarketCell::configureCellWithStockModel(const QVNGatewayStockModel &record)
{
    configureCellWithStockModel(record, 2);
}

void QVNMarketCell::configureCellWithStockModel(const QVNGatewayStockModel &record, int formatType)
{
    configureCellWithStockModel(record, formatType, record.ZhangFu().toDouble());
}

void QVNMarketCell::configureCellWithStockModel(const QVNGatewayStockModel &record, int formatType, double rateValue)
{
    const market_cell_text::MarketRow row = market_cell_text::marketRow(record, formatType, rateValue);
    _priceLabel->setText(row.price);
    _priceRateLabel->setText(row.rate);
    _priceLabel->setTextColor(row.colour);
    _priceRateLabel->setTextColor(row.colour);
}

void QVNMarketCell::configure5MinsCellWithStockModel(const QVNGatewayStockModel &record)
{
    _nameLabel->setText(record.ZhongWenJianCheng());
    configureCellWithStockModel(record, 2, record.FenZhongZhangFu5().toDouble());
}

void QVNMarketCell::configureCellWithMarketModel(const QVariantMap &entry)
{
    _nameLabel->setText(entry.value(QStringLiteral("name")).toString());
}

void QVNMarketCell::setName(const QString &name)
{
    _nameLabel->setText(name);
}

void QVNMarketCell::setIconImageName(const QString &imageName)
{
    _iconImageView->setImage(ui::Image::named(imageName));
    layoutLabels();
}

void QVNMarketCell::prepareForReuse()
{
    QVNBaseTableViewCell::prepareForReuse();
    for (ui::Label *label : {_nameLabel.data(), _priceLabel.data(), _priceRateLabel.data()})
        label->setText(QStringLiteral("--"));
    _priceLabel->setTextColor(market_cell_text::kGrey);
    _priceRateLabel->setTextColor(market_cell_text::kGrey);
    setIconImageName(QString());
}

void QVNMarketCell::resizeEvent(QResizeEvent *event)
{
    QVNBaseTableViewCell::resizeEvent(event);
    layoutLabels();
}

void QVNMarketCell::layoutLabels()
{
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const QSizeF icon = _iconImageView->image().isNull() ? QSizeF() : _iconImageView->image().size();
    const market_layout::MarketRow f = market_layout::marketRow(ui::Screen::bounds().size(), cell, icon);
    _iconImageView->setFrame(f.icon);
    _iconImageView->setHidden(icon.isEmpty());
    _nameLabel->setFrame(f.name);
    _priceLabel->setFrame(f.price);
    _priceRateLabel->setFrame(f.rate);
    _underLineView->setFrame(f.underLine);
}
