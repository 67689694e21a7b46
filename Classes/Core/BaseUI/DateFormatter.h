#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace core::baseui {

// A date formatter with the phone platform's pattern language (Unicode date field
// symbols: "yyyy-MM-dd'T'HH:mm:ss.sss'Z'", "MM月dd日", "yyyyMMddHHmmss", ...), a time
// zone and a locale (for month and weekday names and AM/PM).
//
// Parsing is strict: the whole text must match the pattern and every field must be in
// range. Fields that the pattern lacks take 2000-01-01 00:00:00.000. Digits of
// abutting numeric fields ("yyyyMMdd") are taken by each field's width; a field
// followed by a literal takes as many digits as there are. A seconds field that
// follows another seconds field (the servers' "ss.sss") reads the fraction of the
// second, so a stamp with milliseconds parses.
//
// The static operations work on one process-wide formatter, whose format and time
// zone are whatever its last user set. Main thread only: a format set by one caller
// must not change under another before it formats.
class DateFormatter {
public:
    // The current locale and the system time zone.
    DateFormatter();

    [[nodiscard]] QString dateFormat() const { return _dateFormat; }
    void setDateFormat(const QString &format) { _dateFormat = format; }
    [[nodiscard]] QTimeZone timeZone() const { return _timeZone; }
    void setTimeZone(const QTimeZone &timeZone);
    [[nodiscard]] QLocale locale() const { return _locale; }
    void setLocale(const QLocale &locale) { _locale = locale; }

    // The date in the formatter's zone; a null text for an invalid date.
    [[nodiscard]] QString stringFromDate(const QDateTime &date) const;
    // None when the text does not match the format.
    [[nodiscard]] std::optional<QDateTime> dateFromString(const QString &text) const;

    // NSDate(Formatter): all of these use and change the shared formatter.

    // Made on first use with the current locale and the system time zone.
    static DateFormatter &sharedDateFormatter();
    // Reads `dateString` with `fromFormat` as UTC (unless it names its zone) and writes
    // it in Beijing time with `toFormat` (the servers' UTC stamps shown in Beijing time),
    // whatever zone the shared formatter is in; `toFormat` stays set on it. A null text
    // when `dateString` does not parse.
    [[nodiscard]] static QString formatStringWithDateString(const QString &dateString, const QString &fromFormat,
                                                            const QString &toFormat);
    // Seconds since 1970 formatted in the shared formatter's zone.
    [[nodiscard]] static QString formatStringWithTimeInterval(double timeInterval, const QString &toFormat);
    [[nodiscard]] static std::optional<QDateTime> getDateFromString(const QString &string, const QString &format);
    // Now, cut to the precision of `format` in the system time zone, which stays set on
    // the shared formatter: with "yyyy-MM-dd", today at 00:00 local time. Invalid when
    // the format cannot read back what it writes.
    [[nodiscard]] static QDateTime currentDateZeroWithFormat(const QString &format);
    // Whether the date falls on today in the system time zone; false for none.
    [[nodiscard]] static bool isCurrentDay(const std::optional<QDateTime> &date);
    // Sets `format` on `formatter` and formats `date` with it.
    [[nodiscard]] static QString dateStringFromFormatter(const QDateTime &date, DateFormatter &formatter,
                                                        const QString &format);

private:
    QString _dateFormat;
    QTimeZone _timeZone;
    QLocale _locale;
};

// The app servers' time stamps: "yyyy-MM-dd'T'HH:mm:ss.sss'Z'", in UTC. Read with a
// formatter of their own, so the shared one is left as it is.
inline const QString kServerStampFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.sss'Z'");

// The instant of a server stamp; none for any other text.
[[nodiscard]] std::optional<QDateTime> serverTime(const QString &stamp);
// That instant written with `format` in Beijing time; a null text when the stamp does
// not parse.
[[nodiscard]] QString serverTimeText(const QString &stamp, const QString &format);
// A wall time in Beijing written with `format` (the servers' "yyyy-MM-dd HH:mm:ss", the
// market-data vendor's "yyyyMMddHHmmss"); none when the text does not match it.
[[nodiscard]] std::optional<QDateTime> beijingTime(const QString &text, const QString &format);

} // namespace core::baseui
