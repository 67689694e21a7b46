/*
 * Holds the header's selected item, column code and direction between taps. tap() turns each tap
 * into the image changes and the reload flag that the caller applies. createSegmentView only
 * builds the bar and keeps none of this state.
 */
#include "Classes/Market/SortHeaderState.h"

#include "Classes/Component/SegmentedBarView.h"

namespace market {

const QString SortHeaderState::kSortImage = QStringLiteral("sort.png");
const QString SortHeaderState::kSortUpImage = QStringLiteral("sort_up.png");
const QString SortHeaderState::kSortDownImage = QStringLiteral("sort_down.png");

namespace {
constexpr qreal kHeaderHeight = 30;
}

SortHeaderState::SortHeaderState(Variant variant, int selectedIndex, int mainSortType, int sortType,
                                       QList<int> columns)
    : _variant(variant)
    , _selectedIndex(selectedIndex)
    , _mainSortType(mainSortType)
    , _sortType(sortType)
    , _columns(std::move(columns))
{
}

// Example in the Ranking variant, with item 3 selected and descending: a tap on item 2 gives
// sort.png for item 3, then sort_down.png for item 2, takes column code columns[2] and asks for a
// load; a second tap on item 2 skips the clearing and flips to ascending with sort_up.png.
SortHeaderState::Tap SortHeaderState::tap(int item)
{
    Tap result;
    const bool inert = item == 0 || (_variant == Variant::Sector && item == 1);
    if (_variant == Variant::Sector && inert)
        return result;
    // Only an item that can carry an arrow is cleared, and resetting the direction to 2 makes the
    // newly tapped item start descending.
    const bool clearable = _selectedIndex != 0 && !(_variant == Variant::Sector && _selectedIndex == 1);
    if (_selectedIndex != item && clearable) {
        result.images.append({_selectedIndex, kSortImage});
        _sortType = 2;
    }
    // A Ranking tap on item 0 stops here: the old arrow is gone and the direction is reset, but
    // selectedIndex stays as it was and nothing loads.
    if (inert)
        return result;
    // An item outside `_columns` keeps the previous column code, and a -1 code is stored as given.
    _mainSortType = item >= 0 && item < _columns.size() ? _columns.at(item) : _mainSortType;
    if (_sortType == 1) {
        _sortType = 0;
        result.images.append({item, kSortUpImage});
    } else {
        _sortType = 1;
        result.images.append({item, kSortDownImage});
    }
    _selectedIndex = item;
    result.load = true;
    return result;
}

component::SegmentedBarView *SortHeaderState::createSegmentView(QWidget *parent, qreal width, const QStringList &titles,
                                                      const QStringList &images, int selectedIndex,
                                                      const QColor &background)
{
    auto *bar = new component::SegmentedBarView(QRectF(0, 0, width, kHeaderHeight), selectedIndex, titles, images, parent);
    bar->setBackgroundColor(background);
    bar->setTextColor(QColor(90, 150, 255));
    bar->setTextAlignment(0, 0);
    bar->setSelectedIndex(selectedIndex);
    return bar;
}

} // namespace market
