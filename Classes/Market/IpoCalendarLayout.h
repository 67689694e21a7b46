#pragma once

#include "Classes/Core/BaseUI/Palette.h"
#include "Classes/Core/Models/IpoRecord.h"

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace market {

// What an IPO day card shows, for a card size: decisions (clock, colours, texts) and
// geometry as numbers, so the card's paint only draws them.
namespace calendar_card {

using core::baseui::palette::kGrey;
using core::baseui::palette::kInk;
inline constexpr const QColor &kTodayOrange = core::baseui::palette::kOrange;
inline constexpr const QColor &kToComeGreen = core::baseui::palette::kDarkGreen;
inline constexpr const QColor &kTagFill = core::baseui::palette::kPageGrey;
constexpr float kValueFontSize = 18;
// The tag's text: drawn at this size, and centred in the tag by it.
inline constexpr int kTagFontSize = 12;
constexpr qreal kBlockWidth = 118;
constexpr qreal kClockWidth = 50;

struct CalendarCardTag {
    QRectF rect;
    QPolygonF shape; // the tag's outline, pointed on the right
    QRectF textRect;
    QString text;
    QRectF valueRect;
    QString value;
    QColor valueColor;
};

struct CalendarCardLayout {
    QString clockImage;
    bool clockEnabled = false;
    bool clockHidden = false;
    QColor blockColor;
    QRectF block;
    QString dateText;
    QRectF dateRect;
    QString weekdayText;
    QRectF weekdayRect;
    bool weekend = false;
    QRectF cupRect;
    QRectF restRect;
    QList<CalendarCardTag> tags; // none on a weekend
};

// One fifth of the card's height, in single precision.
[[nodiscard]] float itemHeight(qreal cardHeight);
// The tag outline through (x, y), (x + w − 6, y), (x + w, y + h/2), (x + w − 6, y + h), (x, y + h).
[[nodiscard]] QPolygonF tagShape(const QRectF &rect);
[[nodiscard]] CalendarCardLayout cardFor(QSizeF size, const QString &dayText, int dayType,
                           const std::optional<core::models::IpoRecord> &record);

} // namespace calendar_card

} // namespace market
