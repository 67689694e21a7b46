// Any bytes as a PDF document of the document reader: the PDF view's loading and its
// bounds (pages, length), the keyword search, and the tiles of the first screen and of
// a later one rendered, within the view's pixel budget.
#include "fuzz/FuzzSupport.h"

#include "Classes/StockDetail/PdfPagesView.h"

#include <QPixmap>

#include <cstdlib>

namespace {

stockdetail::PdfPagesView *gView = nullptr;
constexpr QRectF kPhone(0, 0, 375, 667);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start(true);
    gView = new stockdetail::PdfPagesView();
    gView->setFrame(kPhone);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool shown = gView->setDocumentData(qmfuzz::bytes(data, size));
    if (shown != (gView->refusal() == stockdetail::PdfPagesView::Refusal::None))
        std::abort();
    if (shown) {
        if (gView->pageCount() <= 0 || gView->pageCount() > stockdetail::PdfPagesView::kMaxPages)
            std::abort();
        static_cast<void>(gView->highlightKeyword(QStringLiteral("a")));
        static_cast<void>(gView->grab());
        gView->setContentOffset(QPointF(0, gView->contentSize().height() / 2));
        static_cast<void>(gView->grab());
        gView->setContentOffset(QPointF());
        if (gView->cachedPixels() > stockdetail::PdfPagesView::kMaxCachedPixels)
            std::abort();
    }
    qmfuzz::drainEvents();
    return 0;
}
