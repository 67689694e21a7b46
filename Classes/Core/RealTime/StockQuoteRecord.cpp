#include "Classes/Core/RealTime/StockQuoteBuilder.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace core::realtime {

namespace {

using QuoteField = StockQuoteRecord::Field;

constexpr std::array<QLatin1StringView, StockQuoteRecord::kTextFieldCount> kTextNames = {
#define QM_FIELD_NAME(name) QLatin1StringView(#name),
    QM_GATEWAY_STOCK_TEXT_FIELDS(QM_FIELD_NAME)
#undef QM_FIELD_NAME
};

constexpr QLatin1StringView kSuspendedKey("ShiFouTingPai");
constexpr QLatin1StringView kMarginKey("RongZiRongQuanBiaoJi");
constexpr QLatin1StringView kLeaderKey("LingZhangGu");

// Lookup slots past the texts: the three fields that are not texts.
enum OtherSlot : int {
    kSuspendedSlot = StockQuoteRecord::kTextFieldCount,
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
class QuoteSlotTable {
public:
    QuoteSlotTable()
    {
        _slots.fill(kEmpty);
        for (int slot = 0; slot < StockQuoteRecord::kFieldCount; ++slot) {
            const QLatin1StringView name = slotName(slot);
            quint32 i = hash(name) & kMask;
            while (_slots[i] != kEmpty)
                i = (i + 1) & kMask;
            _slots[i] = qint16(slot);
        }
    }

    // The slot of `key`, or -1 for a key that is no field.
    template <class Text>
    [[nodiscard]] int find(Text key) const
    {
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
        quint32 h = 2166136261u; // FNV-1a over the characters
        for (qsizetype i = 0; i < text.size(); ++i) {
            h ^= quint32(text[i].unicode());
            h *= 16777619u;
        }
        return h ^ (h >> 15);
    }

