#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>

namespace stockdetail {

// "自选新闻": the market-data vendor's news of every watch-list code, live over the
// WebSocket (request id 23). It asks each time it comes on screen (ending the watch
// list's requests 0, 23 and 24 first) and ends them when it leaves; each reply's first
// news group replaces the rows. A reply without a group empties the list; an error
// reply leaves it as it was.
class WatchListNewsScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 85;

    explicit WatchListNewsScreen(QObject *parent = nullptr);
    ~WatchListNewsScreen() override;

    [[nodiscard]] const QList<core::realtime::StockNewsRecord> &news() const { return _news; }
    [[nodiscard]] int replyCount() const { return _replyCount; }

    void loadDataSource() override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QList<core::realtime::StockNewsRecord> _news;
    int _replyCount = 0;
    reactive::SerialDisposable _newsSubscription; // keep last
};

} // namespace stockdetail
