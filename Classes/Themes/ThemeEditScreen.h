#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>
#include <QSet>

namespace ui {
class ImageView;
class Label;
}

namespace themes { // namespace ui

// "自选题材": selects followed themes to unfollow them together with the bar "删除(n)",
// and moves one theme to the top with its row's button. It works on a snapshot of the
// followed-theme store's list taken when the view loads and never writes the store:
// unfollowing goes to the maker's server when logged in (rows go when the reply comes;
// a failure keeps rows and selection) and to the local table when logged out (at once);
// set-top moves the row at once, whatever the reply. The followed-theme list loads the
// store again when it shows.
class ThemeEditScreen : public core::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kFootHeight = 49;
    static constexpr qreal kHeaderHeight = 30;
    static constexpr int kFootLabelTag = 100001;
    static constexpr int kFootImageTag = 100002;

    explicit ThemeEditScreen(QObject *parent = nullptr);
    ~ThemeEditScreen() override;

    // The rows in display order.
    [[nodiscard]] QList<core::FollowedThemeRecord> rows() const;
    [[nodiscard]] qsizetype selectedCount() const { return _selectedSet.size(); }

    [[nodiscard]] ui::View *footView() const { return _footView; }
    [[nodiscard]] ui::Label *footLabel() const;
    [[nodiscard]] ui::ImageView *footImage() const;
    [[nodiscard]] ui::Button *footButton() const { return _footButton; }

    void addFootView();
    void updateFootView();
    // What a tap on the delete bar does.
    void deleteSelected();

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    // A row of the snapshot; `id` tells apart entries that look alike while rows move.
    struct Row {
        int id = 0;
        core::FollowedThemeRecord entry;
    };
    [[nodiscard]] int rowOf(int id) const;
    void select(int id, ui::Button *button);
    void setTop(int id);
    void removeRows(const QSet<int> &ids);

    QList<Row> _rows;
    QSet<int> _selectedSet;
    QPointer<ui::View> _footView;
    QPointer<ui::Button> _footButton;
    reactive::CompositeDisposable _requests;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace themes
