#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Reactive/Signal.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

namespace watchlist {

class StockEditCell;

// An edit list: the watch list's "自选股" and the followed themes' "自选题材". Rows of
// StockEditCell under the bar "名称代码 … 置顶", without row selection, over the delete
// bar "删除(n)" that counts the picked rows and deletes them when tapped. A subclass
// holds the rows (a snapshot of its store taken when the view loads) and the picks,
// and says what a delete or a set-top asks of its store; the bars, the rows' taps and
// the rules for deleting and setting on top, logged in and out, are here.
class EditListScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kFootHeight = 49;
    static constexpr qreal kHeaderHeight = 30;
    static constexpr int kFootLabelTag = 100001;
    static constexpr int kFootImageTag = 100002;

    ~EditListScreen() override;

    [[nodiscard]] ui::View *footView() const { return _footView; }
    [[nodiscard]] ui::Label *footLabel() const { return _footLabel; }
    [[nodiscard]] ui::ImageView *footIcon() const { return _footIcon; }
    [[nodiscard]] ui::Button *footButton() const { return _footButton; }

    void addFootView();
    // Redraws the delete bar from the pick count.
    void updateFootView();
    // What a tap on the delete bar does.
    virtual void deleteSelected() = 0;

    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;

protected:
    // How the delete bar starts and grows: its background before the first pick, and
    // whether icon and text are centred again for each count (otherwise they keep the
    // place computed for "删除(0)").
    struct FootLook {
        std::optional<QColor> firstBackground; // none: the grey of no picks
        bool recentresForEachCount = false;
    };

    EditListScreen(const QString &title, FootLook look, QObject *parent);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Takes the store's rows, none picked; called while the view loads.
    virtual void takeSnapshot() = 0;
    [[nodiscard]] virtual qsizetype pickedCount() const = 0;

    // Shows an edit row's taps to the subclass while the cell shows that row: a tap on
    // the pick button (the cell has flipped it) and on the set-top button.
    void bindRow(StockEditCell *cell, std::function<void(bool picked)> onPick, std::function<void()> onSetTop);

    // A picked row on its way out: its key on the page, its code for the server, and its
    // deletion from the local table.
    template <class Key>
    struct PickedRow {
        Key key;
        QString eCode;
        std::function<bool()> deleteLocally;
    };

    // Deletes the picked rows (in row order). Logged out, each row goes from the local
    // table at once; a row the table refuses stays, picked, and the user is told. Logged
    // in, one request (`request` of the codes, in row order) goes out for all of them
    // and they go when the server answers; a failed request keeps them. `removeRows`
    // takes the rows off the page (and calls rowsRemoved()).
    template <class Key>
    void deletePicked(const QList<PickedRow<Key>> &picked,
                      const std::function<reactive::Signal<QJsonObject>(const QStringList &)> &request,
                      const std::function<void(const QSet<Key> &)> &removeRows);
    // Redraws the table and the delete bar after rows went.
    void rowsRemoved();

    // Moves `rows[row]` to the top once the set-top `request` (already asked of the
    // store) is taken: logged out the local table answers at once, and a set-top it
    // refuses moves nothing and the user is told; logged in the row moves at once, and
    // the server's answer is not waited for.
    template <class Entry>
    void moveToTop(QList<Entry> &rows, int row, const reactive::Signal<QJsonObject> &request)
    {
        if (row < 0 || row >= rows.size() || !setTopTaken(request))
            return;
        rows.move(row, 0);
        tableView()->reloadData();
    }

private:
    [[nodiscard]] static bool isLoggedIn();
    [[nodiscard]] bool setTopTaken(const reactive::Signal<QJsonObject> &request);
    // Places icon and text as one group, centred in the bar.
    void placeFootGroup();

    const QString _title;
    const FootLook _look;
    QPointer<ui::View> _footView;
    QPointer<ui::ImageView> _footIcon;
    QPointer<ui::Label> _footLabel;
    QPointer<ui::Button> _footButton;
    reactive::CompositeDisposable _requests;
    reactive::CompositeDisposable _disposables; // keep last
};

template <class Key>
void EditListScreen::deletePicked(const QList<PickedRow<Key>> &picked,
                                  const std::function<reactive::Signal<QJsonObject>(const QStringList &)> &request,
                                  const std::function<void(const QSet<Key> &)> &removeRows)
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
            showWriteFailed(view());
        return;
    }
    // Only the rows that were sent go: a row picked while the request was under way is
    // still on the server's list, so it stays, picked.
    _requests.add(request(codes).subscribe(
        reactive::guard(this, [keys, removeRows](const QJsonObject &) { removeRows(keys); }),
        [](const reactive::Error &) {}));
}

} // namespace watchlist
