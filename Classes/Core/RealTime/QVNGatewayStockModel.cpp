/*
 * Maps the gateway's stock-quote objects into a compact record: text fields as a list of (field,
 * value) entries sorted by field, two flags as bits in `_flags`, and one nested object. fill walks
 * the JSON keys and finds each key's slot in a hash table built once. It then dispatches on the
 * slot: text slots become entries, the two flag slots set or clear bits, and the leader slot reads
 * an object. An empty record appends its texts and sorts them once, while a filled one goes
 * through setText's binary search. toJson writes back only the texts present, the flags that were
 * set and a non-empty leader object.
 */
#include "Classes/Core/RealTime/QVNGatewayStockModel.h"

#include <algorithm>
#include <array>

namespace {

using Field = QVNGatewayStockModel::Field;

// Built from the same field list as Field, so a Field value indexes its own wire name here.
constexpr std::array<QLatin1StringView, QVNGatewayStockModel::kTextFieldCount> kTextNames = {
#define QVN_FIELD_NAME(name) QLatin1StringView(#name),
    QVN_GATEWAY_STOCK_TEXT_FIELDS(QVN_FIELD_NAME)
#undef QVN_FIELD_NAME
};

constexpr QLatin1StringView kSuspendedKey("ShiFouTingPai");
constexpr QLatin1StringView kMarginKey("RongZiRongQuanBiaoJi");
constexpr QLatin1StringView kLeaderKey("LingZhangGu");

// Lookup slots past the texts: the three fields that are not texts.
enum OtherSlot : int {
    // Slots continue right after the last text field. slotName's default branch indexes
    // kTextNames, so every slot below kFieldCount other than these three must be a text field.
    kSuspendedSlot = QVNGatewayStockModel::kTextFieldCount,
    kMarginSlot,
    kLeaderSlot,
};

// The wire key of a lookup slot.
QLatin1StringView slotName(int slot)
{
    switch (slot) {
    case kSuspendedSlot:
        return kSuspendedKey;
    case kMarginSlot:
        return kMarginKey;
    case kLeaderSlot:
        return kLeaderKey;
    default:
        return kTextNames[size_t(slot)];
    }
}

// Key to slot, for the mapping's hot loop: an open-addressed table on a cheap hash
// of the key's characters, each hit confirmed by comparing the whole name.
// (QHash<QString, int> spent more time hashing than the rest of the mapping.)
class SlotTable {
public:
    // Linear probing: each name goes to the first free slot from its hash, so a second name
    // hashing to index i lands in i+1. This ends only because there are fewer names than kSize.
    SlotTable()
    {
        _slots.fill(kEmpty);
        for (int slot = 0; slot < QVNGatewayStockModel::kFieldCount; ++slot) {
            const QLatin1StringView name = slotName(slot);
            quint32 i = hash(name) & kMask;
            while (_slots[i] != kEmpty)
                i = (i + 1) & kMask;
            _slots[i] = qint16(slot);
        }
    }

    // The slot of `key`, or -1 for a key that is no field.
    [[nodiscard]] int find(QStringView key) const
    {
        // Probes from the same start as the constructor did. Nothing is ever removed, so the first
        // empty slot proves a miss, and the table is never full, so the loop always ends.
        for (quint32 i = hash(key) & kMask;; i = (i + 1) & kMask) {
            const int slot = _slots[i];
            if (slot == kEmpty)
                return -1;
            if (slotName(slot) == key)
                return slot;
        }
    }

private:
    static constexpr int kSize = 512; // a power of two, about four times the fields
    static constexpr quint32 kMask = kSize - 1;
    static constexpr qint16 kEmpty = -1;

    template <class Text>
    static quint32 hash(Text text)
    {
        // The same characters hash alike from a QLatin1StringView at build time and a QStringView
        // at lookup, since both read unicode() values. The final shift folds high bits into the
        // low bits that kMask keeps.
        quint32 h = 2166136261u; // FNV-1a over the characters
        for (qsizetype i = 0; i < text.size(); ++i) {
            h ^= quint32(text[i].unicode());
            h *= 16777619u;
        }
        return h ^ (h >> 15);
    }

    std::array<qint16, kSize> _slots{};
};

const SlotTable &slotTable()
{
    static const SlotTable table;
    return table;
}

// Reads a number-as-boolean by the mapper's rules; a null leaves it unset.
bool readFlag(const QJsonValue &value, std::optional<bool> &out)
{
    // A value the converter rejects makes this return false, which fails the whole fill.
    return fnd::JsonConverter<std::optional<bool>>::read(value, out, 0);
}

} // namespace

// Requires QiTaChengJiaoE to be the last text field, so Field values 0..kTextFieldCount-1 are
// exactly the texts.
static_assert(int(Field::QiTaChengJiaoE) + 1 == QVNGatewayStockModel::kTextFieldCount,
              "the field list must hold exactly the vendor's text fields");

