/*
 * Tracks the followed-theme sort bar. tap moves the selection, sets the column and steps the
 * direction through LoadedOrder, Descending and Ascending. It also writes the matching arrow into
 * _images, which the view reads back through imageOf.
 */
#include "Classes/Themes/ThemeSortState.h"

namespace themes {

namespace {
const QString kSort = QStringLiteral("sort.png");
const QString kSortUp = QStringLiteral("sort_up.png");
const QString kSortDown = QStringLiteral("sort_down.png");
} // namespace

// Item 0 gets the edit icon, the two sortable items get the neutral arrow, and item 3 gets no
// image.
ThemeSortState::ThemeSortState()
    : _images{QStringLiteral("porti_edit.png"), kSort, kSort, QString()}
{
}

ThemeSortState::TapResult ThemeSortState::tap(int item)
{
    if (item < 0 || item >= kItemCount)
        return TapResult::Nothing;
    // Leaving an active sortable column resets it first, so the new column starts from LoadedOrder
    // and the step below turns it to Descending. The edit item also resets it; the lead item keeps
    // the active sort.
    if (_selected != item && selectedSorts() && item != kLeadItem) {
        _images.at(size_t(_selected)) = kSort;
        _sortType = LoadedOrder;
    }
    switch (item) {
    case kEditItem:
        return TapResult::OpenEdit;
    case kInfluenceItem:
        _mainSortType = Influence;
        break;
    case kChangeItem:
        _mainSortType = Change;
        break;
    default:
        return TapResult::Nothing;
    }
    QString image;
    if (_sortType == Descending) {
        _sortType = Ascending;
        image = kSortUp;
    } else if (_sortType == LoadedOrder) {
        _sortType = Descending;
        image = kSortDown;
    } else {
        _sortType = LoadedOrder;
        image = kSort;
    }
    _images.at(size_t(item)) = image;
    _selected = item;
    return TapResult::Sort;
}

void ThemeSortState::reset()
{
    if (!selectedSorts())
        return;
    _images.at(size_t(_selected)) = kSort;
    _sortType = LoadedOrder;
}

void ThemeSortState::setImage(int item, const QString &image)
{
    if (item >= 0 && item < kItemCount)
        _images.at(size_t(item)) = image;
}

QString ThemeSortState::imageOf(int item) const
{
    return item >= 0 && item < kItemCount ? _images.at(size_t(item)) : QString();
}

} // namespace themes
