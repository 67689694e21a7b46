#pragma once

#include "Classes/StockDetail/PdfCheck.h"
#include "Classes/StockDetail/PdfTileWorker.h"
#include "Platform/UI/ScrollView.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>
#include <utility>

namespace qmtest {
struct PdfPagesViewAccess;
}

namespace stockdetail {

// A PDF document shown page under page, each page scaled to the view's width, with
// the matches of one keyword marked.
//
// The view shows only what the check program has read (PdfCheckRun): the document once the
// program has read it and its page sizes within the check's bounds, and a page once the PDF
// library has drawn it there, in a process of its own, before this one does. A long document is
// shown while its check goes on: its pages are laid out from the check's page sizes, and a page
// not yet checked stays a grey placeholder, never drawn here, until the check reaches it. The
// document is read again and drawn by a worker thread with a document of its own
// (PdfTileWorker), so the main thread never waits on the PDF library. A page is drawn
// in tiles of at most kMaxTilePixels, and only the tiles in view: a tile not drawn yet shows as a
// grey placeholder until the worker's tile arrives, and a tile that has left the view before the
// worker took it up is never drawn. Drawn tiles are kept up to kMaxCachedPixels, the least
// recently drawn dropped first. So a page of 1 x 14,400 points costs what the part of it on screen
// costs.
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

    // Shows the document in `data` as `check` found it, with the matches it found marked:
    // its pages at once (placeholders), then loaded() once the worker has read it. False (and
    // nothing shown) when the check refused it, refusal() telling why.
    bool setDocument(const QByteArray &data, const PdfCheck &check);
    // The same in steps, while the check goes on: the document once the check has read it and
    // its pages' sizes (`check.pageSizes`, within the bounds), then the pages checked so far
    // with their matches (`check.matches`, for the first `pages` pages), then the check's end.
    // A refusal at the end leaves nothing shown, refusal() telling why; false then.
    void beginDocument(const QByteArray &data, const QList<QSizeF> &pageSizes);
    void setPagesChecked(int pages, const PdfCheck &check);
    bool finishDocument(const PdfCheck &check);
    [[nodiscard]] Refusal refusal() const { return _refusal; }
    [[nodiscard]] int pageCount() const { return int(_pageSizes.size()); }
    // The pages the check has drawn, first page first: only these are drawn here.
    [[nodiscard]] int pagesChecked() const { return _pagesChecked; }
    // The check has ended and passed every page.
    [[nodiscard]] bool isChecked() const { return _checked; }
    // The worker has read the document and draws its tiles.
    [[nodiscard]] bool isLoaded() const { return _loaded; }

    // How many matches of its keyword the check found (all of them, also past the
    // rectangles it keeps), once it has ended.
    [[nodiscard]] int matchCount() const { return _matchCount; }
    // The marked rectangles of page `page`, in the page view's coordinates.
    [[nodiscard]] QList<QRectF> matchRects(int page) const;
    // The views of the pages, top first.
    [[nodiscard]] QList<ui::View *> pageViews() const;

signals:
    // The worker has read the document and every page in view is checked, so what is in view is
    // being drawn: shown (true); or what the worker read is not the document the check read
    // (false: refusal() is Unreadable and nothing is shown any more). Once for each document
    // set, and only for the document shown now.
    void loaded(bool shown);

protected:
    void layoutSubviews() override;
    void contentOffsetDidChange() override;
    void showEvent(QShowEvent *event) override;

private:
    // The tests, the scrolling benchmark and the fuzzer count the tiles drawn, kept and waiting
    // through it (tests/support/PdfViewAccess.h).
    friend struct ::qmtest::PdfPagesViewAccess;

    struct TileKey {
        int page = 0;
        int tile = 0;
        friend bool operator==(const TileKey &, const TileKey &) = default;
        friend size_t qHash(const TileKey &key, size_t seed = 0) { return qHashMulti(seed, key.page, key.tile); }
    };
    // How page `page` is cut into tiles at its current size.
    struct PageTiles {
        QSize pixels;
        qreal ratio = 1;
        int rows = 0; // pixel rows a tile
    };

    void buildPages();
    void paintPage(QPainter &painter, int page);
    [[nodiscard]] qreal pageScale(int page) const;
    [[nodiscard]] PageTiles pageTiles(int page) const;
    // The tiles of page `page` that cover the part of it in view, first and last.
    [[nodiscard]] std::optional<std::pair<int, int>> tilesInView(int page, const PageTiles &tiles) const;
    // Asks the worker, on the next pass of the event loop, for the tiles in view not drawn yet
    // (when the view moves, is laid out or shown, and when a tile arrives).
    void askForTilesSoon();
    void askForTiles();
    void documentRead(bool ok);
    // Emits loaded(true) once the document is read and the pages in view are checked.
    void announceWhenReady();
    [[nodiscard]] bool pagesInViewChecked() const;
    void clearDocument();
    void tileDrawn(const PdfTile &tile, const QImage &image);

    std::unique_ptr<PdfTileWorker> _worker; // while a document is shown
    bool _loaded = false;
    bool _announced = false;
    bool _checked = false;
    int _pagesChecked = 0;
    bool _askPosted = false;
    // Tiles of an earlier layout or document that arrive late are dropped.
    int _generation = 0;
    Refusal _refusal = Refusal::None;
    QList<QSizeF> _pageSizes; // points, from the check
    QList<QPointer<ui::View>> _pages;
    QCache<TileKey, QImage> _tiles;
    int _tilesRendered = 0; // since the document was set
    QList<QList<QRectF>> _matches; // in page points, page by page
    int _matchCount = 0;
    qreal _layoutWidth = -1;
};

} // namespace stockdetail
