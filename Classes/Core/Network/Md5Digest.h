#pragma once

#include <QByteArray>
#include <QString>

namespace core::network {

// Text digests of the open-platform client's "Authorization: Basic" header.
class Md5Digest {
public:
    Md5Digest() = delete;

    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    [[nodiscard]] static QString getMd5_32Bit(const QString &text);
    // Standard Base64 with "=" padding; empty data gives an empty text.
    [[nodiscard]] static QString base64EncodedStringFrom(const QByteArray &data);
};

} // namespace core::network
