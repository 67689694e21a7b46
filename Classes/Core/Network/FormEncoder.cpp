/*
 * Turns a parameter map into form-encoded "name=value" text. queryString walks the top-level
 * entries in the map's ascending key order and hands each one to appendPairs. appendPairs recurses
 * into maps and lists by growing the name, and at each leaf it escapes the name and the text that
 * valueText gives. The collected pairs are then joined by "&". No state is kept between calls.
 */
#include "Classes/Core/Network/FormEncoder.h"

#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QVariantList>

namespace core::network {

namespace {

// Left as they are in names so that "a[]" and "c[k]" reach the server readable.
const QByteArray kUnescapedInNames = "[]";

using FormPairList = QList<QByteArray>;

// Bool is checked first so true becomes "1" rather than the "true" that toString would give;
// floating values use the shortest text that reads back to the same number, so 0.5 gives "0.5".
QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

void appendPairs(FormPairList &pairs, const QString &name, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash is converted to a QVariantMap, so its keys also come out in ascending order; for
        // example {"b":1,"a":2} under "c" gives "c[a]=2&c[b]=1".
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            appendPairs(pairs, name + u'[' + it.key() + u']', it.value());
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        // An empty map or list adds no pair at all, so its name does not appear in the output.
        for (const QVariant &element : list)
            appendPairs(pairs, name + QStringLiteral("[]"), element);
        return;
    }
    default:
        break;
    }
    // An invalid or null leaf yields only the escaped name with no "=", so {"a": QVariant()} gives
    // "a".
    if (!value.isValid() || value.isNull()) {
        pairs.append(FormEncoder::escapeName(name));
        return;
    }
    pairs.append(FormEncoder::escapeName(name) + '=' + FormEncoder::escapeValue(valueText(value)));
}

} // namespace

QByteArray FormEncoder::queryString(const QVariantMap &parameters)
{
    FormPairList pairs;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        appendPairs(pairs, it.key(), it.value());
    return pairs.join('&');
}

QByteArray FormEncoder::escapeName(const QString &name)
{
    return name.toUtf8().toPercentEncoding(kUnescapedInNames);
}

QByteArray FormEncoder::escapeValue(const QString &value)
{
    return value.toUtf8().toPercentEncoding();
}

} // namespace core::network
