#pragma once

// JSON-to-model mapping. A model is a plain class that names its mapped members
// once, in a static table:
//
//   struct CodeMatchRecord : BaseRecord {
//       QString DaiMa;
//       QString MingCheng;
//       std::optional<double> ShuXing;
//       bool hasAdd = false;                              // not in the table: never mapped
//       static const auto &fields()
//       {
//           static const auto table = foundation::fields<CodeMatchRecord>(
//               foundation::field("DaiMa", &CodeMatchRecord::DaiMa).required(),
//               foundation::field("MingCheng", &CodeMatchRecord::MingCheng),
//               foundation::field("ShuXing", &CodeMatchRecord::ShuXing));
//           return table;
//       }
//   };
//   std::optional<CodeMatchRecord> row = foundation::mapModel<CodeMatchRecord>(object);
//
// A model that contains itself (directly or through another model) must spell
// out the return type: `static const foundation::FieldTable<Node> &fields();`.
//
// Rules:
// - The field name is the JSON key, exactly. Keys without a field are ignored.
// - Fields are optional unless marked required(); a required field that is
//   missing or null makes the object map to nothing.
// - Null or absent leaves a field empty: null QString, std::nullopt, null
//   pointer, empty list; plain numbers and bools keep their initial value.
//   A null list element is an empty element where the kind has one (null
//   QString, std::nullopt, invalid QVariant); for numbers, bools and models it
//   does not map.
// - Text fields take texts, numbers as their decimal text (17 -> "17",
//   10.5 -> "10.5", integers exactly) and bools as "1"/"0".
// - Number fields take numbers, and texts holding a number ("12.5"); integer
//   fields only whole values. Bool fields take true/false, numbers (0 is false,
//   any other number true) and the texts "true", "false", "1", "0".
// - Anything else (a wrong type, a text that is no number, an array element or
//   nested model that does not map, nesting deeper than kMaxMappingDepth)
//   makes the whole object map to nothing.
//
// Member kinds: QString, double, qint64, int, bool, std::optional of any kind,
// a nested model (std::optional or std::shared_ptr), QList of any kind
// (QStringList, QList<double>, QList<QVariant>, QList<Model>...), and raw
// QJsonValue, QJsonObject, QJsonArray and QVariant kept as they come.
//
// Mapping only reads shared state, so models may be mapped on any thread.

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace foundation {

// Models and arrays nested deeper than this fail to map.
inline constexpr int kMaxMappingDepth = 64;

template <class M>
class FieldTable;

template <class M>
concept MappedModel = requires {
    { M::fields() } -> std::same_as<const FieldTable<M> &>;
};

namespace detail {

bool readText(const QJsonValue &value, QString &out);
bool readDouble(const QJsonValue &value, double &out);
bool readInteger(const QJsonValue &value, qint64 &out);
bool readInt(const QJsonValue &value, int &out);
bool readBool(const QJsonValue &value, bool &out);
bool readVariant(const QJsonValue &value, QVariant &out, int depth);
QJsonValue variantToJson(const QVariant &value);

template <class T>
inline constexpr bool kAlwaysFalse = false;

inline QJsonValue omitted()
{
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace detail

// How one member kind reads from JSON and writes back.
// read(): `value` is never undefined; a null leaves the member empty.
// write(): an undefined result leaves the key out.
// kNullable: whether a null array element has an empty value of this kind.
template <class T>
struct JsonConverter {
    static_assert(detail::kAlwaysFalse<T>, "foundation::field: no JSON mapping for this member type");
};

template <>
struct JsonConverter<QString> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, QString &out, int)
    {
        if (value.isNull()) {
            out = QString();
            return true;
        }
        return detail::readText(value, out);
    }
    static QJsonValue write(const QString &text)
    {
        return text.isNull() ? detail::omitted() : QJsonValue(text);
    }
};

// Plain numbers and bools: a null keeps the initial value.
template <class T>
    requires std::same_as<T, double> || std::same_as<T, qint64> || std::same_as<T, int>
          || std::same_as<T, bool>
struct JsonConverter<T> {
    static constexpr bool kNullable = false;
    static bool read(const QJsonValue &value, T &out, int)
    {
        if (value.isNull())
            return true;
        if constexpr (std::same_as<T, double>)
            return detail::readDouble(value, out);
        else if constexpr (std::same_as<T, qint64>)
            return detail::readInteger(value, out);
        else if constexpr (std::same_as<T, int>)
            return detail::readInt(value, out);
        else
            return detail::readBool(value, out);
    }
    static QJsonValue write(T number) { return QJsonValue(number); }
};

template <>
struct JsonConverter<QJsonValue> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, QJsonValue &out, int)
    {
        out = value;
        return true;
    }
    static QJsonValue write(const QJsonValue &value)
    {
        return value.isNull() || value.isUndefined() ? detail::omitted() : value;
    }
};

