#include "Classes/Core/Network/Md5Digest.h"

#include <QCryptographicHash>

QString StringMD5::getMd5_32Bit(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString StringMD5::base64EncodedStringFrom(const QByteArray &data)
{
    return QString::fromLatin1(data.toBase64());
}
