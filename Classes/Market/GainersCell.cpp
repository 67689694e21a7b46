#include "Classes/Market/GainersCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace {

ui::Label *makeLabel(ui::View *parent, const QFont &font, Qt::Alignment alignment)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

QVNMoreZhangFuCell::QVNMoreZhangFuCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    createSubViews();
}

void QVNMoreZhangFuCell::createSubViews()
{
    ui::View *content = contentView();
    _nameLabel = makeLabel(content, qvnAdaptFontWithSize(15), Qt::AlignLeft);
    _newestLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), Qt::AlignHCenter);
    _priceChangeLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), Qt::AlignHCenter);
    _priceRateLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), Qt::AlignHCenter);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void QVNMoreZhangFuCell::configureCell(const QVariant &model)
{
    configureCell(model.value<QVNGatewayStockModel>());
}

void QVNMoreZhangFuCell::configureCell(const QVNGatewayStockModel &record)
{
    const market_cell_text::RankingRow row = market_cell_text::rankingRow(record);
    _nameLabel->setText(row.name);
    _newestLabel->setText(row.price);
    _priceChangeLabel->setText(row.change);
    _priceRateLabel->setText(row.rate);
    for (ui::Label *label : {_newestLabel.data(), _priceChangeLabel.data(), _priceRateLabel.data()})
        label->setTextColor(row.colour);
}

void QVNMoreZhangFuCell::resizeEvent(QResizeEvent *event)
{
    QVNBaseTableViewCell::resizeEvent(event);
    layoutLabels();
}

void QVNMoreZhangFuCell::layoutLabels()
{
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const market_layout::RankingRow f = market_layout::rankingRow(ui::Screen::bounds().size(), cell);
    _nameLabel->setFrame(f.name);
    _newestLabel->setFrame(f.price);
    _priceChangeLabel->setFrame(f.third);
    _priceRateLabel->setFrame(f.rate);
    _underLineView->setFrame(f.underLine);
}
