/*
 * Shows the followed themes as a table under a four-column sort bar, with a dashed add button
 * centred over it while the list is empty. Each appearance reloads through the store:
 * loadDataSource cancels the running quote request, refreshes the list of all themes and loads the
 * followed list. takeList then subscribes to live quotes and influence and redraws. Leaving the
 * screen ends the load and both live streams, and cancels request 25 if this screen still owns it.
 * Rows are drawn from _rows, which sortList either restores from _origin or reorders with the
 * latest quotes and influence map.
 */
#include "Classes/Themes/FollowedThemesScreen.h"

#include "Classes/Component/DashedBorderButton.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/FollowedThemeCell.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/ThemeEditScreen.h"
#include "Classes/Themes/ThemeSort.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QDebug>

namespace themes {

namespace {

// Matches the cell's default reuse identifier.
const QString kFollowedThemeCellId = QStringLiteral("cell");
const QColor kHeaderBackground(40, 40, 40);
const QColor kHeaderText(90, 150, 255);

FollowedThemeStore &store()
{
    return FollowedThemeStore::shared();
}

const FollowedThemesScreen::QuoteMap &emptyQuotes()
{
    // A static empty map lets indexInfoMap return a reference before the first quote push has set
    // _indexInfoMap.
    static const FollowedThemesScreen::QuoteMap empty;
    return empty;
}

} // namespace

FollowedThemesScreen::FollowedThemesScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

FollowedThemesScreen::~FollowedThemesScreen()
{
    disposeLive();
    _disposables.dispose();
}

const FollowedThemesScreen::QuoteMap &FollowedThemesScreen::indexInfoMap() const
{
    return _indexInfoMap ? *_indexInfoMap : emptyQuotes();
}

void FollowedThemesScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->setBackgroundColor(Qt::white);

    // A square a third of the screen wide, hidden until a loaded list turns out empty; a tap on it
    // opens the same search as the right bar button.
    const qreal side = ui::Screen::width() / 3;
    _addButton = new component::DashedBorderButton(ui::Image::named(QStringLiteral("addTheme.png")), QString(), view());
    _addButton->setFrame(0, 0, side, side);
    _addButton->setHidden(true);
    _disposables.add(_addButton->buttonActionSignal().subscribe(reactive::guard(this, [this](ui::GestureRecognizer *) {
        rightButtonClick(_addButton);
    })));

    tableView()->setBackgroundColor(Qt::black);
    addHeaderRefreshView();
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("search.png")));

    showLoadingView();
    // Fetched once here for _allTopics, and errors leave it as it was. loadDataSource asks the
    // store for the full list again on each appearance.
    _disposables.add(store().getAllThemeList().subscribe(
        reactive::guard(this, [this](const QList<core::models::FollowedThemeRecord> &list) {
            _allTopics = list;
        }),
        [](const reactive::Error &) {}));
}

void FollowedThemesScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // The list fills its view: as the tab's half it sits below the container's bar.
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(bounds);
    if (_addButton) {
        const qreal side = ui::Screen::width() / 3;
        // Centred in the view and raised so the table, laid out just above, does not cover it.
        _addButton->setFrame((bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side);
        _addButton->raise();
    }
}

void FollowedThemesScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    loadDataSource();
    // Unread messages are shown only for a logged-in user; logged out, the plain icon is used
    // whatever the count.
    const bool unread =
        !core::storage::SettingsStore::getLoginToken().isEmpty() && core::storage::DatabaseStore::shareManager().getUnreadMessageCount() != 0;
    setLeftNavigationItemBarImage(
        ui::Image::named(unread ? QStringLiteral("message_unread.png") : QStringLiteral("message.png")));
    // The influence column's sort image is reset on every appearance.
    _sort.setImage(ThemeSortState::kInfluenceItem, QStringLiteral("sort.png"));
}

void FollowedThemesScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // A load still under way would ask the quotes again after leaving: it ends here too.
    _loadRequest.dispose();
    disposeLive();
    // Cancels request 25 only while this screen still owns it, so a request another screen has
    // made since is left running.
    FollowedThemeStore::cancelOwnedSubscribes(this);
}

void FollowedThemesScreen::loadDataSource()
{
    // The sort goes back to its start before the new list arrives.
    resetSegmentView();
    // Request 25 is cancelled whoever sent it. It is asked again in takeList once the store holds
    // the new codes.
    FollowedThemeStore::cancelAllSubscribe();
    _allThemes.set(store().getAllThemeList().subscribe(
        [](const QList<core::models::FollowedThemeRecord> &) { qDebug() << "get all theme list success!"; },
        [](const reactive::Error &) {}));

    // The store takes the list before this handler runs, so takeList sees the new codes. An error
    // stops the refresh and loading views but keeps the rows already shown.
    _loadRequest.set(store().loadDataSource().subscribe(
        reactive::guard(this, [this](const QList<core::models::FollowedThemeRecord> &list) {
            takeList(list);
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            endRefresh();
            hideLoadingView();
        })));
}

void FollowedThemesScreen::takeList(const QList<core::models::FollowedThemeRecord> &list)
{
    subscribeLive();
    // _origin keeps the loaded order for LoadedOrder; _rows is what the table shows and what
    // sorting reorders.
    _origin = list;
    _rows = list;
    redraw();
    endRefresh();
    hideLoadingView();
    // The add button shows only for an empty list.
    if (_addButton)
        _addButton->setHidden(!list.isEmpty());
}

