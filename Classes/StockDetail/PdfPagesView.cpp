#include "Classes/StockDetail/PdfPagesView.h"

#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/Reactive/Guard.h"

#include <QBuffer>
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
    const int last = qMax(first, int(std::ceil(bottom)) / tileRows);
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
    if (_document)
        _document->close();
    _document.reset();
}

bool PdfPagesView::setDocument(const QByteArray &data, const PdfCheck &check)
{
    if (_document)
        _document->close();
    _tiles.clear();
    _tilesRendered = 0;
    _matches.clear();
    _matchCount = 0;
    delete _buffer;
    _buffer = nullptr;
    _data = QByteArray();
    _refusal = check.refusal;
    if (_refusal == Refusal::None) {
        // The document reads from the buffer for as long as it is open.
        _data = data;
        _buffer = new QBuffer(&_data, this);
        _buffer->open(QIODevice::ReadOnly);
        if (!_document)
            _document = makePdfDocumentBackend();
        if (!_document || !_document->load(_buffer) || _document->pageCount() != check.pageSizes.size())
            _refusal = Refusal::Unreadable;
    }
    if (_refusal != Refusal::None) {
        if (_document)
            _document->close();
        // Nothing of a refused document stays.
        delete _buffer;
        _buffer = nullptr;
        _data = QByteArray();
    } else {
        _matches = check.matches;
        _matchCount = check.matchCount;
    }
    buildPages();
    return _refusal == Refusal::None;
}

int PdfPagesView::pageCount() const
{
    return _document ? _document->pageCount() : 0;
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
    const QSizeF points = _document->pagePointSize(page);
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
    _tiles.clear();
    qreal y = st::kPdfPageMargin;
    for (int i = 0; i < _pages.size(); ++i) {
        const qreal height = _document->pagePointSize(i).height() * pageScale(i);
        _pages.at(i)->setFrame(st::kPdfPageMargin, y, width - 2 * st::kPdfPageMargin, height);
        y += height + st::kPdfPageMargin;
    }
    setContentSize(QSizeF(width, y));
}

void PdfPagesView::paintPage(QPainter &painter, int page)
{
    const ui::View *view = _pages.value(page);
    if (!view)
        return;
    const QRectF frame = view->frame();
    const qreal ratio = view->devicePixelRatioF();
    const QSize pixels = (frame.size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    // Only the part of the page inside the scroll view's bounds is drawn, tile by tile;
    // the tiles are whole pixel rows of the page, as many as the pixel budget allows.
    const QRectF visible = QRectF(contentOffset(), QSizeF(size())).intersected(frame);
    if (visible.isEmpty())
        return;
    const int tileRows = int(qMax<qint64>(1, kMaxTilePixels / pixels.width()));
    const qreal top = (visible.top() - frame.top()) * ratio;
    const qreal bottom = (visible.bottom() - frame.top()) * ratio;
    const auto [first, last] = tileSpan(top, bottom, tileRows);
    for (int tile = first; tile <= last; ++tile) {
        const int y = tile * tileRows;
        if (y >= pixels.height())
            break;
        const TileKey key{page, tile};
        QImage *image = _tiles.object(key);
        if (!image) {
            const QRect clip(0, y, pixels.width(), qMin(tileRows, pixels.height() - y));
            auto rendered = std::make_unique<QImage>(_document->render(page, pixels, clip));
            rendered->setDevicePixelRatio(ratio);
            ++_tilesRendered;
            image = rendered.get();
            // A tile costs at most kMaxTilePixels, far below the cache's bound, so the
            // cache always takes it (and drops older tiles to make room).
            _tiles.insert(key, rendered.release(), qint64(clip.width()) * clip.height());
        }
        painter.drawImage(QPointF(0, y / ratio), *image);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(st::kPdfMatchColor);
    for (const QRectF &rect : matchRects(page))
        painter.drawRect(rect);
}

} // namespace stockdetail
