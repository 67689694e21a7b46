// The PDF view's document on Qt Pdf: the module the first PDF view loads
// (PdfDocumentBackend.h).
#include "Classes/StockDetail/PdfDocumentBackend.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <cmath>

namespace stockdetail {

namespace {

class QtPdfDocumentBackend final : public PdfDocumentBackend {
public:
    bool load(QIODevice *device) override
    {
        _document.load(device);
        return _document.status() == QPdfDocument::Status::Ready;
    }
    void close() override { _document.close(); }
    [[nodiscard]] int pageCount() const override
    {
        return _document.status() == QPdfDocument::Status::Ready ? _document.pageCount() : 0;
    }
    [[nodiscard]] QSizeF pagePointSize(int page) const override { return _document.pagePointSize(page); }
    [[nodiscard]] QImage render(int page, QSize scaledSize, QRect clip) override
    {
        if (clip.isEmpty() || scaledSize.isEmpty())
            return {};
        // Qt Pdf scales a clipped drawing by (n - 1) / n of the scale asked for, n the clip's
        // columns and rows (it measures the clip from its first to its last pixel): a tile
        // d pixels down a page showed the page from d / n pixels further down, some 3,500 at
        // the end of a page of 1 x 14,400 points, whose last screens stayed blank. The clip
        // is drawn one column and one row larger (n + 1 > 1 always) at a scale larger by
        // (n + 1) / n, which the library brings back to the one asked for, and the extra row
        // and column are cut off. The larger scale is rounded up: one a fraction short would
        // end the page inside its last row, which the library then leaves undrawn.
        const QRect drawn(clip.topLeft(), clip.size() + QSize(1, 1));
        const auto compensate = [](int pixels, int clipped) {
            return int(std::ceil(qreal(pixels) * (clipped + 1) / clipped));
        };
        const QSize compensated(compensate(scaledSize.width(), clip.width()),
                                compensate(scaledSize.height(), clip.height()));
        QPdfDocumentRenderOptions options;
        options.setScaledSize(compensated);
        options.setScaledClipRect(drawn);
        const QImage image = _document.render(page, drawn.size(), options);
        return image.isNull() ? image : image.copy(QRect(QPoint(0, 0), clip.size()));
    }

private:
    QPdfDocument _document;
};

} // namespace

} // namespace stockdetail

extern "C" Q_DECL_EXPORT stockdetail::PdfDocumentBackend *qm_createPdfDocumentBackend()
{
    return new stockdetail::QtPdfDocumentBackend();
}