template <>
struct JsonConverter<QJsonObject> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, QJsonObject &out, int)
    {
        if (value.isNull()) {
            out = QJsonObject();
            return true;
        }
        if (!value.isObject())
            return false;
        out = value.toObject();
        return true;
    }
    static QJsonValue write(const QJsonObject &object) { return object; }
};

template <>
struct JsonConverter<QJsonArray> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, QJsonArray &out, int)
    {
        if (value.isNull()) {
            out = QJsonArray();
            return true;
        }
        if (!value.isArray())
            return false;
        out = value.toArray();
        return true;
    }
    static QJsonValue write(const QJsonArray &array) { return array; }
};

template <>
struct JsonConverter<QVariant> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, QVariant &out, int depth)
    {
        if (value.isNull()) {
            out = QVariant();
            return true;
        }
        return detail::readVariant(value, out, depth);
    }
    static QJsonValue write(const QVariant &value)
    {
        return value.isValid() ? detail::variantToJson(value) : detail::omitted();
    }
};

template <class T>
struct JsonConverter<std::optional<T>> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, std::optional<T> &out, int depth)
    {
        if (value.isNull()) {
            out.reset();
            return true;
        }
        T item{};
        if (!JsonConverter<T>::read(value, item, depth))
            return false;
        out = std::move(item);
        return true;
    }
    static QJsonValue write(const std::optional<T> &value)
    {
        return value ? JsonConverter<T>::write(*value) : detail::omitted();
    }
};

template <class T>
struct JsonConverter<QList<T>> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, QList<T> &out, int depth)
    {
        out.clear();
        if (value.isNull())
            return true;
        if (!value.isArray() || depth + 1 > kMaxMappingDepth)
            return false;
        const QJsonArray array = value.toArray();
        out.reserve(array.size());
        for (const QJsonValue element : array) {
            if (element.isNull() && !JsonConverter<T>::kNullable)
                return false;
            T item{};
            if (!JsonConverter<T>::read(element, item, depth + 1))
                return false;
            out.append(std::move(item));
        }
        return true;
    }
    static QJsonValue write(const QList<T> &list)
    {
        QJsonArray array;
        for (const T &item : list) {
            const QJsonValue element = JsonConverter<T>::write(item);
            array.append(element.isUndefined() ? QJsonValue(QJsonValue::Null) : element);
        }
        return array;
    }
};

// A model as an element of a list. As a field, a nested model is held in
// std::optional or std::shared_ptr, so that an absent one writes back as absent.
template <MappedModel M>
struct JsonConverter<M> {
    static constexpr bool kNullable = false;
    static bool read(const QJsonValue &value, M &out, int depth)
    {
        return value.isObject() && M::fields().fill(out, value.toObject(), depth + 1);
    }
    static QJsonValue write(const M &model) { return M::fields().write(model); }
};

template <MappedModel M>
struct JsonConverter<std::shared_ptr<M>> {
    static constexpr bool kNullable = true;
    static bool read(const QJsonValue &value, std::shared_ptr<M> &out, int depth)
    {
        out.reset();
        if (value.isNull())
            return true;
        if (!value.isObject())
            return false;
        auto model = std::make_shared<M>();
        if (!M::fields().fill(*model, value.toObject(), depth + 1))
            return false;
        out = std::move(model);
        return true;
    }
    static QJsonValue write(const std::shared_ptr<M> &model)
    {
        return model ? QJsonValue(M::fields().write(*model)) : detail::omitted();
    }
};

// One entry of a model's table, as written by field(); see fields().
template <class Owner, class T>
struct FieldDeclaration {
    const char *name = nullptr;
    T Owner::*member = nullptr;
    bool isRequired = false;

    [[nodiscard]] FieldDeclaration required() const
    {
        FieldDeclaration copy = *this;
        copy.isRequired = true;
        return copy;
    }
};

// `name` is the JSON key; `member` may be declared in a base class of the model.
template <class Owner, class T>
[[nodiscard]] FieldDeclaration<Owner, T> field(const char *name, T Owner::*member)
{
    return FieldDeclaration<Owner, T>{name, member, false};
}

