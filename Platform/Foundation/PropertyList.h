#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace foundation {

// The value kinds that the settings store and keyed archives keep, and their
// file format.
//
// Kinds: text (QString), bytes (QByteArray), bool, integer (qint64), double,
// list (QVariantList), dictionary (QVariantMap) and, inside lists and
// dictionaries, null (QVariant holding nullptr), nested to any reasonable depth.
// Other integer and floating types are widened to qint64 and double; string
// lists, hashes and JSON values are converted to lists and dictionaries.
//
// Format: one CBOR (RFC 8949) item, `{"QuillmerePropertyList": 1, "root": value}`,
// behind the self-describe tag. CBOR tells integers from doubles, bytes from
// text and true/false from numbers, so every value comes back with its kind.
class PropertyList {
public:
    PropertyList() = delete;

    // Deeper values are refused on writing, so everything written can be read.
    static constexpr int kMaxDepth = 512;

    // The value as it reads back from a file, or nothing when some part of it
    // has a kind the format does not keep.
    [[nodiscard]] static std::optional<QVariant> normalized(const QVariant &value);

    // Nothing when some part of the value cannot be stored.
    [[nodiscard]] static std::optional<QByteArray> encode(const QVariant &value);

    // Nothing when the bytes are not a complete file of this format.
    [[nodiscard]] static std::optional<QVariant> decode(const QByteArray &bytes);
};

} // namespace foundation
