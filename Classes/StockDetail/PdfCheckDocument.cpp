// The check program's reading of a document with Qt Pdf (checkPdf in PdfCheck.h): built
// into the program (and the PDF fuzzer), never into the app, which reads no PDF itself.
#include "Classes/StockDetail/PdfCheck.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>

#include <cmath>

namespace stockdetail {

namespace {

// Each page is drawn once this wide (pixels), its height in proportion up to kMostRows.
constexpr int kCheckDrawWidth = 48;
constexpr int kMostRows = 4096;

} // namespace

PdfCheck checkPdf(const QByteArray &data, const QString &keyword, const PdfCheckSteps &steps)
{
    PdfCheck check;
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const int pages = document.status() == QPdfDocument::Status::Ready ? document.pageCount() : 0;
    if (pages <= 0) {
        check.refusal = PdfRefusal::NotPdf;
        return check;
    }
    if (pages > kMaxPdfPages) {
        check.refusal = PdfRefusal::TooManyPages;
        return check;
    }
    QList<QSizeF> sizes;
    qreal aspect = 0;
    for (int page = 0; page < pages; ++page) {
        const QSizeF points = document.pagePointSize(page);
        if (!(points.width() > 0 && points.height() > 0) || !std::isfinite(points.width())
            || !std::isfinite(points.height())) {
            check.refusal = PdfRefusal::NotPdf;
            return check;
        }
        aspect += points.height() / points.width();
        if (aspect > kMaxPdfAspect) {
            check.refusal = PdfRefusal::TooLong;
            return check;
        }
        sizes.append(points);
    }
    check.pageSizes = sizes;
    check.matches.resize(pages);
    if (steps.sized)
        steps.sized(sizes);
    // Page by page, first page first: the app shows a page once it is checked.
    QPdfSearchModel search;
    if (!keyword.isEmpty()) {
        search.setDocument(&document);
        search.setSearchString(keyword);
    }
    int kept = 0;
    for (int page = 0; page < pages; ++page) {
        int found = 0;
        if (!keyword.isEmpty()) {
            const QList<QPdfLink> links = search.resultsOnPage(page);
            found = int(links.size());
            for (const QPdfLink &link : links) {
                for (const QRectF &rect : link.rectangles()) {
                    if (kept < kMaxPdfMatchRects) {
                        check.matches[page].append(rect);
                        ++kept;
                    }
                }
            }
        }
        check.matchCount += found;
        const QSizeF points = check.pageSizes.at(page);
        const int rows = int(qBound<qreal>(1, std::round(kCheckDrawWidth * points.height() / points.width()), kMostRows));
        static_cast<void>(document.render(page, QSize(kCheckDrawWidth, rows)));
        if (steps.pageChecked)
            steps.pageChecked(page, check.matches.at(page), found);
    }
    search.setDocument(nullptr);
    document.close();
    check.refusal = PdfRefusal::None;
    return check;
}

} // namespace stockdetail
