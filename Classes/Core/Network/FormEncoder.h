#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace core::network {

// Writes request parameters as "name=value" pairs joined by "&": the query of a GET
// and the "application/x-www-form-urlencoded" body of a POST, PUT or DELETE.
//
// Top-level names come in ascending order. A list gives one pair per element named
// "name[]"; a map gives one pair per entry named "name[key]", its keys in ascending
// order too; both nest ("a[k][]"). A null value gives the bare name. Numbers use
// their shortest text, booleans "1" and "0". Names and values are percent-escaped as
// UTF-8, every reserved character included; only letters, digits and "-._~" stay as
// they are, and "[" and "]" too in names.
class FormEncoder {
public:
    FormEncoder() = delete;

    [[nodiscard]] static QByteArray queryString(const QVariantMap &parameters);
    [[nodiscard]] static QByteArray escapeName(const QString &name);
    [[nodiscard]] static QByteArray escapeValue(const QString &value);
};

} // namespace core::network
