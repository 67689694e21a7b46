#include "Platform/UI/CollectionView.h"

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/TapGesture.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>

namespace ui {

CollectionView::CollectionView(const CollectionViewFlowLayout &layout, QWidget *parent)
    : ScrollView(parent)
    , _layout(layout)
{
    // An item is selected only by a touch that lands on its cell (or a view inside it).
    _itemTap = new TapGesture(this);
    _itemTap->setShouldReceiveTouch([this](const QPointF &point) {
        _touchedCell = cellTouchedAt<CollectionViewCell>(this, point);
        return _touchedCell != nullptr;
    });
    _disposables += _itemTap->actions().subscribe([this](GestureRecognizer *) {
        const QPointer<CollectionViewCell> cell = std::exchange(_touchedCell, nullptr);
        if (!cell)
            return;
        if (auto indexPath = indexPathForCell(cell))
            handleTap(*indexPath);
    });
}

CollectionView::~CollectionView() = default;

void CollectionView::setLayout(const CollectionViewFlowLayout &layout)
{
    _layout = layout;
    reloadData();
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    _dataSource = dataSource;
    reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    _delegate = delegate;
    reloadData();
}

void CollectionView::setItemLayoutHook(ItemLayoutHook hook)
{
    _itemLayoutHook = std::move(hook);
    layoutVisible();
}

void CollectionView::reloadData()
{
    _loaded = false;
    setNeedsLayout();
}

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier)
{
    return _pool.dequeue(identifier);
}

void CollectionView::registerCellFactory(const QString &identifier, CellFactory factory)
{
    _pool.registerFactory(identifier, std::move(factory));
}

int CollectionView::numberOfSections() const
{
    settlePendingChanges();
    return _layout.sectionCount();
}

int CollectionView::numberOfItemsInSection(int section) const
{
    settlePendingChanges();
    return _layout.itemCount(section);
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath &indexPath) const
{
    settlePendingChanges();
    return _layout.frame(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &contentPoint) const
{
    settlePendingChanges();
    return _layout.itemAt(contentPoint);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    settlePendingChanges();
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    settlePendingChanges();
    QList<IndexPath> paths = _visibleCells.keys();
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    QList<CollectionViewCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleItems())
        cells.append(_visibleCells.value(path));
    return cells;
}

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) const
{
    settlePendingChanges();
    return _visibleCells.value(indexPath);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    settlePendingChanges();
    if (!_layout.isValid(indexPath))
        return;
    const QRectF item = _layout.frame(indexPath);
    const QSizeF view = bounds().size();
    const QMarginsF inset = contentInset();
    QPointF offset = contentOffset();
    const bool horizontal = _layout.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Horizontal;
    if (position == ScrollPosition::None) {
        const QRectF shown(offset.x() + inset.left(), offset.y() + inset.top(),
                           view.width() - inset.left() - inset.right(), view.height() - inset.top() - inset.bottom());
        if (shown.contains(item))
            return;
        if (horizontal)
            position = item.left() < shown.left() ? ScrollPosition::Left : ScrollPosition::Right;
        else
            position = item.top() < shown.top() ? ScrollPosition::Top : ScrollPosition::Bottom;
    }
    switch (position) {
    case ScrollPosition::Top:
        offset.setY(item.top() - inset.top());
        break;
    case ScrollPosition::CenteredVertically:
        offset.setY(item.center().y() - view.height() / 2);
        break;
    case ScrollPosition::Bottom:
        offset.setY(item.bottom() - view.height() + inset.bottom());
        break;
    case ScrollPosition::Left:
        offset.setX(item.left() - inset.left());
        break;
    case ScrollPosition::CenteredHorizontally:
        offset.setX(item.center().x() - view.width() / 2);
        break;
    case ScrollPosition::Right:
        offset.setX(item.right() - view.width() + inset.right());
        break;
    case ScrollPosition::None:
        break;
    }
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    offset = QPointF(qBound(low.x(), offset.x(), std::max(low.x(), high.x())),
                     qBound(low.y(), offset.y(), std::max(low.y(), high.y())));
    setContentOffset(offset, animated);
}

bool CollectionView::tapItem(const IndexPath &indexPath)
{
    if (!cellForItemAtIndexPath(indexPath))
        return false;
    handleTap(indexPath);
    return true;
}

void CollectionView::contentOffsetDidChange()
{
    if (_applying)
        return; // the pass that moved the content places the cells when it is done
    layoutSubviews();
}

void CollectionView::layoutSubviews()
{
    if (hasPendingChanges())
        applyPendingChanges();
    else
        layoutVisible();
}

