// The PDF view's document on Qt Pdf: the module the first PDF view loads
// (PdfDocumentBackend.h).
#include "Classes/StockDetail/PdfDocumentBackend.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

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
        QPdfDocumentRenderOptions options;
        options.setScaledSize(scaledSize);
        options.setScaledClipRect(clip);
        return _document.render(page, clip.size(), options);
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
