/*
 * Builds a watch-list row of four labels and a hairline. The row is filled either from a quote
 * through row_text::row or from a bare entry with "--" for price and change. Label widths and the
 * change label's size come from the screen, while horizontal anchors use the cell's width, or the
 * screen width and kRowHeight before the cell is sized.
 */
#include "Classes/WatchList/StockListCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/WatchList/StockRowText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace watchlist {

StockListCell::StockListCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    ui::View *content = contentView();
    _nameLabel = createLabelWithFont(content, ui::Font::systemFontOfSize(15), Qt::white, Qt::AlignLeft);
    _codeLabel = createLabelWithFont(content, ui::Font::systemFontOfSize(12), Qt::white, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(content, core::baseui::adaptiveBoldFont(18), Qt::white, Qt::AlignRight);
    _priceRateLabel = createLabelWithFont(content, core::baseui::adaptiveBoldFont(18), Qt::white, Qt::AlignHCenter);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(QColor(160, 160, 160, 51));
    setBackgroundColor(Qt::black);
    // A first layout in the constructor gives the labels frames before any resize event arrives.
    layoutLabels();
}

void StockListCell::configureCell(const core::realtime::StockQuoteRecord &record)
{
    const row_text::StockRowTexts row = row_text::row(record);
    _nameLabel->setText(row.name);
    _codeLabel->setText(row.code);
    _priceLabel->setText(row.price);
    _priceRateLabel->setText(row.change);
    // Only quote rows set colours; the "--" path leaves price and change in whatever colour the
    // reused cell last had.
    _priceLabel->setTextColor(row.colour);
    _priceRateLabel->setTextColor(row.colour);
}

void StockListCell::configureCellPortfolioModel(const core::models::WatchedStockRecord &entry)
{
    configureCellStockModel(entry.name, entry.eCode);
}

void StockListCell::configureCellStockModel(const QString &name, const QString &eCode)
{
    _nameLabel->setText(name);
    _codeLabel->setText(row_text::shownCode(eCode));
    _priceLabel->setText(QStringLiteral("--"));
    _priceRateLabel->setText(QStringLiteral("--"));
}

void StockListCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutLabels();
}

void StockListCell::layoutLabels()
{
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const qreal cellWidth = width() > 0 ? width() : w;
    const qreal cellHeight = height() > 0 ? height() : kRowHeight;
    // Example: on a 375-wide screen b is 93.75, the width of the name, code and price labels.
    const qreal b = float(w * 0.25);
    const qreal lineHeight = 18;
    _nameLabel->setFrame(10, 9, b, lineHeight);
    _codeLabel->setFrame(10, cellHeight - 9 - 15, b, 15);
    const qreal priceHeight = 22;
    // With a 375-wide cell and screen, the price centre is 187.5 - 30 = 157.5, so the label starts
    // at 157.5 - 46.875 = 110.625.
    _priceLabel->setFrame(cellWidth / 2 + float(w * -0.08) - b / 2, (cellHeight - priceHeight) / 2, b, priceHeight);
    const qreal rateWidth = w * 0.2213333398103714;
    const qreal rateHeight = h * 0.032983507961034775;
    // On a 375-wide screen and cell the change label ends 10 from the right edge, at 365, and is
    // about 83 wide.
    _priceRateLabel->setFrame(cellWidth + w * -0.02666666731238365 - rateWidth, (cellHeight - rateHeight) / 2,
                              rateWidth, rateHeight);
    // The hairline is inset 10 from both sides and sits 0.5 above the row's bottom.
    _underLineView->setFrame(10, cellHeight - 0.5 - 0.3, cellWidth - 20, 0.3);
}

} // namespace watchlist