    std::array<qint16, kSize> _slots{};
};

const QuoteSlotTable &slotTable()
{
    static const QuoteSlotTable table;
    return table;
}

// Reads a number-as-boolean by the mapper's rules; a null leaves it unset.
bool readFlag(const QJsonValue &value, std::optional<bool> &out)
{
    return foundation::JsonConverter<std::optional<bool>>::read(value, out, 0);
}

// A JSON number's text as the mapper writes it (an integer exactly, anything else
// in its shortest form), for the numbers whose text needs no exponent: written into
// `digits` without a temporary string. False for the others, which the mapper formats.
constexpr int kDigitsCapacity = StockQuoteBuilder::kDigitsCapacity;
bool plainNumberText(const QJsonValue &value, char (&digits)[kDigitsCapacity], int &count)
{
    const qint64 low = value.toInteger(0);
    if (low == value.toInteger(1)) {
        const auto result = std::to_chars(digits, digits + kDigitsCapacity, low);
        count = int(result.ptr - digits);
        return result.ec == std::errc();
    }
    // A fraction between 0.001 and 10^15 is written without an exponent in both forms.
    const double number = value.toDouble();
    const double magnitude = std::fabs(number);
    if (!(magnitude >= 1e-3 && magnitude < 1e15))
        return false;
    const auto result = std::to_chars(digits, digits + kDigitsCapacity, number, std::chars_format::fixed);
    count = int(result.ptr - digits);
    return result.ec == std::errc();
}

} // namespace

static_assert(int(QuoteField::QiTaChengJiaoE) + 1 == StockQuoteRecord::kTextFieldCount,
              "the field list must hold exactly the vendor's text fields");
static_assert(StockQuoteRecord::kTextFieldCount <= 0x80, "a field must fit the header's low 7 bits");

namespace {

// The packed texts: per field a header character, the field in its low 7 bits and
// the length in its high 9; a text of kLongLength characters or more has kLongLength
// there and its length in the two characters that follow (low half first).
constexpr qsizetype kLongLength = 0x1FF;

struct PackedEntry {
    QuoteField field;
    qsizetype begin;  // first character of the text
    qsizetype length;
    [[nodiscard]] qsizetype end() const { return begin + length; }
};

PackedEntry entryAt(const char16_t *chars, qsizetype at)
{
    const char16_t header = chars[at++];
    qsizetype length = header >> 7;
    if (length == kLongLength) {
        length = qsizetype(chars[at]) | (qsizetype(chars[at + 1]) << 16);
        at += 2;
    }
    return PackedEntry{QuoteField(header & 0x7F), at, length};
}

qsizetype packedSize(qsizetype length)
{
    return 1 + (length >= kLongLength ? 2 : 0) + length;
}

char16_t *appendPacked(char16_t *out, QuoteField field, QStringView text)
{
    const qsizetype length = text.size();
    const auto fieldBits = char16_t(quint8(field));
    if (length < kLongLength) {
        *out++ = char16_t(fieldBits | (length << 7));
    } else {
        *out++ = char16_t(fieldBits | (kLongLength << 7));
        *out++ = char16_t(length & 0xFFFF);
        *out++ = char16_t((length >> 16) & 0xFFFF);
    }
    if (length > 0)
        std::memcpy(out, text.utf16(), size_t(length) * sizeof(char16_t));
    return out + length;
}

// The entry of `field` in `texts`, or where it would go (`found` false).
PackedEntry findPacked(const QString &texts, QuoteField field, bool &found, qsizetype &entryStart)
{
    const auto *chars = reinterpret_cast<const char16_t *>(texts.constData());
    const qsizetype size = texts.size();
    qsizetype at = 0;
    while (at < size) {
        const PackedEntry entry = entryAt(chars, at);
        if (entry.field >= field) {
            found = entry.field == field;
            entryStart = at;
            return entry;
        }
        at = entry.end();
    }
    found = false;
    entryStart = size;
    return PackedEntry{field, size, 0};
}

} // namespace

QString StockQuoteRecord::text(QuoteField field) const
{
    bool found = false;
    qsizetype start = 0;
    const PackedEntry entry = findPacked(_texts, field, found, start);
    if (!found)
        return QString();
    // A present empty text reads as an empty, not a null, QString.
    return QString(_texts.constData() + entry.begin, entry.length);
}

QStringView StockQuoteRecord::textView(QuoteField field) const
{
    bool found = false;
    qsizetype start = 0;
    const PackedEntry entry = findPacked(_texts, field, found, start);
    if (!found)
        return QStringView();
    return QStringView(_texts.constData() + entry.begin, entry.length);
}

bool StockQuoteRecord::hasText(QuoteField field) const
{
    bool found = false;
    qsizetype start = 0;
    findPacked(_texts, field, found, start);
    return found;
}

int StockQuoteRecord::textCount() const
{
    const auto *chars = reinterpret_cast<const char16_t *>(_texts.constData());
    int count = 0;
    for (qsizetype at = 0; at < _texts.size(); at = entryAt(chars, at).end())
        ++count;
    return count;
}

bool StockQuoteRecord::sameValues(const StockQuoteRecord &other) const
{
    return _flags == other._flags && _texts == other._texts && _lingZhangGu == other._lingZhangGu;
}

void StockQuoteRecord::setText(QuoteField field, const QString &value)
{
    bool found = false;
    qsizetype start = 0;
    const PackedEntry entry = findPacked(_texts, field, found, start);
    if (value.isNull() && !found)
        return;
    const qsizetype removed = found ? entry.end() - start : 0;
    const qsizetype added = value.isNull() ? 0 : packedSize(value.size());
    QString texts(_texts.size() - removed + added, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(texts.data());
    const auto *in = reinterpret_cast<const char16_t *>(_texts.constData());
    std::memcpy(out, in, size_t(start) * sizeof(char16_t));
    out += start;
    if (!value.isNull())
        out = appendPacked(out, field, value);
    const qsizetype rest = _texts.size() - start - removed;
    if (rest > 0)
        std::memcpy(out, in + start + removed, size_t(rest) * sizeof(char16_t));
    _texts = texts.isEmpty() ? QString() : std::move(texts);
}

QLatin1StringView StockQuoteRecord::fieldName(QuoteField field)
{
    return kTextNames[size_t(field)];
}

std::optional<StockQuoteRecord::Field> StockQuoteRecord::fieldForName(QStringView name)
{
    const int slot = slotTable().find(name);
    if (slot < 0 || slot >= kTextFieldCount)
        return std::nullopt;
    return QuoteField(slot);
}

const QStringList &StockQuoteRecord::fieldNames()
{
    static const QStringList names = [] {
        QStringList list;
        list.reserve(kFieldCount);
        for (const QLatin1StringView name : kTextNames)
            list.append(QString(name));
        list << QString(kSuspendedKey) << QString(kMarginKey) << QString(kLeaderKey);
        return list;
    }();
    return names;
}

StockQuoteBuilder::StockQuoteBuilder(StockQuoteRecord &record)
    : _record(record)
    , _fresh(record._texts.isEmpty())
{
}

int StockQuoteBuilder::slotOf(QStringView key)
{
    return slotTable().find(key);
}

int StockQuoteBuilder::slotOf(QLatin1StringView key)
{
    return slotTable().find(key);
}

bool StockQuoteBuilder::take(int slot, const QJsonValue &value)
{
    using Model = StockQuoteRecord;
    switch (slot) {
    case kSuspendedSlot:
    case kMarginSlot: {
        std::optional<bool> flag;
        if (!readFlag(value, flag))
            return false;
        const Model::FlagBit setBit = slot == kSuspendedSlot ? Model::kSuspendedSet : Model::kMarginSet;
        const Model::FlagBit valueBit = slot == kSuspendedSlot ? Model::kSuspendedValue : Model::kMarginValue;
        if (flag)
            _record.setFlag(setBit, valueBit, *flag);
        else
            _record._flags = quint8(_record._flags & ~(setBit | valueBit));
        return true;
    }
    case kLeaderSlot:
        return foundation::JsonConverter<QJsonObject>::read(value, _record._lingZhangGu, 0);
    default:
        break;
    }
    if (_fresh && value.isDouble()) {
        Pending &number = _pending.emplace_back();
        number.field = QuoteField(slot);
        number.digitCount = 0;
        if (plainNumberText(value, number.digits, number.digitCount) && number.digitCount > 0)
            return true;
        number.digitCount = 0;
        return foundation::JsonConverter<QString>::read(value, number.text, 0);
    }
    QString text;
    if (!foundation::JsonConverter<QString>::read(value, text, 0))
        return false;
    if (!_fresh)
        _record.setText(QuoteField(slot), text);
    else if (!text.isNull())
        _pending.append(Pending{QuoteField(slot), std::move(text), 0, {}});
    return true;
}

bool StockQuoteBuilder::takeText(int slot, QString text)
{
    if (slot >= StockQuoteRecord::kTextFieldCount || !_fresh || text.isNull())
        return take(slot, QJsonValue(text));
    _pending.append(Pending{QuoteField(slot), std::move(text), 0, {}});
    return true;
}

void StockQuoteBuilder::finish()
{
    if (!_fresh || _pending.isEmpty())
        return;
    // Keys come in name order: sort small (field, index) codes, not the texts.
    QVarLengthArray<quint16, 16> order;
    qsizetype size = 0;
    for (qsizetype i = 0; i < _pending.size(); ++i) {
        order.append(quint16((quint16(_pending[i].field) << 8) | quint16(i)));
        size += packedSize(_pending[i].size());
    }
    std::sort(order.begin(), order.end());
    QString texts(size, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(texts.data());
    for (const quint16 code : std::as_const(order)) {
        const Pending &p = _pending[code & 0xFF];
        if (p.digitCount == 0) {
            out = appendPacked(out, p.field, p.text);
            continue;
        }
        // Fewer digits than kLongLength, all ASCII: each widens to one UTF-16 unit.
        *out++ = char16_t(quint8(p.field) | (p.digitCount << 7));
        for (int i = 0; i < p.digitCount; ++i)
            *out++ = char16_t(uchar(p.digits[i]));
    }
    _record._texts = std::move(texts);
}

bool StockQuoteRecord::fill(const QJsonObject &object)
{
    StockQuoteBuilder builder(*this);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const int slot = StockQuoteBuilder::slotOf(it.key());
        if (slot < 0)
            continue; // keys the record does not declare are ignored
        if (!builder.take(slot, it.value()))
            return false;
    }
    builder.finish();
    return true;
}

std::optional<StockQuoteRecord> StockQuoteRecord::fromJson(const QJsonObject &object)
{
    StockQuoteRecord record;
    if (!record.fill(object))
        return std::nullopt;
    return record;
}

QJsonObject StockQuoteRecord::toJson() const
{
    QJsonObject object;
    const auto *chars = reinterpret_cast<const char16_t *>(_texts.constData());
    for (qsizetype at = 0; at < _texts.size();) {
        const PackedEntry entry = entryAt(chars, at);
        object.insert(fieldName(entry.field), QString(_texts.constData() + entry.begin, entry.length));
        at = entry.end();
    }
    if (_flags & kSuspendedSet)
        object.insert(kSuspendedKey, ShiFouTingPai() ? 1 : 0);
    if (_flags & kMarginSet)
        object.insert(kMarginKey, RongZiRongQuanBiaoJi() ? 1 : 0);
    if (!_lingZhangGu.isEmpty())
        object.insert(kLeaderKey, _lingZhangGu);
    return object;
}

} // namespace core::realtime
