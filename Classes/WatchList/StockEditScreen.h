#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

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

    // A picked row of an edit list on its way out: its key on the page, its code for the
    // server, and its deletion from the local table.
    template <class Key>
    struct PickedRow {
        Key key;
        QString eCode;
        std::function<bool()> deleteLocally;
    };

    // The deletion of an edit list's picked rows, this page's and the theme edit page's.
    // Logged out, each row goes from the local table at once; a row the table refuses
    // stays, picked, and the user is told. Logged in, one request (`request` of the codes,
    // in row order) goes out for all of them and they go when the server answers; a failed
    // request keeps them. `removeRows` takes the rows off the page.
    template <class Key>
    static void deletePicked(core::BaseScreen *screen, const QList<PickedRow<Key>> &picked,
                             const std::function<reactive::Signal<QJsonObject>(const QStringList &)> &request,
                             const std::function<void(const QSet<Key> &)> &removeRows,
                             reactive::CompositeDisposable &requests)
    {
        if (picked.isEmpty())
            return;
        QStringList codes;
        QSet<Key> keys;
        for (const PickedRow<Key> &row : picked) {
            codes.append(row.eCode);
            keys.insert(row.key);
        }
        if (!isLoggedIn()) {
            QSet<Key> deleted;
            for (const PickedRow<Key> &row : picked) {
                if (row.deleteLocally())
                    deleted.insert(row.key);
            }
            removeRows(deleted);
            if (deleted.size() < keys.size())
                showWriteFailed(screen->view());
            return;
        }
        // Only the rows that were sent go: a row picked while the request was under way is
        // still on the server's list, so it stays, picked.
        requests.add(request(codes).subscribe(
            reactive::guard(screen, [keys, removeRows](const QJsonObject &) { removeRows(keys); }),
            [](const reactive::Error &) {}));
    }

    // Whether a set-top asked by `request` moves its row on the page. Logged out the local
    // table answers at once: a set-top it refuses moves nothing, and the user is told.
    // Logged in the row moves at once; the server's answer is not waited for.
    static bool setTopTaken(core::BaseScreen *screen, const reactive::Signal<QJsonObject> &request,
                            reactive::CompositeDisposable &requests);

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
    [[nodiscard]] static bool isLoggedIn();
    void pick(const QString &code, bool selected);
    void setTop(const QString &code);
    void removeRows(const QSet<QString> &codes);

    QList<core::WatchedStockRecord> _rows;
    QSet<QString> _selectedSet;
    QPointer<ui::View> _footView;
    QPointer<ui::ImageView> _footIcon;
    QPointer<ui::Label> _footLabel;
    QPointer<ui::Button> _footButton;
    reactive::CompositeDisposable _requests;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
