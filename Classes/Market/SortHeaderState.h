#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>

namespace component { class SegmentedBarView; }
class QWidget;

namespace market {

// The sort header of the market lists: which item is selected, which column
// (curMainSortType) and direction (curSortType: 1 descending, 0 ascending, 2 none) the
// list is asked in, and what a tap on an item changes.
//
// Ranking variant: a tap on another item clears the arrow of the selected one (unless
// that is item 0) and the direction; item 0 ("名称") then stops, sending nothing. Sector
// variant: items 0 and 1 do nothing at all, and item 1 is never cleared either.
// A tap on a column flips descending and ascending; on another column starts descending.
class SortHeaderState {
public:
    enum class Variant { Ranking, Sector };
    static const QString kSortImage;     // "sort.png"
    static const QString kSortUpImage;   // "sort_up.png"
    static const QString kSortDownImage; // "sort_down.png"

    // `columns` gives each item's column code (-1 for an item without one).
    SortHeaderState(Variant variant, int selectedIndex, int mainSortType, int sortType, QList<int> columns);

    struct Tap {
        bool load = false;                            // the list is asked for again
        QList<std::pair<int, QString>> images;        // item, new image, in order
    };
    Tap tap(int item);

    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    [[nodiscard]] int curMainSortType() const { return _mainSortType; }
    [[nodiscard]] int curSortType() const { return _sortType; }

    // The header bar: full width, 30 high at the top of `parent`; accent-blue titles,
    // the first left-aligned.
    [[nodiscard]] static component::SegmentedBarView *createSegmentView(QWidget *parent, qreal width, const QStringList &titles,
                                                           const QStringList &images, int selectedIndex,
                                                           const QColor &background);

private:
    Variant _variant;
    int _selectedIndex;
    int _mainSortType;
    int _sortType;
    QList<int> _columns;
};

} // namespace market