QString QVNGatewayStockModel::text(Field field) const
{
    // The binary search relies on `_texts` staying sorted by field, which setText and fill keep.
    const auto it = std::lower_bound(_texts.cbegin(), _texts.cend(), field,
                                     [](const Entry &e, Field f) { return e.field < f; });
    // Stored values are never null, because setText drops nulls. A null result therefore means
    // absent, while hasText separates absent from an empty string.
    return it != _texts.cend() && it->field == field ? it->value : QString();
}

bool QVNGatewayStockModel::hasText(Field field) const
{
    const auto it = std::lower_bound(_texts.cbegin(), _texts.cend(), field,
                                     [](const Entry &e, Field f) { return e.field < f; });
    return it != _texts.cend() && it->field == field;
}

// A null value removes the field; any other replaces it or is inserted at its sorted place. E.g.
// with entries for fields 2 and 7, setting field 5 inserts between them.
void QVNGatewayStockModel::setText(Field field, const QString &value)
{
    auto it = std::lower_bound(_texts.begin(), _texts.end(), field,
                               [](const Entry &e, Field f) { return e.field < f; });
    const bool present = it != _texts.end() && it->field == field;
    if (value.isNull()) {
        if (present)
            _texts.erase(it);
        return;
    }
    if (present)
        it->value = value;
    else
        _texts.insert(it, Entry{field, value});
}

QLatin1StringView QVNGatewayStockModel::fieldName(Field field)
{
    return kTextNames[size_t(field)];
}

std::optional<QVNGatewayStockModel::Field> QVNGatewayStockModel::fieldForName(QStringView name)
{
    const int slot = slotTable().find(name);
    // The three slots past the texts are not Fields, so their keys give no Field.
    if (slot < 0 || slot >= kTextFieldCount)
        return std::nullopt;
    return Field(slot);
}

const QStringList &QVNGatewayStockModel::fieldNames()
{
    static const QStringList names = [] {
        QStringList list;
        list.reserve(kFieldCount);
        for (const QLatin1StringView name : kTextNames)
            list.append(QString(name));
        // Order: every text name in Field order, then the three non-text keys.
        list << QString(kSuspendedKey) << QString(kMarginKey) << QString(kLeaderKey);
        return list;
    }();
    return names;
}

bool QVNGatewayStockModel::fill(const QJsonObject &object)
{
    const SlotTable &table = slotTable();
    // A fresh record takes the texts in key order and sorts them once at the end,
    // instead of inserting each in field order.
    const bool fresh = _texts.isEmpty();
    if (fresh)
        _texts.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const int slot = table.find(it.key());
        if (slot < 0)
            continue; // keys the record does not declare are ignored
        const QJsonValue value = it.value();
        switch (slot) {
        case kSuspendedSlot:
        case kMarginSlot: {
            std::optional<bool> flag;
            // Returning here leaves the keys already read applied, so a failed fill on an existing
            // record leaves it partly updated.
            if (!readFlag(value, flag))
                return false;
            const FlagBit setBit = slot == kSuspendedSlot ? kSuspendedSet : kMarginSet;
            const FlagBit valueBit = slot == kSuspendedSlot ? kSuspendedValue : kMarginValue;
            // A null clears both bits, so toJson then omits the key.
            if (flag)
                setFlag(setBit, valueBit, *flag);
            else
                _flags = quint8(_flags & ~(setBit | valueBit));
            break;
        }
        case kLeaderSlot:
            if (!fnd::JsonConverter<QJsonObject>::read(value, _lingZhangGu, 0))
                return false;
            break;
        default: {
            QString text;
            if (!fnd::JsonConverter<QString>::read(value, text, 0))
                return false;
            // On a filled record, a null text removes the old value; a fresh record simply skips
            // nulls.
            if (!fresh)
                setText(Field(slot), text);
            else if (!text.isNull())
                _texts.append(Entry{Field(slot), std::move(text)});
            break;
        }
        }
    }
    // QJsonObject iterates in key order, not Field order, so this sort restores the order that
    // text, hasText and setText search by.
    if (fresh)
        std::sort(_texts.begin(), _texts.end(), [](const Entry &a, const Entry &b) { return a.field < b.field; });
    return true;
}

std::optional<QVNGatewayStockModel> QVNGatewayStockModel::fromJson(const QJsonObject &object)
{
    QVNGatewayStockModel record;
    if (!record.fill(object))
        return std::nullopt;
    return record;
}

QJsonObject QVNGatewayStockModel::toJson() const
{
    QJsonObject object;
    for (const Entry &entry : _texts)
        object.insert(fieldName(entry.field), entry.value);
    if (_flags & kSuspendedSet)
        object.insert(kSuspendedKey, ShiFouTingPai() ? 1 : 0);
    if (_flags & kMarginSet)
        object.insert(kMarginKey, RongZiRongQuanBiaoJi() ? 1 : 0);
    if (!_lingZhangGu.isEmpty())
        object.insert(kLeaderKey, _lingZhangGu);
    return object;
}
