/*
 * Row cell for the five-minute ranking list: a black background, four labels and a faint
 * under-line are built once in the constructor. Texts and colours come from
 * market_cell_text::fiveMinRow and frames from market_layout::rankingRow, so this file only copies
 * their results onto the labels. layoutLabels runs at construction and again on every resize.
 */
#include "Classes/Market/QVNMore5MinZhangFuCell.h"

#include "Classes/Core/BaseUI/QVNAdaptFont.h"
#include "Classes/Market/QVNMarketCellText.h"
#include "Classes/Market/QVNMarketLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace {

// Shared label factory: each label starts white on its parent with the given font and alignment;
// configureCell later recolours all but the name label.
ui::Label *makeLabel(ui::View *parent, const QFont &font, Qt::Alignment alignment)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

QVNMore5MinZhangFuCell::QVNMore5MinZhangFuCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    createSubViews();
}

void QVNMore5MinZhangFuCell::createSubViews()
{
    ui::View *content = contentView();
    _nameLabel = makeLabel(content, qvnAdaptFontWithSize(15), Qt::AlignLeft);
    _newestLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), Qt::AlignHCenter);
    _fiveMineRateLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), Qt::AlignHCenter);
    _priceRateLabel = makeLabel(content, qvnAdaptBoldFontWithSize(18), Qt::AlignHCenter);
    _underLineView = new ui::View(content);
    // Grey at alpha 51 of 255, roughly a fifth opaque.
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    layoutLabels();
}

void QVNMore5MinZhangFuCell::configureCell(const QVariant &model)
{
    // value<>() yields a default-constructed record when the QVariant does not hold a
    // QVNGatewayStockModel.
    configureCell(model.value<QVNGatewayStockModel>());
}

void QVNMore5MinZhangFuCell::configureCell(const QVNGatewayStockModel &record)
{
    const market_cell_text::FiveMinRow row = market_cell_text::fiveMinRow(record);
    _nameLabel->setText(row.name);
    _newestLabel->setText(row.price);
    _fiveMineRateLabel->setText(row.fiveMin);
    _priceRateLabel->setText(row.rate);
    // Price and percent share one colour; the five-minute column takes its own colour.
    _newestLabel->setTextColor(row.colour);
    _priceRateLabel->setTextColor(row.colour);
    _fiveMineRateLabel->setTextColor(row.fiveMinColour);
}

void QVNMore5MinZhangFuCell::resizeEvent(QResizeEvent *event)
{
    QVNBaseTableViewCell::resizeEvent(event);
    layoutLabels();
}

void QVNMore5MinZhangFuCell::layoutLabels()
{
    // Before the cell has a size, layout falls back to the screen width and a height of 44; for
    // example a 0 by 0 cell is laid out as screen width by 44.
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const market_layout::RankingRow f = market_layout::rankingRow(ui::Screen::bounds().size(), cell);
    _nameLabel->setFrame(f.name);
    _newestLabel->setFrame(f.price);
    _fiveMineRateLabel->setFrame(f.third);
    _priceRateLabel->setFrame(f.rate);
    _underLineView->setFrame(f.underLine);
}
