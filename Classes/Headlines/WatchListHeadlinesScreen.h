#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Headlines/WatchListHeadlineRequests.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>

namespace headlines {

// "自选头条": the headlines related to the user's watch list, one headline row each
// (no tap action). Loads when made and again on a new market-data connection while
// on view; a failed request leaves the list as it was.
class WatchListHeadlinesScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 120;

    explicit WatchListHeadlinesScreen(QObject *parent = nullptr);
    ~WatchListHeadlinesScreen() override;

    [[nodiscard]] const QList<HeadlineRecord> &headlines() const { return _headlines; }
    // How many replies have been shown.
    [[nodiscard]] int replyCount() const { return _replyCount; }

    void loadDataSource() override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    WatchListHeadlineRequests _viewModel;
    QList<HeadlineRecord> _headlines;
    int _replyCount = 0;
    reactive::SerialDisposable _request; // keep last
};

} // namespace headlines
