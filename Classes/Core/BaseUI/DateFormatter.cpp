/*
 * Implements the formatter by splitting each pattern into runs of one field letter and literal
 * pieces, then walking those pieces both ways. stringFromDate moves the instant into the
 * formatter's zone and renders each field with formatField. dateFromString hands the pieces to
 * parse, which moves a DateParser cursor through the text, collects values into ParsedDateFields,
 * validates them and returns the instant in UTC. Patterns are tokenized again on every call, so
 * nothing is cached. Most static helpers overwrite the shared formatter's format or zone, while
 * serverTime, serverTimeText and beijingTime build formatters of their own.
 */
#include "Classes/Core/BaseUI/DateFormatter.h"

#include "Classes/Core/MarketClock/MarketClock.h"

#include <QList>

#include <cmath>

namespace core::baseui {

namespace {

constexpr int kDefaultYear = 2000;
constexpr int kTwoDigitYearSpan = 100;
constexpr int kCenturyLookBack = 80; // two-digit years fall within 80 years before now and 20 after
// Upper bound on digits for a field read greedily, so one long digit run stays well inside qint64.
constexpr int kMaxGreedyDigits = 10;
constexpr int kMillisecondDigits = 3;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kHoursPerHalfDay = 12;

// One piece of a pattern: a run of one field letter, or literal text.
struct DatePatternToken {
    QChar letter; // null for literal text
    // Length of the letter run: "yyyy" gives 4, and formatting and parsing branch on it.
    int count = 0;
    QString literal;
    [[nodiscard]] bool isField() const { return !letter.isNull(); }
};

// Only ASCII letters are field letters; digits, punctuation and other scripts such as 月 become
// literal text.
bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// For example, "yyyy-MM-dd'T'HH" gives y×4, "-", M×2, "-", d×2, "T", H×2.
QList<DatePatternToken> tokenize(const QString &pattern)
{
    QList<DatePatternToken> tokens;
    // Joins neighbouring literal pieces into one token, so parse matches them as a single string;
    // empty text adds nothing.
    auto appendLiteral = [&tokens](const QString &text) {
        if (text.isEmpty())
            return;
        if (!tokens.isEmpty() && !tokens.last().isField())
            tokens.last().literal += text;
        else
            tokens.append(DatePatternToken{QChar(), 0, text});
    };
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isPatternLetter(c)) {
            int end = i;
            // A run ends at the first different character, so "yyyyMM" yields two tokens of 4 and
            // 2.
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            tokens.append(DatePatternToken{c, end - i, {}});
            i = end;
        } else if (c == u'\'') {
            // Two quotes outside a quoted section stand for one literal quote.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString quoted;
            int j = i + 1;
            for (; j < pattern.size(); ++j) {
                if (pattern.at(j) != u'\'') {
                    quoted += pattern.at(j);
                } else if (j + 1 < pattern.size() && pattern.at(j + 1) == u'\'') {
                    quoted += u'\'';
                    ++j;
                } else {
                    break;
                }
            }
            appendLiteral(quoted);
            // Steps past the closing quote; with no closing quote j equals the pattern size, so
            // the rest of the pattern was taken as literal and the loop ends.
            i = j + 1;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return tokens;
}

// Decides which fields read plain digits and so which neighbours abut in parse; months and
// quarters are numeric only up to two letters, since longer runs are names.
bool isNumericField(const DatePatternToken &token)
{
    if (!token.isField())
        return false;
    switch (token.letter.unicode()) {
    case u'y': case u'Y': case u'u': case u'd': case u'D': case u'H': case u'h': case u'K':
    case u'k': case u'm': case u's': case u'S': case u'A':
        return true;
    case u'M': case u'L': case u'Q': case u'q':
        return token.count <= 2;
    default:
        return false;
    }
}

// Pads the magnitude and then prefixes the sign: padded(-5, 2) is "-05". Wider values are never
// cut: padded(2024, 2) stays "2024".
QString padded(qint64 value, int width)
{
    const QString digits = QString::number(std::abs(value)).rightJustified(width, u'0');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// Whole hours and minutes of the offset, with seconds dropped: 19800 with a colon gives "+05:30";
// 3600 without minutesAlways gives "+01".
QString offsetText(int seconds, bool colon, bool minutesAlways)
{
    const QChar sign = seconds < 0 ? u'-' : u'+';
    const int magnitude = std::abs(seconds);
    const int hours = magnitude / kSecondsPerHour;
    const int minutes = (magnitude % kSecondsPerHour) / kSecondsPerMinute;
    QString text = QString(sign) + padded(hours, 2);
    if (minutesAlways || minutes != 0)
        text += (colon ? QStringLiteral(":") : QString()) + padded(minutes, 2);
    return text;
}

// Zero is "GMT" in both forms. The short form has unpadded hours: -18000 gives "GMT-5" and 19800
// gives "GMT+5:30". The long form gives "GMT+05:30".
QString gmtText(int seconds, bool longForm)
{
    if (seconds == 0)
        return QStringLiteral("GMT");
    if (longForm)
        return QStringLiteral("GMT") + offsetText(seconds, true, true);
    const QChar sign = seconds < 0 ? u'-' : u'+';
    const int magnitude = std::abs(seconds);
    QString text = QStringLiteral("GMT") + sign + QString::number(magnitude / kSecondsPerHour);
    const int minutes = (magnitude % kSecondsPerHour) / kSecondsPerMinute;
    if (minutes != 0)
        text += u':' + padded(minutes, 2);
    return text;
}

// `local` is already in the formatter's zone. Letters with no case here are written back as they
// stand, so "WW" stays "WW".
QString formatField(const DatePatternToken &token, const QDateTime &local, const QLocale &locale)
{
    const QDate date = local.date();
    const QTime time = local.time();
    const int n = token.count;
    const int offset = local.offsetFromUtc();
    switch (token.letter.unicode()) {
    case u'G':
        return date.year() > 0 ? QStringLiteral("AD") : QStringLiteral("BC");
    case u'y': case u'Y': case u'u':
        // Two letters keep the last two digits, so 2024 gives "24"; any other count pads to n, and
        // "y" gives "2024".
        return n == 2 ? padded(date.year() % kTwoDigitYearSpan, 2) : padded(date.year(), n);
    case u'Q': case u'q':
        // Months 1-3 are quarter 1: November gives 10/3+1 = 4.
        return padded((date.month() - 1) / 3 + 1, n);
    case u'M': case u'L': {
        if (n <= 2)
            return padded(date.month(), n);
        // Three letters give the short name, four the long name, five or more the narrow name.
        const auto kind = n == 3 ? QLocale::ShortFormat : n == 4 ? QLocale::LongFormat : QLocale::NarrowFormat;
        return token.letter == u'L' ? locale.standaloneMonthName(date.month(), kind)
                                    : locale.monthName(date.month(), kind);
    }
    case u'd':
        return padded(date.day(), n);
    case u'D':
        return padded(date.dayOfYear(), n);
    case u'E': case u'e': case u'c': {
        if (token.letter != u'E' && n <= 2)
            return padded(date.dayOfWeek() % 7 + 1, n); // Sunday is 1
        const auto kind = n <= 3 ? QLocale::ShortFormat : n == 4 ? QLocale::LongFormat : QLocale::NarrowFormat;
        return locale.dayName(date.dayOfWeek(), kind);
    }
    case u'a':
        return time.hour() < kHoursPerHalfDay ? locale.amText() : locale.pmText();
    case u'H':
        return padded(time.hour(), n);
    case u'k':
        // k runs 1-24, so midnight is written 24.
        return padded(time.hour() == 0 ? 24 : time.hour(), n);
    case u'h': {
        const int h = time.hour() % kHoursPerHalfDay;
        // h runs 1-12: hours 0 and 12 give 12, and 13 gives 1.
        return padded(h == 0 ? kHoursPerHalfDay : h, n);
    }
    case u'K':
        return padded(time.hour() % kHoursPerHalfDay, n);
    case u'm':
        return padded(time.minute(), n);
    case u's':
        return padded(time.second(), n);
    case u'S': {
        QString fraction = padded(time.msec(), kMillisecondDigits);
        // Leading digits of the fraction: at 45 ms, "S" gives "0", "SS" gives "04" and "SSSS"
        // gives "0450".
        return n <= kMillisecondDigits ? fraction.left(n) : fraction.leftJustified(n, u'0');
    }
    case u'A':
        return padded(time.msecsSinceStartOfDay(), n);
    case u'z':
    case u'O':
        return gmtText(offset, n >= 4);
    case u'Z':
        // One to three letters give "+0800"; four give the long GMT form; five give "+08:00", or
        // "Z" at zero.
        if (n == 4)
            return gmtText(offset, true);
        if (n == 5)
            return offset == 0 ? QStringLiteral("Z") : offsetText(offset, true, true);
        return offsetText(offset, false, true);
    case u'X': case u'x': {
        // Only X writes "Z" for UTC. One letter drops zero minutes ("+08"), and three or five
        // letters add a colon.
        if (token.letter == u'X' && offset == 0)
            return QStringLiteral("Z");
        if (n == 1)
            return offsetText(offset, false, false);
        return offsetText(offset, n == 3 || n == 5, true);
    }
    default:
        return QString(n, token.letter);
    }
}

// What a parse has read so far.
struct ParsedDateFields {
    int year = kDefaultYear;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // -1 means no h or K field was read, so `hour` stands as read.
    int hour12 = -1;  // from h or K, combined with `pm` at the end
    bool pm = false;
    // Set by the first s, so that a later s reads the fraction instead.
    bool secondsRead = false;
    // Set only when the text names its own offset; it then overrides the formatter's zone.
    std::optional<int> offset;
};

// A cursor over the text that holds references to the text and locale, so it must not outlive
// parse's arguments. Each successful read advances _pos; parse gives up at the first failed read.
class DateParser {
public:
    DateParser(const QString &text, const QLocale &locale)
        : _text(text)
        , _locale(locale)
    {
    }

    bool atEnd() const { return _pos == _text.size(); }

    bool literal(const QString &expected)
    {
        if (!QStringView(_text).mid(_pos).startsWith(expected))
            return false;
        _pos += expected.size();
        return true;
    }

    // Digits only; `exact` > 0 takes exactly that many.
    std::optional<qint64> number(int exact, int *digits = nullptr)
    {
        const int maxDigits = exact > 0 ? exact : kMaxGreedyDigits;
        int end = _pos;
        // Stops at the first character that is not an ASCII digit, or at maxDigits: with exact 4,
        // "20240115" yields 2024 and leaves "0115".
        while (end < _text.size() && end - _pos < maxDigits && _text.at(end).isDigit()
               && _text.at(end).unicode() < 128)
            ++end;
        const int count = end - _pos;
        // A fixed width needs every digit: exact 4 on "202" fails.
        if (count == 0 || (exact > 0 && count != exact))
            return std::nullopt;
        const qint64 value = QStringView(_text).mid(_pos, count).toLongLong();
        _pos = end;
        if (digits)
            *digits = count;
        return value;
    }

    // The index (from 1) of the longest name that the text continues with.
    std::optional<int> name(const QStringList &names)
    {
        // Picks the longest case-insensitive match, so "June" wins over "Jun" when long and short
        // names are both offered.
        int best = -1;
        int bestLength = 0;
        for (int i = 0; i < names.size(); ++i) {
            const QString &candidate = names.at(i);
            if (candidate.size() > bestLength
                && QStringView(_text).mid(_pos).startsWith(candidate, Qt::CaseInsensitive)) {
                best = i;
                bestLength = int(candidate.size());
            }
        }
        if (best < 0)
            return std::nullopt;
        _pos += bestLength;
        return best + 1;
    }

    // "Z", "GMT", "UTC", optionally followed by +HH, +HHmm or +HH:mm; or the offset alone.
    std::optional<int> offset()
    {
        if (literal(QStringLiteral("Z")))
            return 0;
        const bool named = literal(QStringLiteral("GMT")) || literal(QStringLiteral("UTC"));
        if (_pos >= _text.size() || (_text.at(_pos) != u'+' && _text.at(_pos) != u'-'))
            return named ? std::optional<int>(0) : std::nullopt;
        const int sign = _text.at(_pos) == u'-' ? -1 : 1;
        ++_pos;
        int digits = 0;
        // Greedy read, then width rules: "+0530" has four digits, "+05:30" two then a colon, and
        // both give 19800 seconds. "-8" gives -28800, and five or more digits fail.
        const auto first = number(0, &digits);
        if (!first || digits > 4)
            return std::nullopt;
        qint64 hours = *first;
        qint64 minutes = 0;
        // Three or four digits split as HHmm, so "+530" is 5 h 30 min.
        if (digits > 2) {
            hours = *first / 100;
            minutes = *first % 100;
        } else if (literal(QStringLiteral(":"))) {
            const auto m = number(2);
            if (!m)
                return std::nullopt;
            minutes = *m;
        }
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        return sign * int(hours * kSecondsPerHour + minutes * kSecondsPerMinute);
    }

    const QLocale &locale() const { return _locale; }

private:
    const QString &_text;
    const QLocale &_locale;
    int _pos = 0;
};

QStringList monthNames(const QLocale &locale, QLocale::FormatType type, bool standalone)
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << (standalone ? locale.standaloneMonthName(m, type) : locale.monthName(m, type));
    return names;
}

QStringList dayNames(const QLocale &locale, QLocale::FormatType type)
{
    QStringList names;
    for (int d = 1; d <= 7; ++d)
        names << locale.dayName(d, type);
    return names;
}

// For example, in 2025 start is 1945, so 24 becomes 1924 plus 100, which is 2024, while 50 stays
// 1950.
int fullYearFromTwoDigits(int twoDigits)
{
    const int start = QDate::currentDate().year() - kCenturyLookBack;
    int year = start - start % kTwoDigitYearSpan + twoDigits;
    if (year < start)
        year += kTwoDigitYearSpan;
    return year;
}

bool parseField(const DatePatternToken &token, bool abutting, DateParser &parser, ParsedDateFields &fields)
{
    // Only a numeric field followed by another numeric field is held to its letter count; every
    // other field reads greedily.
    const int width = abutting ? token.count : 0;
    const QLocale &locale = parser.locale();
    switch (token.letter.unicode()) {
    case u'y': case u'Y': case u'u': {
        int digits = 0;
        const auto v = parser.number(width, &digits);
        if (!v)
            return false;
        // Only two letters matched by exactly two digits are widened; "yy" reading "2024" keeps
        // 2024.
        fields.year = token.count == 2 && digits == 2 ? fullYearFromTwoDigits(int(*v)) : int(*v);
        return true;
    }
    case u'M': case u'L': {
        std::optional<qint64> v;
        if (token.count <= 2) {
            v = parser.number(width);
        } else {
            const bool standalone = token.letter == u'L';
            // Long names fill indices 1-12 and short names 13-24, hence the minus 12: "Jan" at 13
            // becomes month 1.
            v = parser.name(monthNames(locale, QLocale::LongFormat, standalone) + monthNames(locale, QLocale::ShortFormat, standalone));
            if (v && *v > 12)
                *v -= 12;
        }
        if (!v)
            return false;
        fields.month = int(*v);
        return true;
    }
    case u'd': {
        const auto v = parser.number(width);
        if (!v)
            return false;
        fields.day = int(*v);
        return true;
    }
    case u'E': {
        // Weekday names are matched and skipped, never checked against the parsed date.
        return parser.name(dayNames(locale, QLocale::LongFormat) + dayNames(locale, QLocale::ShortFormat)).has_value();
    }
    case u'a': {
        // Odd indices (1, 3) are AM and even ones (2, 4) are PM. "AM" and "PM" are accepted
        // besides the locale's own texts.
        const auto v = parser.name({locale.amText(), locale.pmText(), QStringLiteral("AM"), QStringLiteral("PM")});
        if (!v)
            return false;
        fields.pm = *v % 2 == 0;
        return true;
    }
    case u'H': case u'k': {
        const auto v = parser.number(width);
        if (!v)
            return false;
        // For k, 24 means hour 0.
        fields.hour = token.letter == u'k' && *v == 24 ? 0 : int(*v);
        return true;
    }
    case u'h': case u'K': {
        const auto v = parser.number(width);
        // 12 maps to 0 here, so after the PM flag is added, "12 AM" is midnight and "12 PM" is
        // noon.
        if (!v || *v > kHoursPerHalfDay)
            return false;
        fields.hour12 = int(*v) % kHoursPerHalfDay;
        return true;
    }
    case u'm': {
        const auto v = parser.number(width);
        if (!v)
            return false;
        fields.minute = int(*v);
        return true;
    }
    case u's':
    case u'S': {
        int digits = 0;
        const auto v = parser.number(width, &digits);
        if (!v)
            return false;
        // A fraction is scaled by its digit count: "5" is 500 ms, "05" is 50, "0456" rounds to 46,
        // and "9999" rounds to 1000, which is capped at 999.
        if (token.letter == u's' && !fields.secondsRead) {
            fields.second = int(*v);
            fields.secondsRead = true;
        } else {
            fields.msec = int(std::lround(double(*v) * std::pow(10.0, kMillisecondDigits - digits)));
            fields.msec = qMin(fields.msec, 999);
        }
        return true;
    }
    case u'z': case u'Z': case u'X': case u'x': case u'O': {
        const auto v = parser.offset();
        if (!v)
            return false;
        fields.offset = *v;
        return true;
    }
    default:
        // Any other field letter must appear in the text as the same run of letters.
        return parser.literal(QString(token.count, token.letter));
    }
}

std::optional<QDateTime> parse(const QString &text, const QString &pattern, const QTimeZone &zone,
                               const QLocale &locale)
{
    if (pattern.isEmpty() || text.isEmpty())
        return std::nullopt;
    const QList<DatePatternToken> tokens = tokenize(pattern);
    DateParser parser(text, locale);
    ParsedDateFields fields;
    for (int i = 0; i < tokens.size(); ++i) {
        const DatePatternToken &token = tokens.at(i);
        if (!token.isField()) {
            if (!parser.literal(token.literal))
                return std::nullopt;
            continue;
        }
        // In "yyyyMMdd", y and M abut and take exactly 4 and 2 digits, while d, being last, reads
        // greedily.
        const bool abutting = isNumericField(token) && i + 1 < tokens.size() && isNumericField(tokens.at(i + 1));
        if (!parseField(token, abutting, parser, fields))
            return std::nullopt;
    }
    // Text left over after the last token fails the parse.
    if (!parser.atEnd())
        return std::nullopt;
    // Combined only after every token, because the AM/PM field may come after the hour.
    if (fields.hour12 >= 0)
        fields.hour = fields.hour12 + (fields.pm ? kHoursPerHalfDay : 0);
    if (fields.month < 1 || fields.month > 12 || fields.hour > 23 || fields.minute > 59 || fields.second > 59)
        return std::nullopt;
    const QDate date(fields.year, fields.month, 1);
    // The day is checked against the real month length, so February 30 fails.
    if (!date.isValid() || fields.day < 1 || fields.day > date.daysInMonth())
        return std::nullopt;
    const QTime time(fields.hour, fields.minute, fields.second, fields.msec);
    // A parsed offset wins over the formatter's zone.
    const QTimeZone parseZone = fields.offset ? QTimeZone(*fields.offset) : zone;
    QDateTime result(QDate(fields.year, fields.month, fields.day), time, parseZone);
    if (!result.isValid())
        return std::nullopt;
    // Always returned in UTC, whatever zone was used to read it.
    return result.toUTC();
}

} // namespace

DateFormatter::DateFormatter()
    : _timeZone(QTimeZone::systemTimeZone())
    , _locale(QLocale())
{
}

void DateFormatter::setTimeZone(const QTimeZone &timeZone)
{
    // An invalid zone falls back to the system zone.
    _timeZone = timeZone.isValid() ? timeZone : QTimeZone::systemTimeZone();
}

QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toTimeZone(_timeZone);
    QString text;
    for (const DatePatternToken &token : tokenize(_dateFormat))
        text += token.isField() ? formatField(token, local, _locale) : token.literal;
    // An empty format yields an empty non-null text, so a null text is returned only for an
    // invalid date.
    return text.isNull() ? QStringLiteral("") : text;
}

