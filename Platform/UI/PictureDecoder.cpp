/*
 * Decodes picture bytes with QImageReader. A picture over kMaxPixels is rejected twice: by the
 * header's size before decoding and by the decoded size after. The result is converted to a 32-bit
 * format.
 */
#include "Platform/UI/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace ui {

namespace {

constexpr qint64 kBytesPerPixel = 4;
constexpr qint64 kBytesPerMegabyte = 1024 * 1024;

bool tooLarge(const QSize &size)
{
    // The product is taken in 64 bits, so large dimensions cannot overflow int.
    return qint64(size.width()) * size.height() > PictureDecoder::kMaxPixels;
}

} // namespace

QImage PictureDecoder::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is in megabytes: kMaxPixels × 4 bytes ÷ 1 MiB gives 32.
    reader.setAllocationLimit(int(kMaxPixels * kBytesPerPixel / kBytesPerMegabyte));
    if (const QSize size = reader.size(); size.isValid() && tooLarge(size))
        return QImage();
    QImage image = reader.read();
    if (image.isNull() || tooLarge(image.size()))
        return QImage();
    const QImage::Format fast = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != fast)
        image.convertTo(fast);
    return image;
}

} // namespace ui
