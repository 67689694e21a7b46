/*
 * Sets up the carousel's horizontal flow layout and hooks a per-cell step that scales each tracked
 * day page by its distance from the current offset, with CarouselDepth carrying the main and
 * moving-in pages between cells.
 */
#include "Classes/Headlines/CarouselLayout.h"

#include "Platform/UI/CollectionViewCell.h"

#include <memory>

namespace headlines {

ui::CollectionViewFlowLayout CarouselLayout::prepareLayout(const QSizeF &viewSize)
{
    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // Item plus insets equals the view width: a 375-point view gives 355 + 10 + 10.
    layout.itemSize = QSizeF(viewSize.width() - 20, viewSize.height() - 20);
    layout.sectionInset = QMarginsF(10, 0, 10, 0);
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    return layout;
}

void CarouselLayout::install(ui::CollectionView *collectionView)
{
    // The hook's lambda holds the shared layout, so its bookkeeping lives as long as the hook.
    auto layout = std::make_shared<CarouselLayout>();
    collectionView->setItemLayoutHook(
        [layout, collectionView](ui::CollectionViewCell *cell, const ui::IndexPath &indexPath, const QRectF &) {
            layout->layoutItem(collectionView, cell, indexPath);
        });
}

void CarouselLayout::layoutItem(ui::CollectionView *collectionView, ui::CollectionViewCell *cell,
                                       const ui::IndexPath &indexPath)
{
    // Updated for every cell from the currently visible paths.
    _depth.update(collectionView->indexPathsForVisibleItems());
    // An untracked cell keeps whatever transform it already had.
    if (!_depth.isTracked(indexPath.section))
        return;
    // With offset 375 and width 375, section 1 gets d = 0 (scale 1) and section 2 gets d = -375
    // (scale about 0.87).
    const qreal d = CarouselDepth::distance(collectionView->contentOffset().x(), indexPath.section,
                                               collectionView->width());
    cell->setTransform(CarouselDepth::transform(d));
}

} // namespace headlines
