// Any bytes as a downloaded picture: the decoding of the image views (every format
// Qt reads), with its bound on pixels checked before and after.
#include "fuzz/FuzzSupport.h"

#include "Platform/UI/PictureDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage image = ui::PictureDecoder::decode(qmfuzz::bytes(data, size));
    if (image.isNull())
        return 0;
    if (qint64(image.width()) * image.height() > ui::PictureDecoder::kMaxPixels)
        std::abort();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        std::abort();
    return 0;
}