std::optional<QDateTime> DateFormatter::dateFromString(const QString &text) const
{
    return parse(text, _dateFormat, _timeZone, _locale);
}

DateFormatter &DateFormatter::sharedDateFormatter()
{
    static DateFormatter formatter;
    return formatter;
}

QString DateFormatter::formatStringWithDateString(const QString &dateString, const QString &fromFormat,
                                                  const QString &toFormat)
{
    DateFormatter &formatter = sharedDateFormatter();
    formatter.setDateFormat(fromFormat);
    // The shared formatter's format and locale, but the stamp's zone and Beijing's.
    DateFormatter converter = formatter;
    converter.setTimeZone(QTimeZone::utc());
    const auto date = converter.dateFromString(dateString);
    // Set before the parse result is checked, so the shared formatter ends on toFormat even when
    // parsing fails.
    formatter.setDateFormat(toFormat);
    if (!date)
        return {};
    converter.setDateFormat(toFormat);
    // The instant is already in UTC; the output is written in the market clock's zone.
    converter.setTimeZone(core::marketclock::zone());
    return converter.stringFromDate(*date);
}

QString DateFormatter::formatStringWithTimeInterval(double timeInterval, const QString &toFormat)
{
    DateFormatter &formatter = sharedDateFormatter();
    formatter.setDateFormat(toFormat);
    // The format is already set, so even NaN or infinity leaves toFormat on the shared formatter.
    if (!std::isfinite(timeInterval))
        return {};
    // Whole milliseconds toward the past, so a format never rounds up into the next second.
    const auto msecs = qint64(std::floor(timeInterval * 1000.0));
    return formatter.stringFromDate(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
}

std::optional<QDateTime> DateFormatter::getDateFromString(const QString &string, const QString &format)
{
    DateFormatter &formatter = sharedDateFormatter();
    formatter.setDateFormat(format);
    return formatter.dateFromString(string);
}

QDateTime DateFormatter::currentDateZeroWithFormat(const QString &format)
{
    DateFormatter &formatter = sharedDateFormatter();
    formatter.setDateFormat(format);
    formatter.setTimeZone(QTimeZone::systemTimeZone());
    // Round trip: with "yyyy-MM-dd", formatting now drops the time, and parsing back gives local
    // midnight expressed in UTC.
    const auto date = formatter.dateFromString(formatter.stringFromDate(QDateTime::currentDateTimeUtc()));
    return date.value_or(QDateTime());
}

bool DateFormatter::isCurrentDay(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return false;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Both sides are moved into the same zone before their calendar dates are compared.
    return date->toTimeZone(zone).date() == QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
}

QString DateFormatter::dateStringFromFormatter(const QDateTime &date, DateFormatter &formatter, const QString &format)
{
    formatter.setDateFormat(format);
    return formatter.stringFromDate(date);
}

std::optional<QDateTime> serverTime(const QString &stamp)
{
    // A formatter of its own, so the shared one's format and zone stay as they are.
    DateFormatter formatter;
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setDateFormat(kServerStampFormat);
    return formatter.dateFromString(stamp);
}

QString serverTimeText(const QString &stamp, const QString &format)
{
    const std::optional<QDateTime> at = serverTime(stamp);
    if (!at)
        return {};
    DateFormatter formatter;
    formatter.setTimeZone(core::marketclock::zone());
    formatter.setDateFormat(format);
    return formatter.stringFromDate(*at);
}

std::optional<QDateTime> beijingTime(const QString &text, const QString &format)
{
    DateFormatter formatter;
    formatter.setTimeZone(core::marketclock::zone());
    formatter.setDateFormat(format);
    return formatter.dateFromString(text);
}

} // namespace core::baseui
