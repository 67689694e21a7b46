#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <memory>

class QIODevice;

namespace stockdetail {

// What the PDF view asks of the PDF library. The library itself is behind the module in
// Pdf/ (qm_stockdetail_pdf), which the first PDF view loads: nothing the app links needs
// Qt Pdf, so launching maps none of its libraries.
class PdfDocumentBackend {
public:
    virtual ~PdfDocumentBackend() = default;
    // Reads the document from `device`, which stays open while the document does; true
    // when it is ready to draw.
    virtual bool load(QIODevice *device) = 0;
    virtual void close() = 0;
    // 0 unless a document is loaded and ready (none after close()).
    [[nodiscard]] virtual int pageCount() const = 0;
    [[nodiscard]] virtual QSizeF pagePointSize(int page) const = 0;
    // The rows and columns `clip` of page `page` drawn `scaledSize` pixels large.
    [[nodiscard]] virtual QImage render(int page, QSize scaledSize, QRect clip) = 0;
};

// The module's one entry: a new document, owned by the caller.
using CreatePdfDocumentBackend = PdfDocumentBackend *(*)();
inline constexpr char kCreatePdfDocumentBackend[] = "qm_createPdfDocumentBackend";

// A document of the module, loaded on first use (beside the program, then in Qt's library
// paths); null, with a warning, when the module cannot be loaded.
[[nodiscard]] std::unique_ptr<PdfDocumentBackend> makePdfDocumentBackend();

} // namespace stockdetail
