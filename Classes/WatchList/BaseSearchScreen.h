#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/WatchList/SearchBar.h"

#include <QPointer>

namespace watchlist {

// The base of the stock, theme and headline searches: a search bar on top, the result
// list 40 points below the top, the keyboard hidden as soon as the list scrolls. What a
// search does is left to the two search-bar hooks, which do nothing here.
class BaseSearchScreen : public core::baseui::BaseListScreen, public SearchBarDelegate {
    Q_OBJECT
public:
    static constexpr qreal kSearchBarHeight = 40;

    explicit BaseSearchScreen(QObject *parent = nullptr);
    ~BaseSearchScreen() override;

    // Made on first use.
    SearchBar *searchBar();

    void leftButtonClick(ui::View *sender) override;
    void searchBarTextDidChange(SearchBar *searchBar, const QString &text) override;
    void searchBarSearchButtonClicked(SearchBar *searchBar) override;
    virtual void scrollViewDidScroll();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<SearchBar> _searchBar;
    reactive::CompositeDisposable _searchDisposables; // keep last
};

} // namespace watchlist
