#include "Classes/WatchList/StockEditScreen.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/StockEditCell.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

#include <QDebug>

#include <memory>

namespace watchlist {

namespace {

const QColor kFootGrey(68, 68, 68);
const QColor kFootBlue(90, 150, 255);
const QColor kGreyText(160, 160, 160);
constexpr qreal kFootFontSize = 20;
constexpr qreal kFootGap = 10;
constexpr qreal kFootLabelWidth = 200;
constexpr qreal kHeaderFontSize = 15;
constexpr qreal kHeaderNameLeft = 55;
constexpr qreal kHeaderRightMargin = 10;
const QString kEditCellId = QStringLiteral("cell");

QString footText(qsizetype count)
{
    return QStringLiteral("删除(%1)").arg(count);
}

} // namespace

StockEditScreen::StockEditScreen(QObject *parent)
    : core::BaseListScreen(parent)
{
}

StockEditScreen::~StockEditScreen() = default;

void StockEditScreen::viewDidLoad()
{
    core::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("自选股"));
    setBackNavigationItem();
    _selectedSet.clear();
    _rows = WatchListStore::shared().dataSource();
    for (core::WatchedStockRecord &entry : _rows)
        entry.selected = false;
    tableView()->setAllowsSelection(false);
    addFootView();
}

void StockEditScreen::viewWillLayoutSubviews()
{
    core::BaseListScreen::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, 0, bounds.width(), bounds.height() - kFootHeight);
    if (_footView)
        _footView->setFrame(0, bounds.height() - kFootHeight, ui::Screen::width(), kFootHeight);
}

void StockEditScreen::addFootView()
{
    const qreal screenWidth = ui::Screen::width();
    _footView = new ui::View(view());
    _footView->setFrame(0, view()->bounds().height() - kFootHeight, screenWidth, kFootHeight);
    _footIcon = new ui::ImageView(_footView);
    _footLabel = new ui::Label(_footView);
    _footLabel->setFont(ui::Font::systemFontOfSize(kFootFontSize));
    _footButton = new ui::Button(_footView);
    _footButton->setFrame(0, 0, screenWidth, kFootHeight);
    _disposables.add(_footButton->clicks().subscribe([this](reactive::Unit) { deleteSelected(); }));
    updateFootView();
}

void StockEditScreen::updateFootView()
{
    if (!_footView)
        return;
    const bool picked = !_selectedSet.isEmpty();
    _footView->setBackgroundColor(picked ? kFootBlue : kFootGrey);
    _footLabel->setText(footText(_selectedSet.size()));
    _footLabel->setTextColor(picked ? QColor(Qt::white) : kGreyText);
    const ui::Image icon = ui::Image::named(picked ? QStringLiteral("delete_s.png") : QStringLiteral("delete_u.png"));
    _footIcon->setImage(icon);
    // Icon and text are centred together as one group.
    const qreal screenWidth = ui::Screen::width();
    const qreal textWidth = ui::Label::widthOfText(_footLabel->text(), _footLabel->font());
    const QSizeF iconSize = icon.size();
    const qreal iconX = screenWidth / 2 - (textWidth + iconSize.width() + kFootGap) / 2;
    _footIcon->setFrame(iconX, (kFootHeight - iconSize.height()) / 2, iconSize.width(), iconSize.height());
    _footLabel->setFrame(iconX + iconSize.width() + kFootGap, 0, kFootLabelWidth, kFootHeight);
}

bool StockEditScreen::isLoggedIn()
{
    return !core::SettingsStore::getLoginToken().isEmpty();
}

bool StockEditScreen::setTopTaken(core::BaseScreen *screen, const reactive::Signal<QJsonObject> &request,
                                  reactive::CompositeDisposable &requests)
{
    const auto refused = std::make_shared<bool>(false);
    const bool local = !isLoggedIn();
    requests.add(request.subscribe(
        [refused, local](const QJsonObject &reply) {
            if (local && !StockSearchRequests::isOk(reply)) {
                *refused = true;
                return;
            }
            qInfo().noquote() << QStringLiteral("置顶成功！");
        },
        [](const reactive::Error &) {}));
    if (*refused)
        showWriteFailed(screen->view());
    return !*refused;
}

void StockEditScreen::deleteSelected()
{
    QList<PickedRow<QString>> picked; // in row order
    for (const core::WatchedStockRecord &entry : std::as_const(_rows)) {
        if (!_selectedSet.contains(entry.eCode))
            continue;
        const QString code = entry.eCode;
        picked.append({code, code, [code] { return core::DatabaseStore::shareManager().deletePortfolioStock(code); }});
    }
    deletePicked<QString>(
        this, picked, [](const QStringList &codes) { return WatchListStore::shared().delPortfolioStockWithCode(codes); },
        [this](const QSet<QString> &codes) { removeRows(codes); }, _requests);
}

void StockEditScreen::removeRows(const QSet<QString> &codes)
{
    _rows.removeIf([&](const core::WatchedStockRecord &entry) { return codes.contains(entry.eCode); });
    for (const QString &code : codes)
        _selectedSet.remove(code);
    tableView()->reloadData();
    updateFootView();
}

void StockEditScreen::pick(const QString &code, bool selected)
{
    if (selected)
        _selectedSet.insert(code);
    else
        _selectedSet.remove(code);
    updateFootView();
}

void StockEditScreen::setTop(const QString &code)
{
    const auto it = std::find_if(_rows.begin(), _rows.end(),
                                 [&](const core::WatchedStockRecord &entry) { return entry.eCode == code; });
    if (it == _rows.end())
        return;
    const int row = int(it - _rows.begin());
    if (!setTopTaken(this, WatchListStore::shared().settopStockWithCode(code, row), _requests))
        return;
    _rows.move(row, 0);
    tableView()->reloadData();
}

int StockEditScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *StockEditScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                              const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<StockEditCell>(kEditCellId);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    core::WatchedStockRecord &entry = _rows[indexPath.row];
    entry.selected = _selectedSet.contains(entry.eCode);
    cell->configureCell(entry);
    cell->setBackgroundColor(Qt::black);
    const QString code = entry.eCode;
    cell->reuseDisposables() += cell->selectSignal().subscribe(reactive::guard(this, [this, code](ui::Button *button) {
        if (button)
            pick(code, button->isSelected());
    }));
    cell->reuseDisposables() += cell->settopSignal().subscribe(reactive::guard(this, [this, code](ui::Button *) {
        setTop(code);
    }));
    return cell;
}

qreal StockEditScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return StockEditCell::kRowHeight;
}

qreal StockEditScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

ui::View *StockEditScreen::viewForHeaderInSection(ui::TableView *, int)
{
    return makeListHeader();
}

ui::View *StockEditScreen::makeListHeader()
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, kHeaderHeight);
    header->setBackgroundColor(kFootGrey);
    const QFont font = ui::Font::systemFontOfSize(kHeaderFontSize);
    auto *name = new ui::Label(header);
    name->setFont(font);
    name->setTextColor(kGreyText);
    name->setText(QStringLiteral("名称代码"));
    name->setFrame(kHeaderNameLeft, 0, w / 2, kHeaderHeight);
    auto *top = new ui::Label(header);
    top->setFont(font);
    top->setTextColor(kGreyText);
    top->setText(QStringLiteral("置顶"));
    top->setTextAlignment(Qt::AlignRight);
    top->setFrame(w / 2, 0, w / 2 - kHeaderRightMargin, kHeaderHeight);
    return header;
}

} // namespace watchlist
