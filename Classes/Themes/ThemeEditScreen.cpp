#include "Classes/Themes/ThemeEditScreen.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/ThemeEditCell.h"
#include "Classes/WatchList/StockEditScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

namespace themes {

namespace {

const QColor kFootFirst(30, 31, 43);
const QColor kFootGrey(68, 68, 68);
const QColor kFootBlue(90, 150, 255);
const QColor kGreyText(160, 160, 160);
constexpr qreal kFootFontSize = 20;
constexpr qreal kFootGap = 10;
constexpr qreal kFootLabelWidth = 200;
const QString kThemeEditCellId = QStringLiteral("cell");

QString footText(qsizetype count)
{
    return QStringLiteral("删除(%1)").arg(count);
}

} // namespace

ThemeEditScreen::ThemeEditScreen(QObject *parent)
    : core::BaseListScreen(parent)
{
}

ThemeEditScreen::~ThemeEditScreen() = default;

void ThemeEditScreen::viewDidLoad()
{
    core::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("自选题材"));
    setBackNavigationItem();
    _selectedSet.clear();
    int id = 0;
    for (core::FollowedThemeRecord entry : FollowedThemeStore::shared().dataSource()) {
        entry.selected = false;
        _rows.append({id++, entry});
    }
    tableView()->setAllowsSelection(false);
    addFootView();
}

void ThemeEditScreen::viewWillLayoutSubviews()
{
    core::BaseListScreen::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, 0, bounds.width(), bounds.height() - kFootHeight);
    if (_footView)
        _footView->setFrame(0, bounds.height() - kFootHeight, ui::Screen::width(), kFootHeight);
}

QList<core::FollowedThemeRecord> ThemeEditScreen::rows() const
{
    QList<core::FollowedThemeRecord> out;
    out.reserve(_rows.size());
    for (const Row &row : _rows)
        out.append(row.entry);
    return out;
}

ui::Label *ThemeEditScreen::footLabel() const
{
    return _footView ? qobject_cast<ui::Label *>(_footView->viewWithTag(kFootLabelTag)) : nullptr;
}

ui::ImageView *ThemeEditScreen::footImage() const
{
    return _footView ? qobject_cast<ui::ImageView *>(_footView->viewWithTag(kFootImageTag)) : nullptr;
}

void ThemeEditScreen::addFootView()
{
    const qreal screenWidth = ui::Screen::width();
    _footView = new ui::View(view());
    _footView->setFrame(0, view()->bounds().height() - kFootHeight, screenWidth, kFootHeight);
    _footView->setBackgroundColor(kFootFirst);

    const ui::Image icon = ui::Image::named(QStringLiteral("delete_u.png"));
    auto *image = new ui::ImageView(_footView);
    image->setTag(kFootImageTag);
    image->setImage(icon);
    auto *label = new ui::Label(_footView);
    label->setTag(kFootLabelTag);
    label->setFont(ui::Font::systemFontOfSize(kFootFontSize));
    label->setTextColor(kGreyText);
    label->setText(footText(0));
    // Image and text are centred as one group for "删除(0)"; longer counts keep the place.
    const qreal textWidth = ui::Label::widthOfText(label->text(), label->font());
    const QSizeF iconSize = icon.size();
    const qreal iconX = screenWidth / 2 - (textWidth + iconSize.width() + kFootGap) / 2;
    image->setFrame(iconX, (kFootHeight - iconSize.height()) / 2, iconSize.width(), iconSize.height());
    label->setFrame(iconX + iconSize.width() + kFootGap, 0, kFootLabelWidth, kFootHeight);

    _footButton = new ui::Button(_footView);
    _footButton->setFrame(0, 0, screenWidth, kFootHeight);
    _disposables.add(_footButton->clicks().subscribe([this](reactive::Unit) { deleteSelected(); }));
}

void ThemeEditScreen::updateFootView()
{
    ui::Label *label = footLabel();
    ui::ImageView *image = footImage();
    if (!_footView || !label || !image)
        return;
    const bool selected = !_selectedSet.isEmpty();
    label->setText(footText(_selectedSet.size()));
    label->setTextColor(selected ? QColor(Qt::white) : kGreyText);
    image->setImage(ui::Image::named(selected ? QStringLiteral("delete_s.png") : QStringLiteral("delete_u.png")));
    _footView->setBackgroundColor(selected ? kFootBlue : kFootGrey);
}

int ThemeEditScreen::rowOf(int id) const
{
    for (int i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i).id == id)
            return i;
    }
    return -1;
}

void ThemeEditScreen::select(int id, ui::Button *button)
{
    button->setSelected(!button->isSelected());
    if (button->isSelected())
        _selectedSet.insert(id);
    else
        _selectedSet.remove(id);
    updateFootView();
}

void ThemeEditScreen::setTop(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    tableView()->reloadData();
    const QString eCode = _rows.at(row).entry.theme ? _rows.at(row).entry.theme->eCode : QString();
    if (!watchlist::StockEditScreen::setTopTaken(
            this, FollowedThemeStore::shared().settopThemeWithCode(eCode, row), _requests))
        return;
    _rows.move(row, 0);
    tableView()->reloadData();
}

void ThemeEditScreen::deleteSelected()
{
    using Picked = watchlist::StockEditScreen::PickedRow<int>;
    QList<Picked> picked; // in row order
    for (const Row &row : std::as_const(_rows)) {
        if (!_selectedSet.contains(row.id) || !row.entry.theme)
            continue;
        const QString iCode = row.entry.theme->iCode;
        picked.append({row.id, row.entry.theme->eCode,
                       [iCode] { return core::DatabaseStore::shareManager().deletePortfolioTheme(iCode); }});
    }
    watchlist::StockEditScreen::deletePicked<int>(
        this, picked,
        [](const QStringList &codes) { return FollowedThemeStore::shared().deletePortfolioTopicWithCode(codes); },
        [this](const QSet<int> &ids) { removeRows(ids); }, _requests);
}

void ThemeEditScreen::removeRows(const QSet<int> &ids)
{
    _rows.removeIf([&](const Row &row) { return ids.contains(row.id); });
    _selectedSet.subtract(ids);
    tableView()->reloadData();
    updateFootView();
}

int ThemeEditScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *ThemeEditScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<ThemeEditCell>(kThemeEditCellId);
    cell->setBackgroundColor(Qt::black);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    Row &row = _rows[indexPath.row];
    row.entry.selected = _selectedSet.contains(row.id);
    cell->configureCell(row.entry);
    const int id = row.id;
    cell->reuseDisposables() += cell->selectSignal().subscribe(reactive::guard(this, [this, id](ui::Button *button) {
        if (button)
            select(id, button);
    }));
    cell->reuseDisposables() += cell->settopSignal().subscribe(reactive::guard(this, [this, id](ui::Button *) {
        setTop(id);
    }));
    return cell;
}

qreal ThemeEditScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return ThemeEditCell::kRowHeight;
}

qreal ThemeEditScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

ui::View *ThemeEditScreen::viewForHeaderInSection(ui::TableView *, int)
{
    return watchlist::StockEditScreen::makeListHeader();
}

} // namespace themes
