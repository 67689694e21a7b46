#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/CellPool.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace ui {

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;
class TapGesture;

// Items in sections, placed by a flow layout, drawn from a data source. Only the items
// in view have cells; a cell that scrolls out goes to a pool by its reuse identifier.
//
// reloadData() is coalesced: the next layout pass (or the first read of the items or
// the geometry) asks the data source and the delegate again, once. Paging (ScrollView)
// settles on multiples of the view's size: with one full-size item per page it pages
// item by item.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };
    using CellFactory = std::function<CollectionViewCell *(const QString &identifier)>;
    // Runs for every cell on screen after the cells are placed (each layout pass and each
    // scroll step), with the item's frame in content coordinates: the place for effects
    // that depend on where an item stands in the view.
    using ItemLayoutHook = std::function<void(CollectionViewCell *, const IndexPath &, const QRectF &)>;

    explicit CollectionView(const CollectionViewFlowLayout &layout = {}, QWidget *parent = nullptr);
    ~CollectionView() override;

    [[nodiscard]] const CollectionViewFlowLayout &layout() const { return _layout; }
    // The layout's settings; the items are laid out again at the next pass.
    void setLayout(const CollectionViewFlowLayout &layout);

    [[nodiscard]] CollectionViewDataSource *dataSource() const { return _dataSource; }
    void setDataSource(CollectionViewDataSource *dataSource);
    [[nodiscard]] CollectionViewDelegate *delegate() const { return _delegate; }
    void setDelegate(CollectionViewDelegate *delegate);
    void setItemLayoutHook(ItemLayoutHook hook);

    void reloadData();

    // A pooled cell for `identifier` (prepared for reuse), a new one from the factory
    // registered for it, or null.
    [[nodiscard]] CollectionViewCell *dequeueReusableCell(const QString &identifier);
    void registerCellFactory(const QString &identifier, CellFactory factory);

    [[nodiscard]] int numberOfSections() const;
    [[nodiscard]] int numberOfItemsInSection(int section) const;

    // Geometry, in content coordinates.
    [[nodiscard]] QRectF frameForItemAtIndexPath(const IndexPath &indexPath) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &contentPoint) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;

    // What is on screen now, in order.
    [[nodiscard]] QList<IndexPath> indexPathsForVisibleItems() const;
    [[nodiscard]] QList<CollectionViewCell *> visibleCells() const;
    [[nodiscard]] CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath) const;

    // Moves the content so that the item stands at `position` along the scroll direction
    // (None: only as far as needed to show it), within the content's bounds.
    void scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);

    // What a tap on a visible item does; false when the item is not on screen.
    bool tapItem(const IndexPath &indexPath);

protected:
    void contentOffsetDidChange() override;
    void layoutSubviews() override;
    void settlePendingChanges() const override;

private:
    [[nodiscard]] bool hasPendingChanges() const;
    void applyPendingChanges();
    void layoutVisible();
    void endDisplaying(const IndexPath &indexPath);
    void handleTap(const IndexPath &indexPath);

    CollectionViewFlowLayout _layout;
    CollectionViewDataSource *_dataSource = nullptr;
    CollectionViewDelegate *_delegate = nullptr;
    ItemLayoutHook _itemLayoutHook;
    QHash<IndexPath, CollectionViewCell *> _visibleCells;
    CellPool<CollectionViewCell> _pool;
    bool _loaded = false;
    bool _applying = false;
    bool _layingOutCells = false;
    QSizeF _loadedSize{-1, -1};
    TapGesture *_itemTap = nullptr;
    QPointer<CollectionViewCell> _touchedCell; // the cell the item tap's touch landed on
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace ui
