/*
 * Reads and drives a PdfPagesView's private tile state for tests. Counts come straight from its
 * fields, page and waiting lists are built from the tile store's keys and the worker's queue, and
 * a check compares the view's own visible span of each page with the stored tiles.
 */
#include "tests/support/PdfViewAccess.h"

#include "Classes/StockDetail/PdfPagesView.h"

#include <algorithm>

namespace qmtest {

int PdfPagesViewAccess::tilesRendered(const stockdetail::PdfPagesView &view)
{
    return view._tilesRendered;
}

qint64 PdfPagesViewAccess::cachedPixels(const stockdetail::PdfPagesView &view)
{
    return view._tiles.totalCost();
}

QList<int> PdfPagesViewAccess::pagesDrawn(const stockdetail::PdfPagesView &view)
{
    QList<int> pages;
    // Keys come in no promised order and several tiles share a page, so pages are deduplicated
    // here and sorted after.
    for (const stockdetail::PdfPagesView::TileKey &key : view._tiles.keys()) {
        if (!pages.contains(key.page))
            pages.append(key.page);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

QList<QPair<int, int>> PdfPagesViewAccess::tilesWaiting(const stockdetail::PdfPagesView &view)
{
    QList<QPair<int, int>> tiles;
    // No worker gives an empty list.
    if (view._worker) {
        for (const stockdetail::PdfTile &tile : view._worker->waiting())
            tiles.append({tile.page, tile.index});
    }
    return tiles;
}

bool PdfPagesViewAccess::tilesInViewDrawn(const stockdetail::PdfPagesView &view)
{
    if (!view._loaded)
        return false;
    for (int page = 0; page < view._pages.size(); ++page) {
        const stockdetail::PdfPagesView::PageTiles tiles = view.pageTiles(page);
        const auto span = view.tilesInView(page, tiles);
        // No span means no part of this page is in view.
        if (!span)
            continue;
        // The span's ends are both tile numbers in view, so the loop includes the last.
        for (int tile = span->first; tile <= span->second; ++tile) {
            if (!view._tiles.contains(stockdetail::PdfPagesView::TileKey{page, tile}))
                return false;
        }
    }
    return true;
}

void PdfPagesViewAccess::askWorker(stockdetail::PdfPagesView &view, const QList<stockdetail::PdfTile> &tiles)
{
    if (view._worker)
        view._worker->request(tiles);
}

void PdfPagesViewAccess::stopTileThreadsAtExit()
{
    stockdetail::PdfTileWorker::stopThreadsAtExit();
}

} // namespace qmtest
