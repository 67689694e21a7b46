/*
 * Two stateless helpers over QCryptographicHash and QByteArray: an MD5 of UTF-8 text as lower-case
 * hex, and Base64 text of raw bytes.
 */
#include "Classes/Core/Network/Md5Digest.h"

#include <QCryptographicHash>

namespace core::network {

QString Md5Digest::getMd5_32Bit(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString Md5Digest::base64EncodedStringFrom(const QByteArray &data)
{
    return QString::fromLatin1(data.toBase64());
}

} // namespace core::network
