#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/WatchList/SearchBar.h"

#include <QPointer>

// The base of the stock, theme and headline searches: a search bar on top, the result
// list 40 points below the top, the keyboard hidden as soon as the list scrolls. What a
// search does is left to the two search-bar hooks, which do nothing here.
class QVNBaseSearchVC : public QVNBaseTableViewVC, public CustomSearchBarDelegate {
    Q_OBJECT
public:
    static constexpr qreal kSearchBarHeight = 40;

    explicit QVNBaseSearchVC(QObject *parent = nullptr);
    ~QVNBaseSearchVC() override;

    // Made on first use.
    CustomSearchBar *searchBar();

    void leftButtonClick(ui::View *sender) override;
    void searchBarTextDidChange(CustomSearchBar *searchBar, const QString &text) override;
    void searchBarSearchButtonClicked(CustomSearchBar *searchBar) override;
    virtual void scrollViewDidScroll();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<CustomSearchBar> _searchBar;
    rx::CompositeDisposable _searchDisposables; // keep last
};
