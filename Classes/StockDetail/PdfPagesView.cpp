#include "Classes/StockDetail/PdfPagesView.h"

#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/Reactive/Guard.h"

#include <QPainter>

#include <cmath>
#include <memory>
#include <utility>

namespace stockdetail {

namespace {

namespace st = stockdetail::style;

// The first and last tile that cover pixel rows [top, bottom) of a page whose
// tiles are `tileRows` rows tall.
std::pair<int, int> tileSpan(qreal top, qreal bottom, int tileRows)
{
    const int first = qMax(0, int(top) / tileRows);
    const int last = qMax(first, (int(std::ceil(bottom)) - 1) / tileRows);
    return {first, last};
}

} // namespace

PdfPagesView::PdfPagesView(QWidget *parent)
    : ui::ScrollView(parent)
{
    setBackgroundColor(st::kReaderBackground);
    _tiles.setMaxCost(kMaxCachedPixels);
}

PdfPagesView::~PdfPagesView()
{
    // Tens of megabytes of tiles and the document's own pages go here.
    _tiles.clear();
    // Nothing of the worker reaches this view any more; its thread ends by itself.
    _worker.reset();
}

void PdfPagesView::clearDocument()
{
    _worker.reset();
    _loaded = false;
    _announced = false;
    _checked = false;
    _pagesChecked = 0;
    ++_generation;
    _tiles.clear();
    _tilesRendered = 0;
    _matches.clear();
    _matchCount = 0;
    _pageSizes.clear();
}

bool PdfPagesView::setDocument(const QByteArray &data, const PdfCheck &check)
{
    if (check.refusal != Refusal::None)
        return finishDocument(check);
    beginDocument(data, check.pageSizes);
    setPagesChecked(int(check.pageSizes.size()), check);
    return finishDocument(check);
}

void PdfPagesView::beginDocument(const QByteArray &data, const QList<QSizeF> &pageSizes)
{
    clearDocument();
    _refusal = Refusal::None;
    _pageSizes = pageSizes;
    _matches = QList<QList<QRectF>>(pageSizes.size());
    // The check has read the document and every page's size: its reading here is known to end.
    _worker = std::make_unique<PdfTileWorker>(
        this, data, _pageSizes, [this](bool ok) { documentRead(ok); },
        [this](const PdfTile &tile, const QImage &image) { tileDrawn(tile, image); });
    buildPages();
}

void PdfPagesView::setPagesChecked(int pages, const PdfCheck &check)
{
    if (!_worker || pages <= _pagesChecked)
        return;
    const int first = _pagesChecked;
    _pagesChecked = qMin(pages, pageCount());
    for (int page = first; page < _pagesChecked; ++page) {
        _matches[page] = check.matches.value(page);
        if (!_matches.at(page).isEmpty()) {
            if (ui::View *view = _pages.value(page))
                view->update();
        }
    }
    askForTilesSoon();
    announceWhenReady();
}

bool PdfPagesView::finishDocument(const PdfCheck &check)
{
    if (check.refusal != Refusal::None) {
        clearDocument();
        _refusal = check.refusal;
        buildPages();
        return false;
    }
    _checked = true;
    _matchCount = check.matchCount;
    return true;
}

void PdfPagesView::documentRead(bool ok)
{
    if (!ok) {
        // Not the document the check read: nothing of it stays.
        clearDocument();
        _refusal = Refusal::Unreadable;
        buildPages();
        emit loaded(false);
        return;
    }
    _loaded = true;
    askForTilesSoon();
    announceWhenReady();
}

bool PdfPagesView::pagesInViewChecked() const
{
    for (int page = _pagesChecked; page < _pages.size(); ++page) {
        if (tilesInView(page, pageTiles(page)))
            return false;
    }
    return true;
}

void PdfPagesView::announceWhenReady()
{
    if (_announced || !_loaded || !pagesInViewChecked())
        return;
    _announced = true;
    emit loaded(true);
}

QList<QRectF> PdfPagesView::matchRects(int page) const
{
    QList<QRectF> rects;
    const qreal scale = pageScale(page);
    for (const QRectF &rect : _matches.value(page))
        rects.append(QRectF(rect.topLeft() * scale, rect.size() * scale));
    return rects;
}

QList<ui::View *> PdfPagesView::pageViews() const
{
    QList<ui::View *> views;
    for (const auto &page : _pages)
        views.append(page);
    return views;
}

qreal PdfPagesView::pageScale(int page) const
{
    const QSizeF points = _pageSizes.value(page);
    const qreal width = frame().width() - 2 * st::kPdfPageMargin;
    return points.width() > 0 ? width / points.width() : 1;
}

void PdfPagesView::buildPages()
{
    for (const auto &page : std::as_const(_pages)) {
        if (page)
            page->removeFromSuperview();
    }
    _pages.clear();
    for (int i = 0; i < pageCount(); ++i) {
        auto *page = new ui::View(this);
        page->setBackgroundColor(Qt::white);
        page->setPaintHandler(reactive::guard(this, [this, i](QPainter &painter) {
            paintPage(painter, i);
        }));
        _pages.append(page);
    }
    _layoutWidth = -1;
    setNeedsLayout();
    layoutIfNeeded();
}

void PdfPagesView::layoutSubviews()
{
    ui::ScrollView::layoutSubviews();
    const qreal width = frame().width();
    if (width == _layoutWidth)
        return;
    _layoutWidth = width;
    // Tiles of the old width, drawn or on their way, are of no use.
    ++_generation;
    _tiles.clear();
    qreal y = st::kPdfPageMargin;
    for (int i = 0; i < _pages.size(); ++i) {
        const qreal height = _pageSizes.value(i).height() * pageScale(i);
        _pages.at(i)->setFrame(st::kPdfPageMargin, y, width - 2 * st::kPdfPageMargin, height);
        y += height + st::kPdfPageMargin;
    }
    setContentSize(QSizeF(width, y));
    askForTilesSoon();
}

void PdfPagesView::showEvent(QShowEvent *event)
{
    ui::ScrollView::showEvent(event);
    askForTilesSoon();
}

void PdfPagesView::contentOffsetDidChange()
{
    ui::ScrollView::contentOffsetDidChange();
    // Tiles asked for that have left the view are dropped before the worker takes them up.
    askForTilesSoon();
}

PdfPagesView::PageTiles PdfPagesView::pageTiles(int page) const
{
    PageTiles tiles;
    const ui::View *view = _pages.value(page);
    if (!view)
        return tiles;
    tiles.ratio = view->devicePixelRatioF();
    tiles.pixels = (view->frame().size() * tiles.ratio).toSize();
    if (!tiles.pixels.isEmpty())
        tiles.rows = int(qMax<qint64>(1, kMaxTilePixels / tiles.pixels.width()));
    return tiles;
}

std::optional<std::pair<int, int>> PdfPagesView::tilesInView(int page, const PageTiles &tiles) const
{
    const ui::View *view = _pages.value(page);
    if (!view || tiles.rows <= 0)
        return std::nullopt;
    // Only the part of the page inside the scroll view's bounds is drawn, tile by tile;
    // the tiles are whole pixel rows of the page, as many as the pixel budget allows.
    const QRectF frame = view->frame();
    const QRectF visible = QRectF(contentOffset(), QSizeF(size())).intersected(frame);
    if (visible.isEmpty())
        return std::nullopt;
    const qreal top = (visible.top() - frame.top()) * tiles.ratio;
    const qreal bottom = (visible.bottom() - frame.top()) * tiles.ratio;
    auto [first, last] = tileSpan(top, bottom, tiles.rows);
    last = qMin(last, (tiles.pixels.height() - 1) / tiles.rows);
    if (last < first)
        return std::nullopt;
    return std::make_pair(first, last);
}

void PdfPagesView::askForTilesSoon()
{
    if (_askPosted || !_worker)
        return;
    _askPosted = true;
    // Once a pass of the event loop, whatever scrolled and painted in it.
    QMetaObject::invokeMethod(
        this,
        [this, pending = PdfTileWorker::countWork()] {
            _askPosted = false;
            askForTiles();
        },
        Qt::QueuedConnection);
}

void PdfPagesView::askForTiles()
{
    if (!_worker || !_loaded)
        return;
    // The view may have moved onto pages the check has passed.
    announceWhenReady();
    QList<PdfTile> wanted;
    // A view off screen (its screen covered) wants nothing; it asks again when shown.
    if (isVisible()) {
        for (int page = 0; page < _pages.size(); ++page) {
            const PageTiles tiles = pageTiles(page);
            const auto span = tilesInView(page, tiles);
            if (!span)
                continue;
            for (int tile = span->first; tile <= span->second; ++tile) {
                // A page the check has not drawn yet waits for it.
                if (page >= _pagesChecked || _tiles.contains(TileKey{page, tile}))
                    continue;
                const int y = tile * tiles.rows;
                const QRect clip(0, y, tiles.pixels.width(), qMin(tiles.rows, tiles.pixels.height() - y));
                wanted.append(PdfTile{page, tile, tiles.pixels, clip, tiles.ratio, _generation});
            }
        }
    }
    _worker->request(wanted);
}

void PdfPagesView::tileDrawn(const PdfTile &tile, const QImage &image)
{
    if (_worker)
        _worker->delivered(tile);
    if (tile.generation != _generation || image.isNull())
        return;
    auto kept = std::make_unique<QImage>(image);
    kept->setDevicePixelRatio(tile.ratio);
    ++_tilesRendered;
    // A tile costs at most kMaxTilePixels, far below the cache's bound, so the cache always
    // takes it (and drops older tiles to make room).
    _tiles.insert(TileKey{tile.page, tile.index}, kept.release(), qint64(tile.clip.width()) * tile.clip.height());
    if (ui::View *page = _pages.value(tile.page))
        page->update(QRectF(QPointF(0, tile.clip.y() / tile.ratio), QSizeF(tile.clip.size()) / tile.ratio).toAlignedRect());
    // A tile in view that the cache let go to make room is asked for again.
    askForTilesSoon();
}

void PdfPagesView::paintPage(QPainter &painter, int page)
{
    const PageTiles tiles = pageTiles(page);
    const auto span = tilesInView(page, tiles);
    if (!span)
        return;
    for (int tile = span->first; tile <= span->second; ++tile) {
        const int y = tile * tiles.rows;
        if (const QImage *image = _tiles.object(TileKey{page, tile})) {
            painter.drawImage(QPointF(0, y / tiles.ratio), *image);
        } else {
            // Asked for when it came into view; drawn when it arrives.
            const qreal rows = qMin(tiles.rows, tiles.pixels.height() - y);
            painter.fillRect(QRectF(0, y / tiles.ratio, tiles.pixels.width() / tiles.ratio, rows / tiles.ratio),
                             st::kPdfPlaceholderColor);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(st::kPdfMatchColor);
    for (const QRectF &rect : matchRects(page))
        painter.drawRect(rect);
}

} // namespace stockdetail
