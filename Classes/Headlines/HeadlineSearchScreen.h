#pragma once

#include "Classes/Headlines/HeadlineSearchRequests.h"
#include "Classes/WatchList/BaseSearchScreen.h"

#include <QHash>

// "头条": headlines found by a keyword, searched on the return key only; a row opens
// the article pager on that headline, its "相关个股" the headline's web influence page.
class QVNHeadLineSearchVC : public QVNBaseSearchVC {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 120;

    explicit QVNHeadLineSearchVC(QObject *parent = nullptr);
    ~QVNHeadLineSearchVC() override;

    [[nodiscard]] const QList<QVNHeadLineNewsModel> &results() const { return _results; }
    [[nodiscard]] QString keyWord() const { return _viewModel.keyWord; }

    void loadDataSource() override;
    void searchBarSearchButtonClicked(CustomSearchBar *searchBar) override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openInfluencePage(const QVNHeadLineNewsModel &headline);

    QVNNewsSearchViewModel _viewModel;
    // A typed copy of the inherited dataSource, in the server's order.
    QList<QVNHeadLineNewsModel> _results;
    rx::SerialDisposable _search;
    rx::CompositeDisposable _disposables; // keep last
};
