#pragma once

#include "Classes/StockDetail/PdfCheck.h"
#include "Classes/StockDetail/PdfDocumentBackend.h"
#include "Platform/UI/ScrollView.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>

#include <memory>

class QBuffer;

namespace stockdetail {

// A PDF document shown page under page, each page scaled to the view's width, with
// the matches of one keyword marked.
//
// The view shows only a document that the check program has read (PdfCheckRun): its pages
// are within the check's bounds, and the PDF library has read and drawn each of them
// there, in a process of its own, before this one does. A page is rendered in tiles of at
// most kMaxTilePixels, and only the tiles that scroll into view; rendered tiles are kept up
// to kMaxCachedPixels, the least recently drawn dropped first. So a page of 1 x 14,400
// points costs what the part of it on screen costs.
class PdfPagesView : public ui::ScrollView {
    Q_OBJECT
public:
    // One rendered tile: 2 MB at four bytes a pixel, about two phone screens at one pixel a
    // point, a quarter of one at three.
    static constexpr qint64 kMaxTilePixels = 512LL * 1024;
    // Rendered tiles kept for scrolling back: 16 MB, more than the tiles of a screen at
    // three pixels a point (1125 x 2001), so a repaint never renders what it just drew.
    static constexpr qint64 kMaxCachedPixels = 4LL * 1024 * 1024;

    using Refusal = PdfRefusal;

    explicit PdfPagesView(QWidget *parent = nullptr);
    ~PdfPagesView() override;

    // Shows the document in `data` as `check` found it, with the matches it found marked;
    // false (and nothing shown) when the check refused it, refusal() telling why, or when
    // the document read here is not the one the check read (Unreadable).
    bool setDocument(const QByteArray &data, const PdfCheck &check);
    [[nodiscard]] Refusal refusal() const { return _refusal; }
    [[nodiscard]] int pageCount() const;

    // How many matches of its keyword the check found (all of them, also past the
    // rectangles it keeps).
    [[nodiscard]] int matchCount() const { return _matchCount; }
    // The marked rectangles of page `page`, in the page view's coordinates.
    [[nodiscard]] QList<QRectF> matchRects(int page) const;
    // The views of the pages, top first.
    [[nodiscard]] QList<ui::View *> pageViews() const;

    // Tiles rendered since the document was set, and the pixels of those kept now.
    [[nodiscard]] int tilesRendered() const { return _tilesRendered; }
    [[nodiscard]] qint64 cachedPixels() const { return _tiles.totalCost(); }

protected:
    void layoutSubviews() override;

private:
    struct TileKey {
        int page = 0;
        int tile = 0;
        friend bool operator==(const TileKey &, const TileKey &) = default;
        friend size_t qHash(const TileKey &key, size_t seed = 0) { return qHashMulti(seed, key.page, key.tile); }
    };

    void buildPages();
    void paintPage(QPainter &painter, int page);
    [[nodiscard]] qreal pageScale(int page) const;

    // Made with the first document (the PDF library is loaded then); null while none was set.
    std::unique_ptr<PdfDocumentBackend> _document;
    QBuffer *_buffer = nullptr;
    QByteArray _data;
    Refusal _refusal = Refusal::None;
    QList<QPointer<ui::View>> _pages;
    QCache<TileKey, QImage> _tiles;
    int _tilesRendered = 0;
    QList<QList<QRectF>> _matches; // in page points, page by page
    int _matchCount = 0;
    qreal _layoutWidth = -1;
};

} // namespace stockdetail
