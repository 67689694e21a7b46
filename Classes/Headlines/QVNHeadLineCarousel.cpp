/*
 * Lays out a paged horizontal scroll view as a row of day pages, one view width per day.
 * reloadData and layoutSubviews size the content to the day count. Every scroll and layout runs
 * layoutPages, which works out the days on screen and returns pages that left to a reuse pool
 * through didEndDisplaying. It hands out pages for newly visible days through cellForItem and
 * willDisplay, then sets each tracked page's depth transform from its distance to the offset.
 */
#include "Classes/Headlines/QVNHeadLineCarousel.h"

#include "Classes/Headlines/QVNHeadLineCollectionCell.h"

#include <cmath>

QVNHeadLineCarousel::QVNHeadLineCarousel(QWidget *parent)
    : ui::ScrollView(parent)
{
    setPagingEnabled(true);
    setAlwaysBounceHorizontal(true);
    _disposables.add(didScroll().subscribe([this](const QPointF &) { layoutPages(false); }));
}

QRectF QVNHeadLineCarousel::itemFrame(int section) const
{
    const qreal w = width();
    // With width 375 and height 600, section 2's frame is at x 760, 355 wide and 580 high.
    return {section * w + 10, 0, w - 20, qreal(height()) - 20};
}

void QVNHeadLineCarousel::layoutSubviews()
{
    ui::ScrollView::layoutSubviews();
    setContentSize(QSizeF(_sections * width(), height()));
    layoutPages(false);
}

void QVNHeadLineCarousel::reloadData()
{
    // A missing hook and a negative count both leave zero sections.
    _sections = _hooks.numberOfSections ? qMax(0, _hooks.numberOfSections()) : 0;
    setContentSize(QSizeF(_sections * width(), height()));
    layoutPages(true);
}

QVNHeadLineCollectionCell *QVNHeadLineCarousel::dequeuePage()
{
    // Pool entries whose page has been deleted are dropped; a new page is made only when no live
    // one is left.
    while (!_pool.isEmpty()) {
        QPointer<QVNHeadLineCollectionCell> page = _pool.takeLast();
        if (page) {
            page->prepareForReuse();
            return page;
        }
    }
    return new QVNHeadLineCollectionCell(this);
}

void QVNHeadLineCarousel::layoutPages(bool rebind)
{
    const qreal w = width();
    // Until the view has a width, no page can be placed or sized.
    if (w <= 0)
        return;
    const qreal x = contentOffset().x();
    QList<int> wanted;
    if (_sections > 0) {
        // These are the first and last days touching the viewport, clamped to the loaded days; for
        // example, width 375 at offset 500 gives days 1 and 2.
        const int first = qBound(0, int(std::floor(x / w)), _sections - 1);
        const int last = qBound(0, int(std::ceil((x + w) / w)) - 1, _sections - 1);
        for (int s = first; s <= last; ++s) {
            if (itemFrame(s).intersects(QRectF(x, 0, w, height())))
                wanted.append(s);
        }
    }
    // Pages that left the screen (or the loaded days) wait for reuse.
    for (auto it = _visible.begin(); it != _visible.end();) {
        // With rebind, every page is returned, so reloadData hands out all visible days again even
        // when they did not change.
        if (!wanted.contains(it.key()) || rebind) {
            QPointer<QVNHeadLineCollectionCell> page = it.value();
            it = _visible.erase(it);
            if (!page)
                continue;
            if (_hooks.didEndDisplaying)
                _hooks.didEndDisplaying(page);
            page->setHidden(true);
            // A page goes back hidden and with its transform cleared, so a reused page starts
            // flat.
            page->setTransform(QTransform());
            _pool.append(page);
        } else {
            ++it;
        }
    }
    QList<ui::IndexPath> visible;
    for (int s : std::as_const(wanted)) {
        visible.append(ui::IndexPath::forRow(0, s));
        if (_visible.contains(s))
            continue;
        QVNHeadLineCollectionCell *page = dequeuePage();
        page->setFrame(itemFrame(s));
        page->setHidden(false);
        page->layoutIfNeeded();
        // The page is recorded before the hooks run, so a hook that calls pageForSection finds it.
        _visible.insert(s, page);
        if (_hooks.cellForItem)
            _hooks.cellForItem(page, s);
        if (_hooks.willDisplay)
            _hooks.willDisplay(page, s);
    }
    // The depth: only the pages seen at this pass move back.
    _depth.update(visible);
    for (auto it = _visible.cbegin(); it != _visible.cend(); ++it) {
        if (it.value() && _depth.isTracked(it.key()))
            it.value()->setTransform(QVNHeadLineDepth::transform(QVNHeadLineDepth::distance(x, it.key(), w)));
    }
}

void QVNHeadLineCarousel::scrollToSection(int section, Position position, bool animated)
{
    // Days outside the loaded range are ignored.
    if (section < 0 || section >= _sections)
        return;
    const qreal w = width();
    // One page per view width: centring a page and aligning it to the right edge both
    // bring its section's page to rest.
    qreal x = position == Position::Centred ? itemFrame(section).center().x() - w / 2
                                            : itemFrame(section).right() + 10 - w;
    // The offset is clamped to the scrollable range; with width 375, day 2 gives 750 for both
    // positions before clamping.
    x = qBound(minimumContentOffset().x(), x, maximumContentOffset().x());
    setContentOffset(QPointF(x, 0), animated);
}
