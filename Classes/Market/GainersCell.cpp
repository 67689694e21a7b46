/*
 * Draws one ranking row of four labels and a hairline underline directly in the cell's content
 * view. The constructor styles the labels, installs the paint handler and lays them out. Resizes
 * lay them out again from layout::rankingRow, and configureCell only changes their texts and
 * colours. The underline frame is kept in _underLine, so a layout change repaints just the old and
 * the new line areas.
 */
#include "Classes/Market/GainersCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/PixelRect.h"
#include "Platform/UI/Screen.h"

#include <QPainter>

namespace market {

namespace {

const QColor kUnderLineColour(160, 160, 160, 51);

void styleLabel(ui::DrawnLabel &label, const QFont &font, Qt::Alignment alignment)
{
    label.setFont(font);
    label.setTextColor(Qt::white);
    label.setTextAlignment(alignment);
}

} // namespace

GainersCell::GainersCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
    , _nameLabel(contentView())
    , _newestLabel(contentView())
    , _priceChangeLabel(contentView())
    , _priceRateLabel(contentView())
{
    setBackgroundColor(Qt::black);
    styleLabel(_nameLabel, core::baseui::adaptiveFont(15), Qt::AlignLeft);
    styleLabel(_newestLabel, core::baseui::adaptiveBoldFont(18), Qt::AlignHCenter);
    styleLabel(_priceChangeLabel, core::baseui::adaptiveBoldFont(18), Qt::AlignHCenter);
    styleLabel(_priceRateLabel, core::baseui::adaptiveBoldFont(18), Qt::AlignHCenter);
    // Numbers shrink to their column rather than lose digits; a name may still be cut.
    for (ui::DrawnLabel *number : {&_newestLabel, &_priceChangeLabel, &_priceRateLabel})
        number->setAdjustsFontSizeToFitWidth(true);
    // Above the cell's selection background, as the row's views were.
    contentView()->setPaintHandler([this](QPainter &painter) { drawRow(painter); });
    layoutLabels();
}

GainersCell::~GainersCell()
{
    // The content view outlives the labels it draws.
    contentView()->setPaintHandler({});
}

void GainersCell::configureCell(const QVariant &model)
{
    // Calls the virtual record overload, so a subclass such as FiveMinuteGainersCell also fills
    // its own row when given a QVariant.
    configureCell(model.value<core::realtime::StockQuoteRecord>());
}

void GainersCell::configureCell(const core::realtime::StockQuoteRecord &record)
{
    const cell_text::RankingRowTexts row = cell_text::rankingRow(record);
    _nameLabel.setText(row.name);
    _newestLabel.setText(row.price);
    _priceChangeLabel.setText(row.change);
    _priceRateLabel.setText(row.rate);
    for (ui::DrawnLabel *label : {&_newestLabel, &_priceChangeLabel, &_priceRateLabel})
        label->setTextColor(row.colour);
}

void GainersCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutLabels();
}

void GainersCell::layoutLabels()
{
    // Before the cell has a size, the layout uses the screen width and a height of 44, so the
    // constructor's first layout already gives frames.
    const QSizeF cell(width() > 0 ? width() : ui::Screen::width(), height() > 0 ? height() : 44);
    const layout::RankingRowLayout f = layout::rankingRow(ui::Screen::bounds().size(), cell);
    _nameLabel.setFrame(f.name);
    _newestLabel.setFrame(f.price);
    _priceChangeLabel.setFrame(f.third);
    _priceRateLabel.setFrame(f.rate);
    // Both the old and the new underline rectangles are invalidated in whole pixels, so the line
    // is erased where it was and drawn where it now is. When the frame is unchanged, nothing is
    // repainted here.
    if (_underLine != f.underLine) {
        contentView()->setNeedsDisplayInRect(QRectF(ui::pixelRect(_underLine)));
        _underLine = f.underLine;
        contentView()->setNeedsDisplayInRect(QRectF(ui::pixelRect(_underLine)));
    }
}

void GainersCell::drawRow(QPainter &painter) const
{
    // All four labels are painted first, then the hairline over them.
    for (const ui::DrawnLabel *label : {&_nameLabel, &_newestLabel, &_priceChangeLabel, &_priceRateLabel})
        label->draw(painter);
    // The hairline under the row, in whole pixels as a view of that frame fills them.
    painter.fillRect(QRectF(ui::pixelRect(_underLine)), kUnderLineColour);
}

} // namespace market