void CollectionView::settlePendingChanges() const
{
    // Reading the view brings in what a reload has put off, so callers never see items
    // or geometry from before their own reload.
    if (!_applying && hasPendingChanges())
        const_cast<CollectionView *>(this)->applyPendingChanges();
}

bool CollectionView::hasPendingChanges() const
{
    return !_loaded || bounds().size() != _loadedSize;
}

void CollectionView::applyPendingChanges()
{
    if (_applying)
        return;
    _applying = true;
    QPointer<CollectionView> self(this);
    for (const IndexPath &path : _visibleCells.keys()) {
        endDisplaying(path);
        if (!self)
            return;
    }

    QList<CollectionViewFlowLayout::Section> sections;
    const int sectionCount = _dataSource ? std::max(0, _dataSource->numberOfSectionsInCollectionView(this)) : 0;
    for (int s = 0; s < sectionCount && self; ++s) {
        CollectionViewFlowLayout::Section section;
        const int count = std::max(0, _dataSource->numberOfItemsInSection(this, s));
        section.inset = _layout.sectionInset;
        section.lineSpacing = _layout.minimumLineSpacing;
        section.itemSpacing = _layout.minimumInteritemSpacing;
        if (_delegate) {
            section.inset = _delegate->insetForSectionAtIndex(this, s).value_or(section.inset);
            section.lineSpacing = _delegate->minimumLineSpacingForSectionAtIndex(this, s).value_or(section.lineSpacing);
            section.itemSpacing =
                _delegate->minimumInteritemSpacingForSectionAtIndex(this, s).value_or(section.itemSpacing);
        }
        section.itemSizes.reserve(count);
        for (int i = 0; i < count; ++i) {
            const auto size = _delegate ? _delegate->sizeForItemAtIndexPath(this, {s, i}) : std::nullopt;
            section.itemSizes.append(size.value_or(_layout.itemSize));
        }
        sections.append(section);
    }
    if (!self)
        return;
    _layout.prepare(sections, bounds().size());
    _loaded = true;
    _loadedSize = bounds().size();
    setContentSize(_layout.contentSize());
    if (!isDragging() && !isDecelerating()) {
        // Content that shrank under the offset brings the offset back within it.
        const QPointF low = minimumContentOffset();
        const QPointF high = maximumContentOffset();
        const QPointF offset = contentOffset();
        const QPointF bounded(qBound(low.x(), offset.x(), std::max(low.x(), high.x())),
                              qBound(low.y(), offset.y(), std::max(low.y(), high.y())));
        if (bounded != offset)
            setContentOffset(bounded);
    }
    _applying = false;
    layoutVisible();
}

void CollectionView::layoutVisible()
{
    if (!_loaded || _layingOutCells || _applying)
        return;
    _layingOutCells = true;
    QPointer<CollectionView> self(this);
    const QRectF visible(presentationContentOffset(), bounds().size());
    const QList<IndexPath> wanted = _layout.itemsIn(visible);
    const QSet<IndexPath> wantedSet(wanted.cbegin(), wanted.cend());
    for (const IndexPath &path : _visibleCells.keys()) {
        if (!wantedSet.contains(path)) {
            endDisplaying(path);
            if (!self)
                return;
        }
    }
    for (const IndexPath &path : wanted) {
        const QRectF frame = _layout.frame(path);
        CollectionViewCell *cell = _visibleCells.value(path);
        if (!cell) {
            cell = _dataSource ? _dataSource->cellForItemAtIndexPath(this, path) : nullptr;
            if (!self)
                return;
            if (!cell)
                cell = new CollectionViewCell(); // an empty item rather than a hole
            _pool.remove(cell);
            if (cell->parentWidget() != this)
                addSubview(cell);
            cell->setFrame(frame);
            cell->show();
            _visibleCells.insert(path, cell);
            if (_delegate)
                _delegate->willDisplayCell(this, cell, path);
            if (!self)
                return;
        } else {
            cell->setFrame(frame);
        }
    }
    if (_itemLayoutHook) {
        for (const IndexPath &path : wanted) {
            if (CollectionViewCell *cell = _visibleCells.value(path))
                _itemLayoutHook(cell, path, _layout.frame(path));
            if (!self)
                return;
        }
    }
    _layingOutCells = false;
}

void CollectionView::endDisplaying(const IndexPath &indexPath)
{
    CollectionViewCell *cell = _visibleCells.take(indexPath);
    if (!cell)
        return;
    _pool.enqueue(cell);
    if (_delegate)
        _delegate->didEndDisplayingCell(this, cell, indexPath);
}

void CollectionView::handleTap(const IndexPath &indexPath)
{
    if (!_layout.isValid(indexPath))
        return;
    if (_delegate)
        _delegate->didSelectItemAtIndexPath(this, indexPath);
}

} // namespace ui
