#pragma once

#include "Classes/Core/Models/InfluenceRecord.h"
#include "Platform/UI/TextRange.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace headlines {

// The texts of a headline card, apart from its views.
namespace card_text {

// The date ribbon ("今日" for a headline published on today's market day, else "MM月dd日"
// in Beijing time) and the time line ("yyyy-MM-dd HH:mm", Beijing time) of a
// "yyyy-MM-dd'T'HH:mm:ss.sss'Z'" stamp; both empty when the stamp does not parse. The
// article page shows the same time line.
struct CardTimes {
    QString ribbon;
    QString time;
};
[[nodiscard]] CardTimes timesOf(const QString &publishedAt);

// What the stock field and the theme field show for a headline without one; the
// headline rows show the same.
inline const QString kNoneRelated = QStringLiteral("无");

// A stock's code as the card shows it: after the first "SH", else after the first "SZ",
// else the whole code.
[[nodiscard]] QString stockCodeOf(const QString &eCode);

// "%0.8f%%" of a percentage.
[[nodiscard]] QString percentText(double percent);

// The read-out of a card configured for `rid`: nothing when the map is empty (the
// read-out stays as it is), "--" when the value is below 10^-10 or absent, else the
// percentage. The first display of a record scales it to 90 %, writes that back and
// marks the record.
[[nodiscard]] std::optional<QString> configureInfluence(core::models::InfluenceMap &map, const QString &rid);

// One tick of `n` (0 to 9): the value rises by n / 10^10 and is written back; the new
// read-out, or nothing when the map is empty or the value too small to tick.
[[nodiscard]] std::optional<QString> tickInfluence(core::models::InfluenceMap &map, const QString &rid, int n);

// The read-out's runs: the integer part, the point and two decimals in `leadFont`.
[[nodiscard]] QList<ui::TextRange> restyleRanges(const QString &text, const QFont &leadFont);

} // namespace card_text

} // namespace headlines
