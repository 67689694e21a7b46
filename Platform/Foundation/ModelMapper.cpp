#include "Platform/Foundation/ModelMapper.h"

#include <QLocale>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace foundation::detail {
namespace {

// Two probes tell a whole number that fits qint64 from anything else without
// going through double, so large integers stay exact.
std::optional<qint64> wholeNumber(const QJsonValue &number)
{
    const qint64 low = number.toInteger(0);
    const qint64 high = number.toInteger(1);
    if (low != high)
        return std::nullopt;
    return low;
}

std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A double holding a whole number inside qint64's range.
std::optional<qint64> wholeDouble(double number)
{
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (number != std::trunc(number) || number < -kTwoTo63 || number >= kTwoTo63)
        return std::nullopt;
    return qint64(number);
}

} // namespace

bool readText(const QJsonValue &value, QString &out)
{
    switch (value.type()) {
    case QJsonValue::String:
        out = value.toString();
        return true;
    case QJsonValue::Double:
        if (const auto whole = wholeNumber(value))
            out = QString::number(*whole);
        else
            out = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    case QJsonValue::Bool:
        out = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

bool readDouble(const QJsonValue &value, double &out)
{
    switch (value.type()) {
    case QJsonValue::Double:
        out = value.toDouble();
        return true;
    case QJsonValue::String:
        if (const auto number = parseNumber(value.toString())) {
            out = *number;
            return true;
        }
        return false;
    case QJsonValue::Bool:
        out = value.toBool() ? 1.0 : 0.0;
        return true;
    default:
        return false;
    }
}

bool readInteger(const QJsonValue &value, qint64 &out)
{
    std::optional<qint64> whole;
    switch (value.type()) {
    case QJsonValue::Double:
        whole = wholeNumber(value);
        break;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 integer = text.toLongLong(&ok);
        if (ok)
            whole = integer;
        else if (const auto number = parseNumber(text))
            whole = wholeDouble(*number);
        break;
    }
    case QJsonValue::Bool:
        whole = value.toBool() ? 1 : 0;
        break;
    default:
        break;
    }
    if (!whole)
        return false;
    out = *whole;
    return true;
}

bool readInt(const QJsonValue &value, int &out)
{
    qint64 wide = 0;
    if (!readInteger(value, wide) || wide < std::numeric_limits<int>::min()
        || wide > std::numeric_limits<int>::max())
        return false;
    out = int(wide);
    return true;
}

bool readBool(const QJsonValue &value, bool &out)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out = value.toBool();
        return true;
    case QJsonValue::Double:
        out = value.toDouble() != 0.0;
        return true;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("true") || text == QLatin1String("1")) {
            out = true;
            return true;
        }
        if (text == QLatin1String("false") || text == QLatin1String("0")) {
            out = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool readVariant(const QJsonValue &value, QVariant &out, int depth)
{
    if (depth > kMaxMappingDepth)
        return false;
    switch (value.type()) {
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QJsonValue element : array) {
            QVariant item;
            if (!readVariant(element, item, depth + 1))
                return false;
            list.append(std::move(item));
        }
        out = std::move(list);
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            QVariant item;
            if (!readVariant(it.value(), item, depth + 1))
                return false;
            map.insert(it.key(), std::move(item));
        }
        out = std::move(map);
        return true;
    }
    case QJsonValue::Undefined:
        return false;
    default:
        // Null becomes a QVariant holding nullptr, integers qint64, others double.
        out = value.toVariant();
        return true;
    }
}

QJsonValue variantToJson(const QVariant &value)
{
    return QJsonValue::fromVariant(value);
}

} // namespace foundation::detail
