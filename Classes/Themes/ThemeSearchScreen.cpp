/*
 * Lets the user search every theme and follow or unfollow one from its row. The list comes from
 * the store's cache, or from a request when the cache is empty, and is kept twice: as a typed copy
 * for filtering and as the inherited QVariant data source. Typing turns the text into a list of
 * indices into the typed copy, and entryAt maps each table row through it. Follow state is read
 * from a code map taken when the view loads, and this screen updates that map after each follow or
 * unfollow.
 */
#include "Classes/Themes/ThemeSearchScreen.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/ThemeSearchCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"

namespace themes {

namespace {
const QString kThemeSearchCellId = QStringLiteral("cell");
} // namespace

ThemeSearchScreen::ThemeSearchScreen(QObject *parent)
    : watchlist::BaseSearchScreen(parent)
{
}

ThemeSearchScreen::~ThemeSearchScreen() = default;

void ThemeSearchScreen::viewDidLoad()
{
    watchlist::BaseSearchScreen::viewDidLoad();
    setTitle(QStringLiteral("题材"));
    searchBar()->setPlaceholder(QStringLiteral("题材代码/中文简称/拼音首字母"));
    setBackNavigationItem();
    _searchResults.clear();
    // The followed codes are read once here; later changes come only from setFollowed on this
    // screen.
    _followedCodeMap = FollowedThemeStore::shared().getFollowedCodeMap();
    loadDataSource();
}

void ThemeSearchScreen::loadDataSource()
{
    FollowedThemeStore &store = FollowedThemeStore::shared();
    const auto take = [this](const QList<core::models::FollowedThemeRecord> &list) {
        _themes = list;
        QVariantList rows;
        rows.reserve(list.size());
        for (const auto &entry : list)
            rows.append(QVariant::fromValue(entry));
        setDataSource(rows);
        tableView()->reloadData();
    };
    // A non-empty cache is used at once; otherwise the request fills the list, and on error the
    // list stays empty.
    if (!store.getAllThemes().isEmpty()) {
        take(store.getAllThemes());
        return;
    }
    _disposables += store.getAllThemeList().subscribe(
        reactive::guard(this, [this, take](const QList<core::models::FollowedThemeRecord> &list) {
            take(list);
        }),
        [](const reactive::Error &) {});
}

QList<int> ThemeSearchScreen::filter(const QList<core::models::FollowedThemeRecord> &themes, const QString &text)
{
    QList<int> matches;
    // Only the query is lowered; the fields are compared as stored and case-sensitively, so "AB"
    // matches a field containing "ab" but not one containing only "AB".
    const QString t = text.toLower();
    if (t.isEmpty())
        return matches;
    for (int i = 0; i < themes.size(); ++i) {
        const auto &theme = themes.at(i).theme;
        if (!theme)
            continue;
        if (theme->name.contains(t) || theme->eCode.contains(t) || theme->pinyinF.contains(t))
            matches.append(i);
    }
    return matches;
}

void ThemeSearchScreen::searchBarTextDidChange(watchlist::SearchBar *, const QString &text)
{
    // An empty text and a text with no match both leave the results empty, and the table then
    // shows every theme.
    _searchResults = filter(_themes, text);
    tableView()->reloadData();
}

QList<core::models::FollowedThemeRecord> ThemeSearchScreen::shownThemes() const
{
    if (_searchResults.isEmpty())
        return _themes;
    QList<core::models::FollowedThemeRecord> list;
    for (int i : _searchResults)
        list.append(_themes.at(i));
    return list;
}

int ThemeSearchScreen::entryAt(int row) const
{
    // With a filter active, a row past the matches gives -1.
    return _searchResults.isEmpty() ? row : _searchResults.value(row, -1);
}

int ThemeSearchScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_searchResults.isEmpty() ? _themes.size() : _searchResults.size());
}

ui::TableViewCell *ThemeSearchScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<ThemeSearchCell>(kThemeSearchCellId);
    cell->setBackgroundColor(Qt::black);
    const int entry = entryAt(indexPath.row);
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return cell;
    core::models::ThemeRecord &theme = *_themes[entry].theme;
    // hasAdd is reset from the code map on each draw, so a follow made on this screen shows after
    // the reload.
    theme.hasAdd = _followedCodeMap && _followedCodeMap->contains(theme.iCode);
    cell->configureCell(QVariant::fromValue(theme));

    // The tap handler captures the entry index, not the row, and goes in the cell's reuse
    // disposables.
    cell->reuseDisposables() += cell->addSignal().subscribe(reactive::guard(this, [this, entry](reactive::Unit) {
        follow(entry);
    }));
    return cell;
}

void ThemeSearchScreen::setFollowed(int entry, bool followed)
{
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return;
    core::models::ThemeRecord &theme = *_themes[entry].theme;
    theme.hasAdd = followed;
    if (_followedCodeMap) {
        if (followed)
            _followedCodeMap->insert(theme.iCode, QString());
        else
            _followedCodeMap->remove(theme.iCode);
    }
    tableView()->reloadData();
}

void ThemeSearchScreen::follow(int entry)
{
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return;
    const core::models::FollowedThemeRecord &item = _themes.at(entry);
    // The current state comes from the code map; the helper gets the entry's follow writes and
    // reports the new state to setFollowed.
    const bool followed = _followedCodeMap && _followedCodeMap->contains(item.theme->iCode);
    watchlist::switchFollowFromRow(
        this, followed, FollowedThemeStore::followWrites(item),
        [this, entry](bool now) { setFollowed(entry, now); }, _disposables);
}

void ThemeSearchScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const int entry = entryAt(indexPath.row);
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return;
    const core::models::ThemeRecord &theme = *_themes.at(entry).theme;
    ui::ViewController *detail = core::baseui::ScreenFactory::shared().makeThemeDetail(theme.name, theme.eCode);
    if (!detail)
        return;
    // Without a navigation controller nothing holds the new screen, so it is deleted here.
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

void ThemeSearchScreen::leftButtonClick(ui::View *)
{
    // The back button pops this screen off the navigation stack.
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

} // namespace themes
