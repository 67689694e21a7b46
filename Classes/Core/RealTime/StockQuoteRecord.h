#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/StockQuoteFields.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace core::realtime {

// The gateway's quote record of one security: the vendor's fields, all optional,
// plus the app's flags. A reply fills only the fields its request asked for, so
// the texts are kept sparsely, in field order, instead of as 127 members; all of a
// record's texts share one buffer (one allocation per record, not one per text), so
// a list row holding five fields costs about 150 bytes. Copies share the buffer.
//
// Texts are kept as the gateway sends them (a JSON number keeps its decimal text);
// an absent text reads as a null QString, which converts to the number 0.
//
// Mapping: foundation::JsonConverter<StockQuoteRecord> below applies the mapper's
// rules, so the record maps inside any model (arrays, nested "Data") like a table
// model does; fromJson() maps one object on its own.
class StockQuoteRecord : public core::models::BaseRecord {
public:
    // One value per text field, in the vendor's order.
    enum class Field : quint8 {
#define QM_FIELD_ENUM(name) name,
        QM_GATEWAY_STOCK_TEXT_FIELDS(QM_FIELD_ENUM)
#undef QM_FIELD_ENUM
    };
    static constexpr int kTextFieldCount = 127;
    // The texts plus ShiFouTingPai, RongZiRongQuanBiaoJi and LingZhangGu.
    static constexpr int kFieldCount = kTextFieldCount + 3;

    // Text fields: `ZuiXinJia()` reads, `setZuiXinJia(text)` writes; a null text
    // removes the field. `ZuiXinJiaView()` reads without a copy (see textView()).
#define QM_FIELD_ACCESSORS(name) \
    [[nodiscard]] QString name() const { return text(Field::name); } \
    [[nodiscard]] QStringView name##View() const { return textView(Field::name); } \
    void set##name(const QString &value) { setText(Field::name, value); }
    QM_GATEWAY_STOCK_TEXT_FIELDS(QM_FIELD_ACCESSORS)
#undef QM_FIELD_ACCESSORS

    // Numbers read as booleans: absent reads false.
    [[nodiscard]] bool ShiFouTingPai() const { return hasFlag(kSuspendedValue); }
    void setShiFouTingPai(bool value) { setFlag(kSuspendedSet, kSuspendedValue, value); }
    [[nodiscard]] bool RongZiRongQuanBiaoJi() const { return hasFlag(kMarginValue); }
    void setRongZiRongQuanBiaoJi(bool value) { setFlag(kMarginSet, kMarginValue, value); }

    // The leading stock of a sector block: "ZhongWenJianCheng", "ZhangFu", "ZuiXinJia".
    [[nodiscard]] QJsonObject LingZhangGu() const { return _lingZhangGu; }
    void setLingZhangGu(const QJsonObject &value) { _lingZhangGu = value; }

    // Flags of the app; replies never carry them, the mapping never sets them.
    bool selected = false;
    bool hasAdd = false;

    // Generic access by field.
    [[nodiscard]] QString text(Field field) const;
    // The same text where the record keeps it, with nothing allocated: for reads on hot
    // paths (sorting, merging, a cell's numbers). Valid while the record lives unchanged;
    // null when the field is not set.
    [[nodiscard]] QStringView textView(Field field) const;
    void setText(Field field, const QString &value);
    [[nodiscard]] bool hasText(Field field) const;
    // How many text fields are set.
    [[nodiscard]] int textCount() const;
    // Whether `other` holds the same vendor values (texts, flags, leader); the app's
    // flags are not compared.
    [[nodiscard]] bool sameValues(const StockQuoteRecord &other) const;

    // The wire key of a text field, and the reverse lookup.
    [[nodiscard]] static QLatin1StringView fieldName(Field field);
    [[nodiscard]] static std::optional<Field> fieldForName(QStringView name);
    // All kFieldCount wire keys: the texts in field order, then the three others.
    [[nodiscard]] static const QStringList &fieldNames();

    // Fills the record from one JSON object by the mapper's rules; false (and the
    // record is not to be used) when some field cannot be mapped.
    bool fill(const QJsonObject &object);
    [[nodiscard]] static std::optional<StockQuoteRecord> fromJson(const QJsonObject &object);
    // Every field that is set, under its wire key.
    [[nodiscard]] QJsonObject toJson() const;

private:
    friend class StockQuoteBuilder;

    enum FlagBit : quint8 {
        kSuspendedSet = 0x1,
        kSuspendedValue = 0x2,
        kMarginSet = 0x4,
        kMarginValue = 0x8,
    };

    [[nodiscard]] bool hasFlag(FlagBit bit) const { return (_flags & bit) != 0; }
    void setFlag(FlagBit setBit, FlagBit valueBit, bool value)
    {
        _flags = quint8(_flags | setBit);
        _flags = value ? quint8(_flags | valueBit) : quint8(_flags & ~valueBit);
    }

    // The texts that are set, in field order, each as a header character (the field
    // in the low 7 bits, the length in the high 9; a length of 511 or more is 511
    // followed by two characters holding it) and then its characters.
    quint8 _flags = 0; // first, to share the padding after the app's flags
    QString _texts;
    QJsonObject _lingZhangGu;
};

} // namespace core::realtime

// The record inside table models (QList<StockQuoteRecord>, a nested "Data"):
// a null keeps the record as it is, anything but an object does not map.
template <>
struct foundation::JsonConverter<core::realtime::StockQuoteRecord> {
    static constexpr bool kNullable = false;
    static bool read(const QJsonValue &value, core::realtime::StockQuoteRecord &out, int depth)
    {
        if (value.isNull())
            return true;
        return depth <= kMaxMappingDepth && value.isObject() && out.fill(value.toObject());
    }
    static QJsonValue write(const core::realtime::StockQuoteRecord &model) { return model.toJson(); }
};
