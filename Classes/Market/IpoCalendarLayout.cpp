/*
 * Computes everything an IPO day card shows from its size, its "yyyy/MM/dd" day text, its day type
 * and its optional record: clock image and state, block colour, weekday, weekend flag and every
 * rectangle. Nothing here paints; the cell draws the returned layout as it stands.
 */
#include "Classes/Market/IpoCalendarLayout.h"

#include "Classes/Market/CalendarWeeks.h"

namespace market {

namespace calendar_card {
namespace {

constexpr qreal kTagWidth = 50;
constexpr qreal kTagPoint = 6;
constexpr qreal kContentX = 128;

} // namespace

float itemHeight(qreal cardHeight)
{
    // A 100-high card gives items of 20.
    return float(cardHeight) / 5.0F;
}

QPolygonF tagShape(const QRectF &r)
{
    const qreal x = r.x();
    const qreal y = r.y();
    const qreal w = r.width();
    const qreal h = r.height();
    // For rect (128, 20, 50, 20) the points are (128,20), (172,20), (178,30), (172,40), (128,40).
    return QPolygonF({{x, y}, {x + w - kTagPoint, y}, {x + w, y + h * 0.5}, {x + w - kTagPoint, y + h}, {x, y + h}});
}

CalendarCardLayout cardFor(QSizeF size, const QString &dayText, int dayType, const std::optional<core::models::IpoRecord> &record)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const float item = itemHeight(h);
    CalendarCardLayout card;
    // The clock is live only for a day with a record that is not in the past.
    const bool active = record.has_value() && dayType != calendar_weeks::Past;
    card.clockImage = active ? QStringLiteral("clock.png") : QStringLiteral("clock-grey.png");
    card.clockEnabled = active;
    // No record gives grey, as does any day type other than Today or ToCome.
    if (!record)
        card.blockColor = kGrey;
    else if (dayType == calendar_weeks::Today)
        card.blockColor = kTodayOrange;
    else if (dayType == calendar_weeks::ToCome)
        card.blockColor = kToComeGreen;
    else
        card.blockColor = kGrey;

    const QDate day = QDate::fromString(dayText, QStringLiteral("yyyy/MM/dd"));
    // An unparseable day text gives weekday 0, which is never a weekend.
    const int weekday = day.isValid() ? calendar_weeks::sundayFirstWeekday(day) : 0;
    card.weekdayText = calendar_weeks::getWeekdayStringFrom(weekday);
    card.weekend = weekday == 7 || weekday == 1;
    // A weekend overrides the record: the clock is hidden and the block greyed, though
    // clockEnabled may still be true.
    if (card.weekend) {
        card.clockHidden = true;
        card.blockColor = kGrey;
    }

    card.block = QRectF(0, 0, kBlockWidth, h);
    card.dateText = dayText;
    // With items of 20 the date sits at y (20 − 20) × 0.5 + 5 = 5.
    card.dateRect = QRectF(10, (qreal(item) - 20) * 0.5 + 5, w, 24);
    // The weekday is anchored to the bottom: a 100-high card puts it at y 70.
    card.weekdayRect = QRectF(0, h - 30, 108, 22);
    if (card.weekend) {
        // A 35-point cup centred vertically: at height 100 its top is 32.5.
        card.cupRect = QRectF(kContentX, h * 0.5 - 17.5, 35, 35);
        card.restRect = QRectF(173, h * 0.5 - 13, w - kBlockWidth - 55, 36);
        return card;
    }
    const QStringList labels = {QStringLiteral("申购"), QStringLiteral("申购码")};
    const QStringList values = record ? QStringList{record->name, record->ipoCode}
                                      : QStringList{QStringLiteral("无"), QStringLiteral("--")};
    for (int i = 0; i < 2; ++i) {
        CalendarCardTag tag;
        // The two tags take the second and fourth fifths: with items of 20, y 20 and y 60, each 20
        // high.
        tag.rect = QRectF(kContentX, qreal(2 * i + 1) * qreal(item), kTagWidth, qreal(item));
        tag.shape = tagShape(tag.rect);
        // The 12-point label is centred and raised 2: 20 + (20 − 12) × 0.5 − 2 = 22.
        tag.textRect = QRectF(tag.rect.x(), tag.rect.y() + (tag.rect.height() - kTagFontSize) * 0.5 - 2,
                              tag.rect.width(), tag.rect.height());
        tag.text = labels.at(i);
        // Values start 10 to the right of the tag (128 + 50 + 10 = 188), 1.5 above it.
        tag.valueRect = QRectF(tag.rect.right() + 10, tag.rect.y() - 1.5, w, qreal(kValueFontSize) + 5);
        tag.value = values.at(i);
        tag.valueColor = record ? kInk : kGrey;
        card.tags.append(tag);
    }
    return card;
}

} // namespace calendar_card

} // namespace market
