#pragma once

#include <QMarginsF>
#include <QSizeF>

#include <optional>

namespace ui {

class CollectionView;
class CollectionViewCell;
struct IndexPath;

// Where a collection view gets its items. The view does not own its data source; clear
// it (setDataSource(nullptr)) before the data source goes away.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSectionsInCollectionView(CollectionView *) { return 1; }
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    // A cell from dequeueReusableCell() or a new one; the view takes ownership.
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView,
                                                       const IndexPath &indexPath) = 0;
};

// Sizes and item events of a collection view; every method has a default. The view
// does not own its delegate; clear it before the delegate goes away. Scrolling is
// reported by the view's ScrollView signals.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    // Nothing: the layout's itemSize / sectionInset / spacings.
    virtual std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView *, const IndexPath &) { return {}; }
    virtual std::optional<QMarginsF> insetForSectionAtIndex(CollectionView *, int) { return {}; }
    virtual std::optional<qreal> minimumLineSpacingForSectionAtIndex(CollectionView *, int) { return {}; }
    virtual std::optional<qreal> minimumInteritemSpacingForSectionAtIndex(CollectionView *, int) { return {}; }

    // An item comes on screen (its cell is configured and placed) / leaves it (its cell
    // goes back to the pool, also on a reload).
    virtual void willDisplayCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
    virtual void didEndDisplayingCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
    // A tap on an item.
    virtual void didSelectItemAtIndexPath(CollectionView *, const IndexPath &) {}
};

} // namespace ui
