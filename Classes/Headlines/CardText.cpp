/*
 * Builds the strings a headline card shows: date texts from a server stamp, a stock code without
 * its exchange prefix, and the influence percentage with its styled lead. The influence functions
 * read and write the InfluenceMap in place, so the one-time 90 % scaling by configureInfluence()
 * and each tickInfluence() step persist for every later read-out.
 */
#include "Classes/Headlines/CardText.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/MarketClock/MarketClock.h"

#include <cmath>

namespace headlines {

namespace card_text {

namespace {

constexpr double kTenthDecimal = 1e10;

bool tooSmall(double value)
{
    // Truncation is toward zero, so this tests the magnitude: 5e-11 gives 0.5, truncated to 0, too
    // small; 2e-10 gives 2, not.
    return std::trunc(value * kTenthDecimal) == 0;
}

} // namespace

CardTimes timesOf(const QString &publishedAt)
{
    CardTimes times;
    // A stamp that does not parse leaves both texts empty.
    if (const std::optional<QDateTime> published = core::baseui::serverTime(publishedAt)) {
        times.ribbon = core::marketclock::dayOf(*published) == core::marketclock::today()
            ? QStringLiteral("今日")
            : core::marketclock::text(*published, QStringLiteral("MM月dd日"));
        times.time = core::marketclock::text(*published, QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return times;
}

QString stockCodeOf(const QString &eCode)
{
    // SH is looked for first, anywhere in the code: "SH600000" gives "600000".
    for (const QString &prefix : {QStringLiteral("SH"), QStringLiteral("SZ")}) {
        const qsizetype at = eCode.indexOf(prefix);
        if (at >= 0)
            return eCode.mid(at + prefix.size());
    }
    return eCode;
}

QString percentText(double percent)
{
    // 1.8 gives "1.80000000%".
    return QString::asprintf("%0.8f%%", percent);
}

std::optional<QString> configureInfluence(core::models::InfluenceMap &map, const QString &rid)
{
    if (map.isEmpty())
        return std::nullopt;
    const auto it = map.find(rid);
    // An absent rid gives 0, which is too small, so the function returns "--" before `it` is
    // dereferenced below.
    const double value = it == map.end() ? 0 : it->effect;
    if (tooSmall(value))
        return QStringLiteral("--");
    if (it->first)
        return percentText(value * 100);
    // First display: 0.02 is stored as 0.018 and shown as "1.80000000%"; later calls show 1.8 %
    // without scaling again.
    it->first = true;
    it->effect = value * 0.9;
    return percentText(value * 90);
}

std::optional<QString> tickInfluence(core::models::InfluenceMap &map, const QString &rid, int n)
{
    if (map.isEmpty())
        return std::nullopt;
    const auto it = map.find(rid);
    if (it == map.end() || tooSmall(it->effect))
        return std::nullopt;
    // The step is formed in single precision, as the value has always ticked.
    const float step = float(n) / float(kTenthDecimal);
    // With n = 5 the step is about 5e-10: 0.018 becomes about 0.0180000005, shown as
    // "1.80000005%".
    it->effect = it->effect + double(step);
    return percentText(it->effect * 100);
}

QList<ui::TextRange> restyleRanges(const QString &text, const QFont &leadFont)
{
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.size();
    // "1.80000000%" has its point at 1, so the lead is 4 characters, "1.80"; "--" has none and is
    // led whole.
    const int lead = int(qMin(point + 3, text.size()));
    return {ui::TextRange{0, lead, std::nullopt, leadFont}};
}

} // namespace card_text

} // namespace headlines
