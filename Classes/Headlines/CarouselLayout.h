#pragma once

#include "Classes/Headlines/CarouselDepth.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

namespace headlines {

// The headlines carousel's layout: one day per section side by side, scrolling
// horizontally, each page the view's size less 20 points with 10 points of inset on
// either side, so that every section is exactly one view wide and paging stops on
// whole days. The pages seen at each pass recede with their distance from the centre.
class CarouselLayout {
public:
    // The flow layout for a carousel of `viewSize`.
    [[nodiscard]] static ui::CollectionViewFlowLayout prepareLayout(const QSizeF &viewSize);
    // Installs the depth on the carousel's item layout hook; the layout's bookkeeping
    // lives as long as the carousel.
    static void install(ui::CollectionView *collectionView);

    // One cell at one pass: the depth of its page when it is one of the tracked pages.
    void layoutItem(ui::CollectionView *collectionView, ui::CollectionViewCell *cell, const ui::IndexPath &indexPath);
    [[nodiscard]] const CarouselDepth &depth() const { return _depth; }

private:
    CarouselDepth _depth;
};

} // namespace headlines
