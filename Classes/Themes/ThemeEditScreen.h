#pragma once

#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/WatchList/EditListScreen.h"
#include "Platform/Reactive/Subject.h"

#include <QList>
#include <QSet>

namespace themes {

// "自选题材": selects followed themes to unfollow them together with the bar "删除(n)",
// and moves one theme to the top with its row's button. It works on a snapshot of the
// followed-theme store's list taken when the view loads and never writes the store:
// unfollowing goes to the maker's server when logged in (rows go when the reply comes;
// a failure keeps rows and selection) and to the local table when logged out (at once);
// set-top moves the row at once, whatever the reply. The followed-theme list loads the
// store again when it shows.
class ThemeEditScreen : public watchlist::EditListScreen {
    Q_OBJECT
public:
    explicit ThemeEditScreen(QObject *parent = nullptr);
    ~ThemeEditScreen() override;

    // The rows in display order.
    [[nodiscard]] QList<core::models::FollowedThemeRecord> rows() const;
    [[nodiscard]] qsizetype selectedCount() const { return _selectedSet.size(); }
    // The number of selected rows after every tap on a row's selection button.
    [[nodiscard]] reactive::Signal<qsizetype> selectSubject() const { return _selectSubject.signal(); }
    // The delete bar's image (tag kFootImageTag).
    [[nodiscard]] ui::ImageView *footImage() const { return footIcon(); }

    void deleteSelected() override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void takeSnapshot() override;
    [[nodiscard]] qsizetype pickedCount() const override { return _selectedSet.size(); }

private:
    // A row of the snapshot; `id` tells apart entries that look alike while rows move.
    struct Row {
        int id = 0;
        core::models::FollowedThemeRecord entry;
    };
    [[nodiscard]] int rowOf(int id) const;
    void select(int id, bool selected);
    void setTop(int id);
    void removeRows(const QSet<int> &ids);

    QList<Row> _rows;
    QSet<int> _selectedSet;
    reactive::Subject<qsizetype> _selectSubject;
};

} // namespace themes
