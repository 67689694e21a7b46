#pragma once

#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QString>

namespace core::realtime { class MarketReplyRecord; }

namespace ui {
class GestureRecognizer;
class TableView;
class TapGesture;
}

namespace headlines {

// A list of stock matches that floats over a dimmed screen while the user types a
// search: a backdrop filling the list and a rounded table of matches at its top.
//
// The owner adds it over its content, sets maxHeight and passes every change of the
// search text to searchStocksWithKey(). A tap on a row sends the row's match on
// selectedCellSignal(); any other tap on the list (the backdrop, or the table below its
// rows) sends the tap recogniser on tapViewSignal().
//
// The matches come from the market-data client's shared lookup channel: the list shows
// the newest lookup reply that arrives, whoever asked for it.
class FloatingSearchView : public ui::View, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kMaxTableHeight = 500;
    static constexpr qreal kRowHeight = 50;
    static constexpr char kCellIdentifier[] = "cell";

    // Starts by looking up "6", so that the list holds matches before the user types.
    explicit FloatingSearchView(QWidget *parent = nullptr);
    ~FloatingSearchView() override;

    void searchStocksWithKey(const QString &key);

    // The most height the table may take; it is min(maxHeight, 500) high.
    [[nodiscard]] qreal maxHeight() const { return _maxHeight; }
    void setMaxHeight(qreal maxHeight);

    // The current matches, in reply order.
    [[nodiscard]] const QList<core::models::CodeMatchRecord> &dataSource() const { return _dataSource; }

    [[nodiscard]] reactive::Signal<ui::GestureRecognizer *> tapViewSignal() const;
    [[nodiscard]] reactive::Signal<core::models::CodeMatchRecord> selectedCellSignal() const { return _selectedCellSignal.signal(); }

    [[nodiscard]] ui::TableView *tableView();
    [[nodiscard]] ui::View *backGroundView() const { return _backGroundView; }

protected:
    void layoutSubviews() override;

private:
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    void showReply(const core::realtime::MarketReplyRecord &message);
    // Whether the point (in this view) lies on one of the table's rows.
    [[nodiscard]] bool isOnRow(const QPointF &point) const;

    qreal _maxHeight = 0;
    QList<core::models::CodeMatchRecord> _dataSource;
    ui::TableView *_tableView = nullptr;
    ui::View *_backGroundView = nullptr;
    ui::TapGesture *_tap = nullptr;
    watchlist::StockSearchRequests _searchViewModel{this}; // owns its lookups
    reactive::Subject<core::models::CodeMatchRecord> _selectedCellSignal;
    // Every lookup answers on the same shared channel, so one subscription is enough;
    // a new lookup replaces it.
    reactive::SerialDisposable _lookup;
};

} // namespace headlines
