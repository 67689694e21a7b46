/*
 * Backs the theme edit list with a private copy of the followed-theme store's list, each row
 * tagged with an id. Selection is kept as a set of ids, not indices, so it survives set-top moves
 * and deletions. Row buttons reach select and setTop through closures bound per cell.
 * deleteSelected hands the picked rows to the inherited deletePicked, which calls back into
 * removeRows with the ids that went.
 */
#include "Classes/Themes/ThemeEditScreen.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/ThemeEditCell.h"
#include "Platform/UI/TableView.h"

namespace themes {

namespace {

// The delete bar's background until the first pick.
const QColor kFootFirst(30, 31, 43);
const QString kThemeEditCellId = QStringLiteral("cell");

} // namespace

ThemeEditScreen::ThemeEditScreen(QObject *parent)
    : watchlist::EditListScreen(QStringLiteral("自选题材"), {kFootFirst, false}, parent)
{
}

ThemeEditScreen::~ThemeEditScreen() = default;

void ThemeEditScreen::takeSnapshot()
{
    _selectedSet.clear();
    // Ids count from 0 in the store's order and stay with their entry for the life of the
    // snapshot.
    int id = 0;
    for (core::models::FollowedThemeRecord entry : FollowedThemeStore::shared().dataSource()) {
        // Rows start unselected; cellForRowAtIndexPath sets this flag again from the id set on
        // every draw.
        entry.selected = false;
        _rows.append({id++, entry});
    }
}

QList<core::models::FollowedThemeRecord> ThemeEditScreen::rows() const
{
    QList<core::models::FollowedThemeRecord> out;
    out.reserve(_rows.size());
    for (const Row &row : _rows)
        out.append(row.entry);
    return out;
}

int ThemeEditScreen::rowOf(int id) const
{
    for (int i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i).id == id)
            return i;
    }
    return -1;
}

void ThemeEditScreen::select(int id, bool selected)
{
    if (selected)
        _selectedSet.insert(id);
    else
        _selectedSet.remove(id);
    // The count sent is the set's size, so a repeated tap with the same state sends the same
    // number again.
    _selectSubject.sendNext(_selectedSet.size());
    updateFootView();
}

void ThemeEditScreen::setTop(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    // An entry without a theme sends an empty code to the store.
    const QString eCode = _rows.at(row).entry.theme ? _rows.at(row).entry.theme->eCode : QString();
    // row is the position before the move; moveToTop gets it together with the store's reply.
    moveToTop(_rows, row, FollowedThemeStore::shared().settopThemeWithCode(eCode, row));
}

void ThemeEditScreen::deleteSelected()
{
    QList<PickedRow<int>> picked; // in row order
    for (const Row &row : std::as_const(_rows)) {
        // A selected entry without a theme is never deleted and stays selected.
        if (!_selectedSet.contains(row.id) || !row.entry.theme)
            continue;
        const QString iCode = row.entry.theme->iCode;
        picked.append({row.id, row.entry.theme->eCode,
                       [iCode] { return core::storage::DatabaseStore::shareManager().deletePortfolioTheme(iCode); }});
    }
    const auto request = [](const QStringList &codes) {
        return FollowedThemeStore::shared().deletePortfolioTopicWithCode(codes);
    };
    // deletePicked gets each row's local-table delete by iCode and the batched request by eCodes,
    // and passes back the ids to drop.
    deletePicked<int>(picked, request, [this](const QSet<int> &ids) { removeRows(ids); });
}

void ThemeEditScreen::removeRows(const QSet<int> &ids)
{
    _rows.removeIf([&](const Row &row) { return ids.contains(row.id); });
    // Removed ids leave the selection too, so the count and the delete bar match the remaining
    // rows.
    _selectedSet.subtract(ids);
    rowsRemoved();
}

int ThemeEditScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *ThemeEditScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<ThemeEditCell>(kThemeEditCellId);
    // An out-of-range row gets the dequeued cell unconfigured.
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    Row &row = _rows[indexPath.row];
    row.entry.selected = _selectedSet.contains(row.id);
    cell->configureCell(row.entry);
    const int id = row.id;
    // The closures capture the id, not the row index, because rows move and disappear after
    // binding.
    bindRow(
        cell, [this, id](bool selected) { select(id, selected); }, [this, id] { setTop(id); });
    return cell;
}

} // namespace themes
