#pragma once

#include "Platform/UI/ScrollView.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>

class QBuffer;
class QPdfDocument;
class QPdfSearchModel;

namespace stockdetail {

// A PDF document shown page under page, each page scaled to the view's width, with
// the matches of one keyword marked.
//
// What a document may cost is bounded: it has at most kMaxPages pages, and its pages
// laid out one under the other are at most kMaxDocumentAspect times as tall as they
// are wide; setDocumentData refuses any other. A page is rendered in tiles of at most
// kMaxTilePixels, and only the tiles that scroll into view; rendered tiles are kept up
// to kMaxCachedPixels, the least recently drawn dropped first. So a page of 1 x 14,400
// points costs what the part of it on screen costs.
class PdfPagesView : public ui::ScrollView {
    Q_OBJECT
public:
    // The longest reports and annual statements have a few hundred pages.
    static constexpr int kMaxPages = 1000;
    // The sum over the pages of height / width: a thousand A4 pages are 1,414, one page
    // of 1 x 14,400 points (the largest a PDF page can be) is 14,400. Past it the
    // scrolled content would outgrow what a widget can be.
    static constexpr qreal kMaxDocumentAspect = 20000;
    // One rendered tile: 2 MB at four bytes a pixel, about two phone screens at one pixel a
    // point, a quarter of one at three.
    static constexpr qint64 kMaxTilePixels = 512LL * 1024;
    // Rendered tiles kept for scrolling back: 16 MB, more than the tiles of a screen at
    // three pixels a point (1125 x 2001), so a repaint never renders what it just drew.
    static constexpr qint64 kMaxCachedPixels = 4LL * 1024 * 1024;

    enum class Refusal { None, NotPdf, TooManyPages, TooLong };

    explicit PdfPagesView(QWidget *parent = nullptr);
    ~PdfPagesView() override;

    // Shows the document in `data`; false (and nothing shown) when it is no PDF or is
    // past the bounds above, refusal() telling which.
    bool setDocumentData(const QByteArray &data);
    [[nodiscard]] Refusal refusal() const { return _refusal; }
    [[nodiscard]] int pageCount() const;

    // Marks every match of `keyword` (case-insensitive, as the search model finds them)
    // and answers how many there are; an empty keyword marks nothing.
    int highlightKeyword(const QString &keyword);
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
    [[nodiscard]] Refusal check() const;

    QPdfDocument *_document = nullptr;
    QPdfSearchModel *_search = nullptr;
    QBuffer *_buffer = nullptr;
    QByteArray _data;
    Refusal _refusal = Refusal::None;
    QList<QPointer<ui::View>> _pages;
    QCache<TileKey, QImage> _tiles;
    int _tilesRendered = 0;
    QHash<int, QList<QRectF>> _matches; // in page points
    int _matchCount = 0;
    qreal _layoutWidth = -1;
};

} // namespace stockdetail
