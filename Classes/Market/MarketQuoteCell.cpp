/*
 * Builds a black table row with an optional icon, name, price and percent-change labels and a
 * faint underline, laid out from the shared market-row layout when the cell resizes or its icon
 * changes. The configure overloads funnel into the three-argument one, which takes the price and
 * rate texts and their shared colour from cell_text::marketRow; only the record overload, the
 * five-minute one and the map overload set the name. prepareForReuse puts the three labels back to
 * "--" and the numbers to grey.
 */
#include "Classes/Market/MarketQuoteCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace market {

MarketQuoteCell::MarketQuoteCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    _iconImageView = new ui::ImageView(this);
    ui::View *content = contentView();
    const QString none = QStringLiteral("--");
    _nameLabel = createLabelWithFont(content, core::baseui::adaptiveBoldFont(15), Qt::white, Qt::AlignLeft, none);
    _priceLabel = createLabelWithFont(content, core::baseui::adaptiveBoldFont(18), cell_text::kGrey, Qt::AlignRight, none);
    _priceRateLabel =
        createLabelWithFont(content, core::baseui::adaptiveBoldFont(18), cell_text::kGrey, Qt::AlignHCenter, none);
    // Numbers shrink to their column rather than lose digits; a name may still be cut.
    for (ui::Label *number : {_priceLabel.data(), _priceRateLabel.data()})
        number->setAdjustsFontSizeToFitWidth(true);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void MarketQuoteCell::configureCell(const QVariant &model)
{
    configureCell(model.value<core::realtime::StockQuoteRecord>());
}

void MarketQuoteCell::configureCell(const core::realtime::StockQuoteRecord &record)
{
    _nameLabel->setText(record.ZhongWenJianCheng());
    configureCellWithStockModel(record);
}

void MarketQuoteCell::configureCellWithStockModel(const core::realtime::StockQuoteRecord &record)
{
    configureCellWithStockModel(record, 2);
}

void MarketQuoteCell::configureCellWithStockModel(const core::realtime::StockQuoteRecord &record, int formatType)
{
    // The rate defaults to the record's ZhangFu field as a double; text that is not a number gives
    // 0.
    configureCellWithStockModel(record, formatType, record.ZhangFu().toDouble());
}

void MarketQuoteCell::configureCellWithStockModel(const core::realtime::StockQuoteRecord &record, int formatType, double rateValue)
{
    const cell_text::MarketRowTexts row = cell_text::marketRow(record, formatType, rateValue);
    _priceLabel->setText(row.price);
    _priceRateLabel->setText(row.rate);
    _priceLabel->setTextColor(row.colour);
    _priceRateLabel->setTextColor(row.colour);
}

void MarketQuoteCell::configure5MinsCellWithStockModel(const core::realtime::StockQuoteRecord &record)
{
    _nameLabel->setText(record.ZhongWenJianCheng());
    // Same row as the standard one, but the rate comes from the five-minute change field.
    configureCellWithStockModel(record, 2, record.FenZhongZhangFu5().toDouble());
}

void MarketQuoteCell::configureCellWithMarketModel(const QVariantMap &entry)
{
    // Only the name; price and rate keep whatever text they had, "--" on a fresh or reused cell.
    _nameLabel->setText(entry.value(QStringLiteral("name")).toString());
}

void MarketQuoteCell::setName(const QString &name)
{
    _nameLabel->setText(name);
}

void MarketQuoteCell::setIconImageName(const QString &imageName)
{
    _iconImageView->setImage(ui::Image::named(imageName));
    // Relaid out at once because the icon's size moves the name's frame.
    layoutLabels();
}

void MarketQuoteCell::prepareForReuse()
{
    core::baseui::BaseListCell::prepareForReuse();
    for (ui::Label *label : {_nameLabel.data(), _priceLabel.data(), _priceRateLabel.data()})
        label->setText(QStringLiteral("--"));
    _priceLabel->setTextColor(cell_text::kGrey);
    _priceRateLabel->setTextColor(cell_text::kGrey);
    // The icon stays: each list that shows icons sets one, empty or not, on every row.
}

void MarketQuoteCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutLabels();
}

void MarketQuoteCell::layoutLabels()
{
    // Before the first layout the cell may still be zero-sized; the screen width and a height of
    // 44 stand in, so the constructor's layout gives usable frames.
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    // No image gives an empty size, which marketRow treats as no icon and which hides the icon
    // view below.
    const QSizeF icon = _iconImageView->image().isNull() ? QSizeF() : _iconImageView->image().size();
    const layout::MarketRowLayout f = layout::marketRow(ui::Screen::bounds().size(), cell, icon);
    _iconImageView->setFrame(f.icon);
    _iconImageView->setHidden(icon.isEmpty());
    _nameLabel->setFrame(f.name);
    _priceLabel->setFrame(f.price);
    _priceRateLabel->setFrame(f.rate);
    _underLineView->setFrame(f.underLine);
}

} // namespace market
