#pragma once

#include <QJsonObject>
#include <QString>

namespace core::network {

// The token of the open quote platform, as its token endpoint answers it.
// Every field is optional (a null text when the reply lacks it).
class OpenPlatformTokenRecord {
public:
    QString access_token;
    QString token_type;
    QString expires_in;
    QString scope;
    QString refresh_token;

    // Texts and numbers are taken as text; other kinds leave the field null.
    [[nodiscard]] static OpenPlatformTokenRecord fromJson(const QJsonObject &object);
};

} // namespace core::network
