#include "Classes/Themes/FollowedThemesScreen.h"

#include "Classes/Component/DashedBorderButton.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/LoginPrompt.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Themes/FollowedThemeCell.h"
#include "Classes/Themes/ThemeEditScreen.h"
#include "Classes/Themes/ThemeSort.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QDebug>

namespace {

const QString kCellId = QStringLiteral("cell");
const QColor kHeaderBackground(40, 40, 40);
const QColor kHeaderText(90, 150, 255);
constexpr int kInfluenceItem = 1;

QVNThemeViewModel &store()
{
    return QVNThemeViewModel::shareViewmodel();
}

const QVNThemeVC::QuoteMap &emptyQuotes()
{
    static const QVNThemeVC::QuoteMap empty;
    return empty;
}

} // namespace

QVNThemeVC::QVNThemeVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNThemeVC::~QVNThemeVC()
{
    disposeLive();
    _disposables.dispose();
}

const QVNThemeVC::QuoteMap &QVNThemeVC::indexInfoMap() const
{
    return _indexInfoMap ? *_indexInfoMap : emptyQuotes();
}

void QVNThemeVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    view()->setBackgroundColor(Qt::white);

    const qreal side = ui::Screen::width() / 3;
    _addButton = new QVNDashedBorderButton(ui::Image::named(QStringLiteral("addTheme.png")), QString(), view());
    _addButton->setFrame(0, 0, side, side);
    _addButton->setHidden(true);
    const QPointer<QVNThemeVC> self = this;
    _disposables.add(_addButton->buttonActionSignal().subscribe([self](rx::Unit) {
        if (self)
            self->rightButtonClick(self->_addButton);
    }));

    tableView()->setBackgroundColor(Qt::black);
    addHeaderRefreshView();
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("search.png")));

    showLoadingView();
    _disposables.add(store().getAllThemeList().subscribe(
        [self](const QList<QVNPortifolioThemeModel> &list) {
            if (self)
                self->_arrAllTopics = list;
        },
        [](const rx::Error &) {}));
}

void QVNThemeVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    // The list fills its view: as the tab's half it sits below the container's bar.
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(bounds);
    if (_addButton) {
        const qreal side = ui::Screen::width() / 3;
        _addButton->setFrame((bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side);
        _addButton->raise();
    }
}

void QVNThemeVC::viewWillAppear(bool animated)
{
    QVNBaseTableViewVC::viewWillAppear(animated);
    loadDataSource();
    const bool unread =
        !CustomUserDefault::getLoginToken().isEmpty() && SqlManager::shareManager().getUnreadMessageCount() != 0;
    setLeftNavigationItemBarImage(
        ui::Image::named(unread ? QStringLiteral("message_unread.png") : QStringLiteral("message.png")));
    _sort.setImage(kInfluenceItem, QStringLiteral("sort.png"));
}

void QVNThemeVC::viewWillDisappear(bool animated)
{
    QVNBaseTableViewVC::viewWillDisappear(animated);
    // A load still under way would ask the quotes again after leaving: it ends here too.
    _loadRequest.dispose();
    disposeLive();
    QVNThemeViewModel::cancelOwnedSubscribes(this);
}

void QVNThemeVC::loadDataSource()
{
    resetSegmentView();
    QVNThemeViewModel::cancelAllSubscribe();
    _allThemes.set(store().getAllThemeList().subscribe(
        [](const QList<QVNPortifolioThemeModel> &) { qDebug() << "get all theme list success!"; },
        [](const rx::Error &) {}));

    const QPointer<QVNThemeVC> self = this;
    _loadRequest.set(store().loadDataSource().subscribe(
        [self](const QList<QVNPortifolioThemeModel> &list) {
            if (self)
                self->takeList(list);
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            self->endRefresh();
            self->hideLoadingView();
        }));
}

void QVNThemeVC::takeList(const QList<QVNPortifolioThemeModel> &list)
{
    subscribeLive();
    _origin = list;
    _rows = list;
    redraw();
    endRefresh();
    hideLoadingView();
    if (_addButton)
        _addButton->setHidden(!list.isEmpty());
}

void QVNThemeVC::subscribeLive()
{
    disposeLive();
    const QPointer<QVNThemeVC> self = this;
    _quotes.set(store().getRealThemeInfo(this).subscribe([self](const std::shared_ptr<const QuoteMap> &map) {
        if (!self)
            return;
        self->_indexInfoMap = map;
        self->redraw();
    }));
    if (const auto power = store().getThemesPower()) {
        _power.set(power->subscribe(
            [self](QVNPowerMap *) {
                if (self)
                    self->redraw();
            },
            [](const rx::Error &) {}));
    }
}

