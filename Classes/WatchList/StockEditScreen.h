#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

namespace watchlist {

class WatchListStore; // namespace ui

// The edit page "自选股": picks several stocks of the watch list for deletion with the
// footer "删除(n)", and moves one to the top with its row's button. It works on its own
// copy of the shared list; deletions and moves go to the maker's server when logged
// in (a deletion shows after the reply; a failed one keeps the rows and picks) and to
// the local table when logged out (at once). The watch-list page reloads its list
// when it shows again.
class StockEditScreen : public core::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kFootHeight = 49;
    static constexpr qreal kHeaderHeight = 30;

    // The bar over an edit list: "名称代码" on the left, "置顶" on the right. The theme
    // edit screen shows the same bar.
    static ui::View *makeListHeader();

    explicit StockEditScreen(QObject *parent = nullptr);
    ~StockEditScreen() override;

    // The page's list in shown order, and the picked codes.
    [[nodiscard]] const QList<core::WatchedStockRecord> &rows() const { return _rows; }
    [[nodiscard]] const QSet<QString> &selectedSet() const { return _selectedSet; }

    [[nodiscard]] ui::View *footView() const { return _footView; }
    [[nodiscard]] ui::Label *footLabel() const { return _footLabel; }
    [[nodiscard]] ui::ImageView *footIcon() const { return _footIcon; }
    [[nodiscard]] ui::Button *footButton() const { return _footButton; }

    void addFootView();
    void updateFootView();
    // What a tap on the footer does.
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
    void pick(const QString &code, bool selected);
    void setTop(const QString &code);
    void removeRows(const QSet<QString> &codes);

    QList<core::WatchedStockRecord> _rows;
    QSet<QString> _selectedSet;
    QPointer<ui::View> _footView;
    QPointer<ui::ImageView> _footIcon;
    QPointer<ui::Label> _footLabel;
    QPointer<ui::Button> _footButton;
    rx::CompositeDisposable _requests;
    rx::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
