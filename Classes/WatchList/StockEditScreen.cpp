/*
 * Fills the watch-list edit page from a snapshot of the store's list with every pick cleared.
 * Picked codes are kept in a set keyed by code, and deletion and moving go through
 * EditListScreen's helpers. Each row's closures carry its code, not its index, so a row that has
 * moved still acts on the right stock.
 */
#include "Classes/WatchList/StockEditScreen.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/WatchList/StockEditCell.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/UI/TableView.h"

namespace watchlist {

namespace {

const QString kEditCellId = QStringLiteral("cell");

} // namespace

StockEditScreen::StockEditScreen(QObject *parent)
    : EditListScreen(QStringLiteral("自选股"), {std::nullopt, true}, parent)
{
}

StockEditScreen::~StockEditScreen() = default;

void StockEditScreen::takeSnapshot()
{
    // Clearing the set first makes pickedCount(), and so the footer, start from zero for each
    // snapshot.
    _selectedSet.clear();
    _rows = WatchListStore::shared().dataSource();
    for (core::models::WatchedStockRecord &entry : _rows)
        entry.selected = false;
}

void StockEditScreen::deleteSelected()
{
    QList<PickedRow<QString>> picked; // in row order
    // Walking _rows rather than the set keeps the picks in shown order and leaves out codes no
    // longer listed.
    for (const core::models::WatchedStockRecord &entry : std::as_const(_rows)) {
        if (!_selectedSet.contains(entry.eCode))
            continue;
        const QString code = entry.eCode;
        // The code is captured by value, so the closure stays valid after the entry is removed
        // from _rows.
        picked.append({code, code, [code] { return core::storage::DatabaseStore::shareManager().deletePortfolioStock(code); }});
    }
    deletePicked<QString>(
        picked, [](const QStringList &codes) { return WatchListStore::shared().delPortfolioStockWithCode(codes); },
        [this](const QSet<QString> &codes) { removeRows(codes); });
}

void StockEditScreen::removeRows(const QSet<QString> &codes)
{
    _rows.removeIf([&](const core::models::WatchedStockRecord &entry) { return codes.contains(entry.eCode); });
    // Removed codes leave the set too, so the footer stops counting them.
    _selectedSet.subtract(codes);
    rowsRemoved();
}

void StockEditScreen::pick(const QString &code, bool selected)
{
    if (selected)
        _selectedSet.insert(code);
    else
        _selectedSet.remove(code);
    updateFootView();
}

void StockEditScreen::setTop(const QString &code)
{
    const auto it = std::find_if(_rows.begin(), _rows.end(),
                                 [&](const core::models::WatchedStockRecord &entry) { return entry.eCode == code; });
    if (it == _rows.end())
        return;
    // The row's current index goes to the store with the code, and its result decides the move in
    // moveToTop.
    const int row = int(it - _rows.begin());
    moveToTop(_rows, row, WatchListStore::shared().settopStockWithCode(code, row));
}

int StockEditScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *StockEditScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<StockEditCell>(kEditCellId);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    core::models::WatchedStockRecord &entry = _rows[indexPath.row];
    // A reused cell may show another entry's pick, so the state is read from the set each time the
    // row is shown.
    entry.selected = _selectedSet.contains(entry.eCode);
    cell->configureCell(entry);
    const QString code = entry.eCode;
    bindRow(
        cell, [this, code](bool picked) { pick(code, picked); }, [this, code] { setTop(code); });
    return cell;
}

} // namespace watchlist