void QVNThemeVC::disposeLive()
{
    _quotes.dispose();
    _power.dispose();
}

void QVNThemeVC::redraw()
{
    ++_redrawCount;
    tableView()->reloadData();
}

void QVNThemeVC::resetSegmentView()
{
    _sort.reset();
}

void QVNThemeVC::segmentTapped(int tag)
{
    switch (_sort.tap(tag)) {
    case QVNThemeSortState::TapResult::OpenEdit:
        // The header shows the reset column before the edit screen covers it.
        redraw();
        goEditViewController();
        return;
    case QVNThemeSortState::TapResult::Sort:
        sortList();
        return;
    case QVNThemeSortState::TapResult::Nothing:
        return;
    }
}

void QVNThemeVC::sortList()
{
    if (_sort.curSortType() == QVNThemeSortState::LoadedOrder)
        _rows = _origin;
    else
        _rows = theme_sort::sorted(_rows, indexInfoMap(), *store().powerMap(), _sort.curMainSortType(),
                                   _sort.curSortType());
    redraw();
}

void QVNThemeVC::goEditViewController()
{
    push(new QVNThemeEditVC());
}

void QVNThemeVC::rightButtonClick(ui::View *)
{
    push(ScreenFactory::shared().makeThemeSearch());
}

void QVNThemeVC::leftButtonClick(ui::View *)
{
    if (!CustomUserDefault::getLoginToken().isEmpty()) {
        push(ScreenFactory::shared().makeMessageCenter());
        return;
    }
    const QPointer<QVNThemeVC> self = this;
    _loginRequest.set(LoginRequest::login().subscribe({}, {}, [self] {
        if (self)
            self->push(ScreenFactory::shared().makeMessageCenter());
    }));
}

void QVNThemeVC::push(ui::ViewController *screen)
{
    pushHidingBottomBar(this, screen);
}

int QVNThemeVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *QVNThemeVC::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNThemeCell>(kCellId);
    cell->setBackgroundColor(Qt::black);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    const QVNPortifolioThemeModel &entry = _rows.at(indexPath.row);
    cell->configureCell(entry, *store().powerMap());
    if (entry.theme) {
        const QuoteMap &quotes = indexInfoMap();
        const auto quote = quotes.constFind(entry.theme->eCode);
        if (quote != quotes.constEnd())
            cell->setRealTimeChange(*quote);
    }
    return cell;
}

qreal QVNThemeVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return QVNThemeCell::kRowHeight;
}

qreal QVNThemeVC::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

ui::View *QVNThemeVC::viewForHeaderInSection(ui::TableView *, int)
{
    // One bar for the screen's life: the list reloads on every quote, and a press on the
    // bar must survive that. Each reload shows the sort state on it again.
    if (_segmentView) {
        _segmentView->setSelectedIndex(_sort.selectedIndex());
        for (int i = 0; i < QVNThemeSortState::kItemCount; ++i) {
            const QString image = _sort.imageOf(i);
            _segmentView->setImage(image.isEmpty() ? ui::Image() : ui::Image::named(image), i);
        }
        return _segmentView;
    }
    QStringList images;
    for (int i = 0; i < QVNThemeSortState::kItemCount; ++i)
        images.append(_sort.imageOf(i));
    auto *bar = new QVNSegmentView(QRectF(0, 0, ui::Screen::width(), kHeaderHeight), _sort.selectedIndex(),
                                   {QStringLiteral("编辑"), QStringLiteral("全网影响力"), QStringLiteral("涨幅"),
                                    QStringLiteral("龙头股")},
                                   images);
    bar->setBackgroundColor(kHeaderBackground);
    bar->setTextColor(kHeaderText);
    bar->setTextAligment(QVNSegmentButton::AlignmentLeft, 0);
    bar->setTextAligment(QVNSegmentButton::AlignmentCenter, 1);
    bar->setTextAligment(QVNSegmentButton::AlignmentRight, 2);
    bar->setTextAligment(QVNSegmentButton::AlignmentRight, 3);
    bar->setSelectedIndex(_sort.selectedIndex());
    const QPointer<QVNThemeVC> self = this;
    _headerTaps.set(bar->selectedSignal().subscribe([self](QVNSegmentButton *button) {
        if (self && button)
            self->segmentTapped(button->tag());
    }));
    _segmentView = bar;
    return bar;
}

void QVNThemeVC::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _rows.size() || !_rows.at(indexPath.row).theme)
        return;
    const QVNTopicModel &theme = *_rows.at(indexPath.row).theme;
    push(ScreenFactory::shared().makeThemeDetail(theme.name, theme.eCode));
}
