#pragma once

#include "Classes/Headlines/HeadlineSearchRequests.h"
#include "Classes/WatchList/BaseSearchScreen.h"

#include <QHash>

namespace headlines {

// "头条": headlines found by a keyword, searched on the return key only; a row opens
// the article pager on that headline, its "相关个股" the headline's web influence page.
class HeadlineSearchScreen : public watchlist::BaseSearchScreen {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 120;

    explicit HeadlineSearchScreen(QObject *parent = nullptr);
    ~HeadlineSearchScreen() override;

    [[nodiscard]] const QList<HeadlineRecord> &results() const { return _results; }
    [[nodiscard]] QString keyWord() const { return _viewModel.keyWord; }

    void loadDataSource() override;
    void searchBarSearchButtonClicked(watchlist::SearchBar *searchBar) override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openInfluencePage(const HeadlineRecord &headline);

    HeadlineSearchRequests _viewModel;
    // A typed copy of the inherited dataSource, in the server's order.
    QList<HeadlineRecord> _results;
    reactive::SerialDisposable _search;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
