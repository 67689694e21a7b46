/*
 * Draws one IPO calendar day card. setupCellWithDate, layoutSubviews and the constructor all call
 * recompute, which asks calendar_card::cardFor for a layout at the cell's present size and applies
 * the clock button's frame, image, enabled and hidden state from it. paint then only draws the
 * stored layout. The day type must be set before setupCellWithDate, because recompute reads it.
 */
#include "Classes/Market/IpoCalendarCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace market {

namespace {

constexpr qreal kCornerRadius = 4;
constexpr qreal kDateFontSize = 16;
constexpr qreal kWeekdayFontSize = 20;
constexpr qreal kRestFontSize = 26;

// Top-aligned in its rectangle and drawn whole: a line taller than the rectangle (the weekday's,
// the values') reaches below it.
void drawText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &colour,
              Qt::Alignment alignment)
{
    painter.setFont(font);
    painter.setPen(colour);
    ui::drawText(painter, rect, int(alignment | Qt::AlignTop | Qt::TextSingleLine), text);
}

} // namespace

IpoCalendarCell::IpoCalendarCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::CollectionViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    // The clock is a child button whose frame and state come from each recompute, not from here.
    _clockButton = new ui::Button(this);
    _clockButton->setImage(ui::Image::named(QStringLiteral("clock-grey.png")));
    // With no date and no record yet, the layout has a grey block, a disabled grey clock and the
    // placeholder values "无" and "--".
    recompute();
}

reactive::Signal<reactive::Unit> IpoCalendarCell::clockSignal() const
{
    return _clockButton->clicks();
}

void IpoCalendarCell::setupCellWithDate(const QString &dateString,
                                                const std::optional<core::models::IpoRecord> &model)
{
    _dateString = dateString;
    _stockModel = model;
    recompute();
    // paint only reads _card, so a repaint is asked for after the layout changes.
    update();
}

void IpoCalendarCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    // Every rectangle of the layout comes from the size, so a resize must rebuild the layout.
    recompute();
}

void IpoCalendarCell::recompute()
{
    _card = calendar_card::cardFor(size(), _dateString, _dayType, _stockModel);
    // The clock fills the right 50 points over the full height: a cell 355 wide puts it at x 305.
    _clockButton->setFrame(width() - calendar_card::kClockWidth, 0, calendar_card::kClockWidth, height());
    // The image is set on every recompute, as it switches between the active and grey clock with
    // the record and day type.
    _clockButton->setImage(ui::Image::named(_card.clockImage));
    _clockButton->setEnabled(_card.clockEnabled);
    _clockButton->setHidden(_card.clockHidden);
}

void IpoCalendarCell::paint(QPainter &painter)
{
    const calendar_card::CalendarCardLayout &card = _card;
    painter.fillRect(card.block, card.blockColor);
    drawText(painter, card.dateRect, card.dateText, ui::Font::systemFontOfSize(kDateFontSize), Qt::white,
             Qt::AlignLeft);
    drawText(painter, card.weekdayRect, card.weekdayText, ui::Font::systemFontOfSize(kWeekdayFontSize), Qt::white,
             Qt::AlignRight);
    // A weekend card draws the cup and "双休日休市" and stops; cardFor leaves its tag list empty
    // anyway.
    if (card.weekend) {
        const ui::Image cup = ui::Image::named(QStringLiteral("cup.png"));
        // A missing cup image only skips the picture; the rest text is still drawn.
        if (!cup.isNull())
            painter.drawImage(card.cupRect, cup.toImage());
        drawText(painter, card.restRect, QStringLiteral("双休日休市"), ui::Font::systemFontOfSize(kRestFontSize),
                 calendar_card::kGrey, Qt::AlignLeft);
        return;
    }
    for (const calendar_card::CalendarCardTag &tag : card.tags) {
        fillMarkBackGroundWithRect(painter, tag);
        drawText(painter, tag.valueRect, tag.value, ui::Font::systemFontOfSize(calendar_card::kValueFontSize),
                 tag.valueColor, Qt::AlignLeft);
    }
}

// The tag's outline is closed and filled first, then its label is centred over it in the adaptive
// font, while the values use the fixed system size.
void IpoCalendarCell::fillMarkBackGroundWithRect(QPainter &painter, const calendar_card::CalendarCardTag &tag)
{
    QPainterPath path;
    path.addPolygon(tag.shape);
    path.closeSubpath();
    painter.fillPath(path, calendar_card::kTagFill);
    drawText(painter, tag.textRect, tag.text, core::baseui::adaptiveFont(calendar_card::kTagFontSize), calendar_card::kInk,
             Qt::AlignHCenter);
}

} // namespace market
