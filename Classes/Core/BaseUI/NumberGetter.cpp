/*
 * Reads numbers by position from JSON arrays and variant lists, holding whole numbers inside the
 * 64-bit range and reading texts by their leading number. The variant readers pass each element
 * through readVariantAt. It sends texts to the text readers and wrapped JSON values to the JSON
 * readers, and hands anything else to a fallback for the wanted kind. decimalOfText is a separate
 * fast path for plain decimal texts.
 */
#include "Classes/Core/BaseUI/NumberGetter.h"

#include <charconv>

#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace core::baseui {

namespace {

// A decimal number at the start of a text, after optional white space.
const QRegularExpression &leadingNumber()
{
    // Captures "12.5" from "  12.5abc", ".5" from ".5" and "1e3" from "1e3"; "e3" and "abc" do not
    // match.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?))"));
    return pattern;
}

const QRegularExpression &leadingInteger()
{
    // Stops at the first non-digit: "12.5" captures 12 and "-7px" captures -7.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?\d+))"));
    return pattern;
}

double doubleFromText(const QString &text)
{
    const auto match = leadingNumber().match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// Whole numbers beyond the 64-bit range stop at its ends.
qint64 integerFromDouble(double value)
{
    if (std::isnan(value))
        return 0;
    // This literal rounds to 2^63 as a double, so 2^63 and above read the maximum and -2^63 reads
    // the minimum. Anything between is truncated toward zero, so 3.9 reads 3.
    constexpr double kLimit = 9223372036854775807.0;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value <= -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

qint64 integerFromText(const QString &text)
{
    const auto match = leadingInteger().match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    if (ok)
        return value;
    // Digits too many for 64 bits fail toLongLong, and the sign picks the end:
    // "99999999999999999999" reads the maximum.
    return match.captured(1).startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                              : std::numeric_limits<qint64>::max();
}

bool isNumberVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    // Bool counts as a number, so true reads 1 and false reads 0.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isTextVariant(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// The element of a variant list at `index` as a number of kind T: 0 outside the list and
// for a null, a text's leading number, a JSON value read as in a JSON array, any other
// value by `fromValue`.
template <class T>
T readVariantAt(const QVariantList &array, int index, T (*fromText)(const QString &),
                T (*fromJson)(const QJsonArray &, int), T (*fromValue)(const QVariant &))
{
    if (index < 0 || index >= array.size())
        return 0;
    const QVariant &value = array.at(index);
    if (value.isNull())
        return 0;
    if (isTextVariant(value))
        return fromText(value.toString());
    if (value.typeId() == QMetaType::QJsonValue)
        return fromJson(QJsonArray{value.toJsonValue()}, 0);
    return fromValue(value);
}

} // namespace

double getDoubleAtIndex(const QJsonArray &array, int index)
{
    if (index < 0 || index >= array.size())
        return 0;
    const QJsonValue value = array.at(index);
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String:
        return doubleFromText(value.toString());
    // Null, arrays, objects and undefined values read 0.
    default:
        return 0;
    }
}

qint64 getIntegerAtIndex(const QJsonArray &array, int index)
{
    if (index < 0 || index >= array.size())
        return 0;
    const QJsonValue value = array.at(index);
    if (value.isString())
        return integerFromText(value.toString());
    // Whole numbers beyond 2^53 arrive as doubles already; the conversion truncates.
    const QVariant variant = value.toVariant();
    // toVariant gives LongLong only for a value held as an integer, and that value is read
    // exactly. A fractional or oversized double goes through the clamping double read instead.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    return integerFromDouble(getDoubleAtIndex(array, index));
}

double getDoubleAtIndex(const QVariantList &array, int index)
{
    return readVariantAt<double>(array, index, doubleFromText, getDoubleAtIndex,
                                 [](const QVariant &value) { return isNumberVariant(value) ? value.toDouble() : 0.0; });
}

qint64 getIntegerAtIndex(const QVariantList &array, int index)
{
    return readVariantAt<qint64>(array, index, integerFromText, getIntegerAtIndex, [](const QVariant &value) -> qint64 {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return integerFromDouble(value.toDouble());
        case QMetaType::ULongLong:
        case QMetaType::ULong: {
            const qulonglong u = value.toULongLong();
            // Unsigned values above the signed maximum stop there: 18446744073709551615 reads
            // 9223372036854775807.
            return u > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                       : qint64(u);
        }
        default:
            return isNumberVariant(value) ? value.toLongLong() : 0;
        }
    });
}

float floatValueOfText(const QString &text)
{
    // The double read is narrowed to float, so digits beyond single precision are lost.
    return float(doubleFromText(text));
}

double decimalOfText(QStringView text)
{
    constexpr qsizetype kPlainMax = 32;
    if (!text.isEmpty() && text.size() <= kPlainMax) {
        char plain[kPlainMax];
        bool simple = true;
        for (qsizetype i = 0; i < text.size() && simple; ++i) {
            const char16_t c = text[i].unicode();
            // A minus sign is allowed only first. A space, a plus, a letter or an exponent ends
            // the check and sends the text down the general path.
            simple = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
            // Every accepted character is ASCII, so the narrowing copy is exact.
            plain[i] = char(c);
        }
        double value = 0;
        if (simple) {
            const auto [end, error] = std::from_chars(plain, plain + text.size(), value);
            // The whole text must be used: "1.2.3" stops at the second dot and falls back, as do
            // "." and "-", which from_chars rejects.
            if (error == std::errc() && end == plain + text.size() && value != 0)
                return value;
        }
    }
    return text.toDouble();
}

} // namespace core::baseui
