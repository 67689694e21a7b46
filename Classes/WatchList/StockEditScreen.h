#pragma once

#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/WatchList/EditListScreen.h"

#include <QList>
#include <QSet>
#include <QString>

namespace watchlist {

// The edit page "自选股": picks several stocks of the watch list for deletion with the
// footer "删除(n)", and moves one to the top with its row's button. It works on its own
// copy of the shared list; deletions and moves go to the maker's server when logged
// in (a deletion shows after the reply; a failed one keeps the rows and picks) and to
// the local table when logged out (at once). The watch-list page reloads its list
// when it shows again.
class StockEditScreen : public EditListScreen {
    Q_OBJECT
public:
    explicit StockEditScreen(QObject *parent = nullptr);
    ~StockEditScreen() override;

    // The page's list in shown order, and the picked codes.
    [[nodiscard]] const QList<core::models::WatchedStockRecord> &rows() const { return _rows; }
    [[nodiscard]] const QSet<QString> &selectedSet() const { return _selectedSet; }

    void deleteSelected() override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void takeSnapshot() override;
    [[nodiscard]] qsizetype pickedCount() const override { return _selectedSet.size(); }

private:
    void pick(const QString &code, bool selected);
    void setTop(const QString &code);
    void removeRows(const QSet<QString> &codes);

    QList<core::models::WatchedStockRecord> _rows;
    QSet<QString> _selectedSet;
};

} // namespace watchlist