void FollowedThemesScreen::subscribeLive()
{
    // Old streams are ended first, so at most one quote subscription and one influence
    // subscription feed this screen.
    disposeLive();
    _quotes.set(store().getRealThemeInfo(this).subscribe(
        reactive::guard(this, [this](const std::shared_ptr<const QuoteMap> &map) {
            _indexInfoMap = map;
            redraw();
        })));
    // No power signal while the store has no influence ids. The delivered map is ignored: cells
    // read the store's current powerMap at redraw.
    if (const auto power = store().getThemesPower()) {
        _power.set(power->subscribe(
            reactive::guard(this, [this](const FollowedThemeStore::SharedPowerMap &) {
                redraw();
            }),
            [](const reactive::Error &) {}));
    }
}

void FollowedThemesScreen::disposeLive()
{
    _quotes.dispose();
    _power.dispose();
}

void FollowedThemesScreen::redraw()
{
    // Counts reloads; each call reloads the whole table.
    ++_redrawCount;
    tableView()->reloadData();
}

void FollowedThemesScreen::resetSegmentView()
{
    _sort.reset();
}

void FollowedThemesScreen::segmentTapped(int tag)
{
    switch (_sort.tap(tag)) {
    case ThemeSortState::TapResult::OpenEdit:
        // The header shows the reset column before the edit screen covers it.
        redraw();
        goEditViewController();
        return;
    case ThemeSortState::TapResult::Sort:
        sortList();
        return;
    case ThemeSortState::TapResult::Nothing:
        return;
    }
}

void FollowedThemesScreen::sortList()
{
    // LoadedOrder restores _origin; any other type sorts the current _rows with the quotes and
    // influence at the time of the tap. Later pushes only redraw, so the order is not redone as
    // values change.
    if (_sort.curSortType() == ThemeSortState::LoadedOrder)
        _rows = _origin;
    else
        _rows = sorting::sorted(_rows, indexInfoMap(), *store().powerMap(), _sort.curMainSortType(),
                                   _sort.curSortType());
    redraw();
}

void FollowedThemesScreen::goEditViewController()
{
    push(new ThemeEditScreen());
}

void FollowedThemesScreen::rightButtonClick(ui::View *)
{
    push(core::baseui::ScreenFactory::shared().makeThemeSearch());
}

void FollowedThemesScreen::leftButtonClick(ui::View *)
{
    core::baseui::openMessageCentre(this, _loginRequest);
}

void FollowedThemesScreen::push(ui::ViewController *screen)
{
    core::baseui::pushHidingBottomBar(this, screen);
}

int FollowedThemesScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *FollowedThemesScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<FollowedThemeCell>(kFollowedThemeCellId);
    cell->setBackgroundColor(Qt::black);
    // An index outside _rows gets the cell back unconfigured.
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    const core::models::FollowedThemeRecord &entry = _rows.at(indexPath.row);
    // configureCell resets the change and the leading stock, so a reused cell shows this theme's
    // quote only when one is found by eCode below.
    cell->configureCell(entry, *store().powerMap());
    if (entry.theme) {
        const QuoteMap &quotes = indexInfoMap();
        const auto quote = quotes.constFind(entry.theme->eCode);
        if (quote != quotes.constEnd())
            cell->setRealTimeChange(*quote);
    }
    return cell;
}

qreal FollowedThemesScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return FollowedThemeCell::kRowHeight;
}

qreal FollowedThemesScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

ui::View *FollowedThemesScreen::viewForHeaderInSection(ui::TableView *, int)
{
    // One bar for the screen's life: the list reloads on every quote, and a press on the
    // bar must survive that. Each reload shows the sort state on it again.
    QStringList images;
    for (int i = 0; i < ThemeSortState::kItemCount; ++i)
        images.append(_sort.imageOf(i));
    if (_segmentView) {
        _segmentView->showSortState(_sort.selectedIndex(), images);
        return _segmentView;
    }
    // Built on the first call only; later calls update the kept bar. Column 0 text is
    // left-aligned, column 1 centred, and columns 2 and 3 right-aligned.
    auto *bar = new component::SegmentedBarView(QRectF(0, 0, ui::Screen::width(), kHeaderHeight), _sort.selectedIndex(),
                                   {QStringLiteral("编辑"), QStringLiteral("全网影响力"), QStringLiteral("涨幅"),
                                    QStringLiteral("龙头股")},
                                   images);
    bar->setBackgroundColor(kHeaderBackground);
    bar->setTextColor(kHeaderText);
    bar->setTextAlignment(component::SegmentButton::AlignmentLeft, 0);
    bar->setTextAlignment(component::SegmentButton::AlignmentCenter, 1);
    bar->setTextAlignment(component::SegmentButton::AlignmentRight, 2);
    bar->setTextAlignment(component::SegmentButton::AlignmentRight, 3);
    bar->setSelectedIndex(_sort.selectedIndex());
    // A null button is ignored; otherwise the button's tag picks the sort column.
    _headerTaps.set(bar->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *button) {
        if (button)
            segmentTapped(button->tag());
    })));
    _segmentView = bar;
    return bar;
}

void FollowedThemesScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The tapped row is deselected first; a row outside _rows or without a theme opens nothing.
    if (indexPath.row < 0 || indexPath.row >= _rows.size() || !_rows.at(indexPath.row).theme)
        return;
    const core::models::ThemeRecord &theme = *_rows.at(indexPath.row).theme;
    push(core::baseui::ScreenFactory::shared().makeThemeDetail(theme.name, theme.eCode));
}

} // namespace themes
