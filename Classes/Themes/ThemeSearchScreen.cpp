#include "Classes/Themes/ThemeSearchScreen.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Themes/ThemeSearchCell.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Platform/UI/NavigationController.h"

#include <QPointer>
#include <QTimer>

namespace {
const QString kCellId = QStringLiteral("cell");
} // namespace

QVNThemeSearchVC::QVNThemeSearchVC(QObject *parent)
    : QVNBaseSearchVC(parent)
{
}

QVNThemeSearchVC::~QVNThemeSearchVC() = default;

void QVNThemeSearchVC::viewDidLoad()
{
    QVNBaseSearchVC::viewDidLoad();
    setTitle(QStringLiteral("题材"));
    searchBar()->setPlaceholder(QStringLiteral("题材代码/中文简称/拼音首字母"));
    setBackNavigationItem();
    _arrSearchResult.clear();
    _portiCodeMap = QVNThemeViewModel::shareViewmodel().getPortiCodeMap();
    loadDataSource();
}

void QVNThemeSearchVC::loadDataSource()
{
    QVNThemeViewModel &store = QVNThemeViewModel::shareViewmodel();
    const auto take = [this](const QList<QVNPortifolioThemeModel> &list) {
        _themes = list;
        QVariantList rows;
        rows.reserve(list.size());
        for (const auto &entry : list)
            rows.append(QVariant::fromValue(entry));
        setDataSource(rows);
        tableView()->reloadData();
    };
    if (!store.getAllThemes().isEmpty()) {
        take(store.getAllThemes());
        return;
    }
    QPointer<QVNThemeSearchVC> weak(this);
    _disposables += store.getAllThemeList().subscribe(
        [weak, take](const QList<QVNPortifolioThemeModel> &list) {
            if (weak)
                take(list);
        },
        [](const rx::Error &) {});
}

QList<int> QVNThemeSearchVC::filter(const QList<QVNPortifolioThemeModel> &themes, const QString &text)
{
    QList<int> matches;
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

void QVNThemeSearchVC::searchBarTextDidChange(CustomSearchBar *, const QString &text)
{
    _arrSearchResult = filter(_themes, text);
    tableView()->reloadData();
}

QList<QVNPortifolioThemeModel> QVNThemeSearchVC::shownThemes() const
{
    if (_arrSearchResult.isEmpty())
        return _themes;
    QList<QVNPortifolioThemeModel> list;
    for (int i : _arrSearchResult)
        list.append(_themes.at(i));
    return list;
}

int QVNThemeSearchVC::entryAt(int row) const
{
    return _arrSearchResult.isEmpty() ? row : _arrSearchResult.value(row, -1);
}

int QVNThemeSearchVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_arrSearchResult.isEmpty() ? _themes.size() : _arrSearchResult.size());
}

ui::TableViewCell *QVNThemeSearchVC::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<QVNThemeSearchCell>(kCellId);
    cell->setBackgroundColor(Qt::black);
    const int entry = entryAt(indexPath.row);
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return cell;
    QVNTopicModel &theme = *_themes[entry].theme;
    theme.hasAdd = _portiCodeMap && _portiCodeMap->contains(theme.iCode);
    cell->configureCell(QVariant::fromValue(theme));

    QPointer<QVNThemeSearchVC> weak(this);
    cell->reuseDisposables() += cell->addSignal().subscribe([weak, entry](rx::Unit) {
        if (weak)
            weak->follow(entry);
    });
    return cell;
}

void QVNThemeSearchVC::setFollowed(int entry, bool followed)
{
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return;
    QVNTopicModel &theme = *_themes[entry].theme;
    theme.hasAdd = followed;
    if (_portiCodeMap) {
        if (followed)
            _portiCodeMap->insert(theme.iCode, QString());
        else
            _portiCodeMap->remove(theme.iCode);
    }
    tableView()->reloadData();
}

void QVNThemeSearchVC::follow(int entry)
{
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return;
    const QVNPortifolioThemeModel &item = _themes.at(entry);
    const QVNTopicModel &theme = *item.theme;
    const bool followed = _portiCodeMap && _portiCodeMap->contains(theme.iCode);
    if (CustomUserDefault::getLoginToken().isEmpty()) {
        if (followed)
            SqlManager::shareManager().deletePortifolioTheme(theme.iCode);
        else
            SqlManager::shareManager().savePortifolioThemes(item);
        setFollowed(entry, !followed);
        return;
    }
    QVNThemeViewModel &store = QVNThemeViewModel::shareViewmodel();
    const auto request = followed ? store.deletePortifolioTopicWithCode({theme.eCode})
                                  : store.addPortifolioTopicWithCode(theme.eCode);
    QPointer<QVNThemeSearchVC> weak(this);
    _disposables += request.subscribe(
        [weak, entry, followed](const QJsonObject &reply) {
            if (!weak || !QVNPortifolioSearchViewModel::isOk(reply))
                return;
            QTimer::singleShot(0, weak.data(), [weak, entry, followed] {
                if (weak)
                    weak->setFollowed(entry, !followed);
            });
        },
        [](const rx::Error &) {});
}

void QVNThemeSearchVC::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const int entry = entryAt(indexPath.row);
    if (entry < 0 || entry >= _themes.size() || !_themes.at(entry).theme)
        return;
    const QVNTopicModel &theme = *_themes.at(entry).theme;
    ui::ViewController *detail = ScreenFactory::shared().makeThemeDetail(theme.name, theme.eCode);
    if (!detail)
        return;
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

void QVNThemeSearchVC::leftButtonClick(ui::View *)
{
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