namespace detail {

template <class M>
struct MemberAccess {
    virtual ~MemberAccess() = default;
    virtual bool read(M &model, const QJsonValue &value, int depth) const = 0;
    virtual QJsonValue write(const M &model) const = 0;
};

template <class M, class T>
struct MemberAccessOf final : MemberAccess<M> {
    static_assert(!MappedModel<T>,
                  "foundation::field: hold a nested model in std::optional or std::shared_ptr");
    explicit MemberAccessOf(T M::*m) : member(m) {}
    bool read(M &model, const QJsonValue &value, int depth) const override
    {
        return JsonConverter<T>::read(value, model.*member, depth);
    }
    QJsonValue write(const M &model) const override { return JsonConverter<T>::write(model.*member); }
    T M::*member;
};

} // namespace detail

// The mapped fields of model M, built once per model (see fields()). Looking a
// JSON key up is one hash probe, so sparse records of wide models map fast.
template <class M>
class FieldTable {
public:
    template <class... Specs>
    explicit FieldTable(const Specs &...specs)
    {
        _entries.reserve(sizeof...(Specs));
        (add(specs), ...);
    }

    // Fills `model` from `object`; false when the object does not map.
    bool fill(M &model, const QJsonObject &object, int depth) const
    {
        if (depth > kMaxMappingDepth)
            return false;
        int requiredSeen = 0;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const auto found = _byName.constFind(it.key());
            if (found == _byName.cend())
                continue;
            const Entry &entry = _entries[*found];
            const QJsonValue value = it.value();
            if (!entry.access->read(model, value, depth))
                return false;
            // Keys of a QJsonObject are unique, so counting is enough.
            if (entry.required && !value.isNull())
                ++requiredSeen;
        }
        return requiredSeen == _requiredCount;
    }

    [[nodiscard]] QJsonObject write(const M &model) const
    {
        QJsonObject object;
        for (const Entry &entry : _entries) {
            const QJsonValue value = entry.access->write(model);
            if (!value.isUndefined())
                object.insert(entry.name, value);
        }
        return object;
    }

private:
    struct Entry {
        QString name;
        bool required = false;
        std::unique_ptr<const detail::MemberAccess<M>> access;
    };

    template <class Owner, class T>
    void add(const FieldDeclaration<Owner, T> &declaration)
    {
        static_assert(std::is_base_of_v<Owner, M>, "foundation::fields: the member belongs to another class");
        const QString name = QString::fromUtf8(declaration.name);
        Q_ASSERT_X(!_byName.contains(name), "foundation::fields", "a JSON key is listed twice");
        _byName.insert(name, int(_entries.size()));
        T M::*member = declaration.member;
        _entries.push_back(
            Entry{name, declaration.isRequired, std::make_unique<detail::MemberAccessOf<M, T>>(member)});
        if (declaration.isRequired)
            ++_requiredCount;
    }

    std::vector<Entry> _entries;
    QHash<QString, int> _byName;
    int _requiredCount = 0;
};

// Builds the table that a model's static fields() returns.
template <class M, class... Specs>
[[nodiscard]] FieldTable<M> fields(const Specs &...specs)
{
    return FieldTable<M>(specs...);
}

template <MappedModel M>
[[nodiscard]] std::optional<M> mapModel(const QJsonObject &object)
{
    M model{};
    if (!M::fields().fill(model, object, 0))
        return std::nullopt;
    return model;
}

// Nothing unless the value is an object that maps.
template <MappedModel M>
[[nodiscard]] std::optional<M> mapModel(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return mapModel<M>(value.toObject());
}

// Nothing for malformed JSON or a document that is not an object.
template <MappedModel M>
[[nodiscard]] std::optional<M> mapModel(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return mapModel<M>(document.object());
}

// Every element must be an object that maps, or the array maps to nothing.
template <MappedModel M>
[[nodiscard]] std::optional<QList<M>> mapArray(const QJsonArray &array)
{
    QList<M> list;
    if (!JsonConverter<QList<M>>::read(QJsonValue(array), list, 0))
        return std::nullopt;
    return list;
}

template <MappedModel M>
[[nodiscard]] std::optional<QList<M>> mapArray(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    return mapArray<M>(value.toArray());
}

template <MappedModel M>
[[nodiscard]] std::optional<QList<M>> mapArray(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return mapArray<M>(document.array());
}

// The reverse mapping: every table field, empty ones (null text, nullopt, null
// pointer, invalid variant) left out. Mapping the result gives the model back.
template <MappedModel M>
[[nodiscard]] QJsonObject toJson(const M &model)
{
    return M::fields().write(model);
}

} // namespace foundation
