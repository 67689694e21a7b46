#pragma once

#include <QByteArray>
#include <QImage>

namespace ui {

// Turns a downloaded picture's bytes into an image the raster painter draws fastest
// (no conversion at paint time). Safe on any thread.
class PictureDecoder {
public:
    PictureDecoder() = delete;

    // The most pixels decoded: 8 million pixels are 32 MB, more than a tall article
    // picture at phone width needs. The size is read from the header before anything
    // is decoded, and the decoder's own allocation is bounded too (a header may lie,
    // and some formats tell no size).
    static constexpr qint64 kMaxPixels = 8LL * 1024 * 1024;

    // A null image when the bytes do not decode or the picture has more than kMaxPixels.
    [[nodiscard]] static QImage decode(const QByteArray &bytes);
};

} // namespace ui
