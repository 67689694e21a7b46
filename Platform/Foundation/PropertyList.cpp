/*
 * Converts QVariant trees to and from CBOR. toCbor() accepts a fixed set of scalar, text, byte and
 * container types and fails on any other type, on unsigned values above qint64's maximum, and on
 * nesting beyond PropertyList::kMaxDepth. fromCbor() maps back and accepts only text map keys.
 * encode() wraps the converted root in a map holding a format key, its version and the root, under
 * the self-describe signature tag; decode() accepts only that exact shape filling every byte.
 * normalized() sends a value through both directions without producing bytes.
 */
#include "Platform/Foundation/PropertyList.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <limits>

namespace foundation {
namespace {

constexpr QLatin1StringView kFormatKey("QuillmerePropertyList");
constexpr QLatin1StringView kRootKey("root");
constexpr qint64 kFormatVersion = 1;

// Declared ahead because listToCbor and mapToCbor recurse into it.
std::optional<QCborValue> toCbor(const QVariant &value, int depth);

std::optional<QCborValue> listToCbor(const QVariantList &list, int depth)
{
    QCborArray array;
    for (const QVariant &item : list) {
        // Items sit one level deeper than their list, and one past kMaxDepth fails the whole
        // conversion, so a list at exactly kMaxDepth converts only when empty.
        auto converted = toCbor(item, depth + 1);
        if (!converted)
            return std::nullopt;
        array.append(*std::move(converted));
    }
    return QCborValue(array);
}

// Serves QVariantMap and QVariantHash alike; each key becomes a CBOR text key, which fromCbor()
// can read back.
template <class Map>
std::optional<QCborValue> mapToCbor(const Map &map, int depth)
{
    QCborMap result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        auto converted = toCbor(it.value(), depth + 1);
        if (!converted)
            return std::nullopt;
        result.insert(it.key(), *std::move(converted));
    }
    return QCborValue(result);
}

std::optional<QCborValue> toCbor(const QVariant &value, int depth)
{
    if (depth > PropertyList::kMaxDepth)
        return std::nullopt;
    switch (value.typeId()) {
    // An invalid variant and a nullptr both become CBOR null, which comes back as a nullptr
    // variant, so normalized() turns an invalid QVariant into a valid one.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QCborValue(QCborValue::Null);
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    // Every signed and small unsigned kind fits in qint64 and comes back as qlonglong.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QCborValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // For example, 2^63 is one above qint64's maximum and fails rather than wrapping negative,
        // while 2^63 - 1 passes.
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QCborValue(qint64(unsignedValue));
    }
    // Float widens to double and comes back as double.
    case QMetaType::Float:
    case QMetaType::Double:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QVariantList:
    // A QStringList comes back as a QVariantList of strings.
    case QMetaType::QStringList:
        return listToCbor(value.toList(), depth);
    case QMetaType::QVariantMap:
        return mapToCbor(value.toMap(), depth);
    case QMetaType::QVariantHash:
        // A hash comes back from fromCbor() as a QVariantMap.
        return mapToCbor(value.toHash(), depth);
    case QMetaType::QJsonValue:
        // JSON kinds pass through their QVariant form at the same depth, so unwrapping adds no
        // level.
        return toCbor(value.toJsonValue().toVariant(), depth);
    case QMetaType::QJsonObject:
        return mapToCbor(value.toJsonObject().toVariantMap(), depth);
    case QMetaType::QJsonArray:
        return listToCbor(value.toJsonArray().toVariantList(), depth);
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> fromCbor(const QCborValue &value, int depth)
{
    if (depth > PropertyList::kMaxDepth)
        return std::nullopt;
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant(value.toInteger());
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::False:
        return QVariant(false);
    case QCborValue::True:
        return QVariant(true);
    case QCborValue::Null:
        return QVariant::fromValue(nullptr);
    case QCborValue::String:
        return QVariant(value.toString());
    case QCborValue::ByteArray:
        return QVariant(value.toByteArray());
    case QCborValue::Array: {
        const QCborArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QCborValue &item : array) {
            auto converted = fromCbor(item, depth + 1);
            if (!converted)
                return std::nullopt;
            list.append(*std::move(converted));
        }
        return QVariant(list);
    }
    case QCborValue::Map: {
        const QCborMap cborMap = value.toMap();
        QVariantMap map;
        for (auto it = cborMap.constBegin(); it != cborMap.constEnd(); ++it) {
            // One key that is not text fails the whole map, since QVariantMap keys are strings.
            if (!it.key().isString())
                return std::nullopt;
            auto converted = fromCbor(it.value(), depth + 1);
            if (!converted)
                return std::nullopt;
            map.insert(it.key().toString(), *std::move(converted));
        }
        return QVariant(map);
    }
    default:
        // Tags, undefined and simple values are never written by encode().
        return std::nullopt;
    }
}

} // namespace

std::optional<QVariant> PropertyList::normalized(const QVariant &value)
{
    const auto cbor = toCbor(value, 0);
    if (!cbor)
        return std::nullopt;
    return fromCbor(*cbor, 0);
}

std::optional<QByteArray> PropertyList::encode(const QVariant &value)
{
    auto root = toCbor(value, 0);
    if (!root)
        return std::nullopt;
    QCborMap envelope;
    envelope.insert(kFormatKey, kFormatVersion);
    envelope.insert(kRootKey, *std::move(root));
    return QCborValue(QCborKnownTags::Signature, envelope).toCbor();
}

std::optional<QVariant> PropertyList::decode(const QByteArray &bytes)
{
    QCborStreamReader reader(bytes);
    const QCborValue item = QCborValue::fromCbor(reader);
    // A read error, or bytes left after the first item, rejects the input, so two concatenated
    // documents fail.
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != bytes.size())
        return std::nullopt;
    if (!item.isTag() || item.tag() != QCborTag(QCborKnownTags::Signature))
        return std::nullopt;
    const QCborValue envelope = item.taggedValue();
    if (!envelope.isMap())
        return std::nullopt;
    const QCborMap map = envelope.toMap();
    // toInteger(-1) turns a missing or non-integer version into -1, which never equals
    // kFormatVersion.
    if (map.value(kFormatKey).toInteger(-1) != kFormatVersion || !map.contains(kRootKey))
        return std::nullopt;
    return fromCbor(map.value(kRootKey), 0);
}

} // namespace foundation
