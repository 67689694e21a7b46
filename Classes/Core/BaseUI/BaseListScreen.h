#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

namespace core::baseui {

// The base of the app's list screens: a lazily made black table without separators
// 40 points below the top, the row models, a page counter, pull-to-refresh controls,
// and the answers to the market-data connection's notices: a new connection reloads
// the list that is on view (loadDataSource()); a failure stops the refresh indicators
// and the loading view of every list screen, on view or not.
//
// Subclasses override loadDataSource() to request their rows, and the row count and
// cell maker; reply handlers set dataSource, reload the table, endRefresh() and
// hideLoadingView(); paging handlers append rows and advance page.
class BaseListScreen : public BaseScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kTableViewStylePlain = 0;
    static constexpr qint64 kTableViewStyleGrouped = 1;
    static constexpr qreal kTableTop = 40;

    explicit BaseListScreen(QObject *parent = nullptr);
    ~BaseListScreen() override;

    // Read only when the table is first made: grouped screens set it in their constructor.
    [[nodiscard]] qint64 tableViewStyle() const { return _tableViewStyle; }
    void setTableViewStyle(qint64 style) { _tableViewStyle = style; }

    // Made on first use over the view's bounds at that moment, with this screen as its
    // data source and delegate.
    ui::TableView *tableView();

    // The row models; empty until a subclass sets them.
    [[nodiscard]] QVariantList &dataSource() { return _dataSource; }
    void setDataSource(const QVariantList &rows) { _dataSource = rows; }

    // The 1-based number of the next page to request: 1 after viewDidLoad and after a
    // pull-down.
    [[nodiscard]] int page() const { return _page; }
    void setPage(int page) { _page = page; }

    [[nodiscard]] qreal width();
    [[nodiscard]] qreal height();
    [[nodiscard]] qreal originX();
    [[nodiscard]] qreal originY();

    // Where a list requests its rows; the base requests nothing.
    virtual void loadDataSource() {}
    // Ends the pull-down and pull-up indicators; harmless without them.
    void endRefresh();
    // Pulling down sets page to 1, then calls loadDataSource().
    void addHeaderRefreshView();
    // Dragging past the end calls loadDataSource() with page as it is.
    void addFootRefreshView();
    // The paging rule of a list that asks for its rows page by page: `request` is page
    // `page`; its reply goes to `take`, then the table is drawn again, the loading view and
    // the refresh indicators stop and `advance` gets the number of the page after (by
    // default it becomes page()). A failed request only stops the indicators.
    [[nodiscard]] reactive::Disposable loadPage(int page, const reactive::Signal<QJsonObject> &request,
                                                std::function<void(const QJsonObject &)> take,
                                                std::function<void(int)> advance = {});
    // The answer to a new market connection: loadDataSource() when this screen is the
    // app's visible screen. Screens that keep live requests open whether on view or not
    // send them again here instead.
    virtual void reloadData();

    // The app's visible screen: the screen on view in the selected tab of the key
    // window's tab bar (or inside what is presented over that tab); none when the root
    // is not a tab bar (the welcome pages).
    [[nodiscard]] static ui::ViewController *visibleViewController();

    // Table defaults: one section, no rows.
    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    qint64 _tableViewStyle = kTableViewStylePlain;
    QPointer<ui::TableView> _tableView;
    QVariantList _dataSource;
    int _page = 1;
    reactive::CompositeDisposable _tableDisposables; // keep last
};

} // namespace core::baseui
