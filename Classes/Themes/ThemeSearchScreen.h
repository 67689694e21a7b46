#pragma once

#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/WatchList/BaseSearchScreen.h"

#include <QHash>
#include <QList>

#include <memory>

namespace themes {

// "题材": finds a theme among all themes by code, name or pinyin initials, filtered on
// the device as the user types; a row's button follows or unfollows it, a row opens it.
class ThemeSearchScreen : public watchlist::BaseSearchScreen {
    Q_OBJECT
public:
    explicit ThemeSearchScreen(QObject *parent = nullptr);
    ~ThemeSearchScreen() override;

    // The entries of `themes` that match `text` (lowered; an empty text matches none),
    // in order. Each entry is taken once.
    [[nodiscard]] static QList<int> filter(const QList<core::models::FollowedThemeRecord> &themes, const QString &text);

    [[nodiscard]] const QList<core::models::FollowedThemeRecord> &themes() const { return _themes; }
    [[nodiscard]] const QList<int> &searchResults() const { return _searchResults; }
    // The entries shown: the matches, or every theme when nothing matched.
    [[nodiscard]] QList<core::models::FollowedThemeRecord> shownThemes() const;

    void loadDataSource() override;
    void leftButtonClick(ui::View *sender) override;
    void searchBarTextDidChange(watchlist::SearchBar *searchBar, const QString &text) override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    [[nodiscard]] int entryAt(int row) const;
    void follow(int entry);
    void setFollowed(int entry, bool followed);

    std::shared_ptr<FollowedThemeStore::FollowedCodeMap> _followedCodeMap;
    // The inherited dataSource holds the same entries as QVariants; this typed copy is
    // what the filter reads, so a keystroke converts nothing.
    QList<core::models::FollowedThemeRecord> _themes;
    QList<int> _searchResults;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace themes
