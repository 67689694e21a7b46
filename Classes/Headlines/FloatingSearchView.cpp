/*
 * Runs stock lookups and shows their matches in a table that floats over a dimmed backdrop. The
 * constructor builds the backdrop and the table (through tableView(), which creates it on first
 * call), installs a tap recogniser that skips touches on rows, and starts a first lookup.
 * searchStocksWithKey() keeps one lookup subscription in _lookup and replaces it on each call.
 * Each reply goes through matchesOf() into _dataSource, and the table is reloaded. The data-source
 * and delegate methods read _dataSource, and a selected row's record goes out on
 * _selectedCellSignal.
 */
#include "Classes/Headlines/FloatingSearchView.h"

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Headlines/FloatingSearchCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGesture.h"


namespace headlines {

namespace {

const QString kFirstKey = QStringLiteral("6");
constexpr qreal kBackdropAlpha = 0.6;
constexpr qreal kTableInset = 20;
constexpr qreal kTableCornerRadius = 8;
const QColor kBackdropColor = Qt::black;
const QColor kTableColor(30, 31, 43);
const QColor kRowColor(32, 39, 65);

// The matches of a lookup reply: its first result's first group. Any level missing or
// empty gives none.
QList<core::models::CodeMatchRecord> matchesOf(const core::realtime::MarketReplyRecord &message)
{
    const auto &lookups = message.data().RepDataJianPanBaoShuChu;
    if (lookups.isEmpty() || lookups.first().JieGuo.isEmpty())
        return {};
    return lookups.first().JieGuo.first().ShuJu;
}

} // namespace

FloatingSearchView::FloatingSearchView(QWidget *parent)
    : ui::View(parent)
{
    _backGroundView = new ui::View(this);
    _backGroundView->setBackgroundColor(kBackdropColor);
    _backGroundView->setAlpha(kBackdropAlpha);
    // tableView() creates and configures the table on this first call, so _tableView is set from
    // here on.
    addSubview(tableView());

    _tap = new ui::TapGesture(this);
    // Taps on rows are left to the table so that they select the row; every other tap reaches the
    // recogniser.
    _tap->setShouldReceiveTouch([this](const QPointF &point) { return !isOnRow(point); });

    searchStocksWithKey(kFirstKey);
}

FloatingSearchView::~FloatingSearchView()
{
    // The table outlives this object's own members by a moment (children go last).
    _tableView->setDataSource(nullptr);
    _tableView->setDelegate(nullptr);
}

ui::TableView *FloatingSearchView::tableView()
{
    if (_tableView)
        return _tableView;
    _tableView = new ui::TableView(ui::TableView::Style::Plain, this);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setCornerRadius(kTableCornerRadius);
    _tableView->setClipsToBounds(true);
    _tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    _tableView->setBackgroundColor(kTableColor);
    _tableView->setRowHeight(kRowHeight);
    // The factory makes the FloatingSearchCell type that cellForRowAtIndexPath() dequeues under
    // the same identifier.
    _tableView->registerCellFactory(QString::fromLatin1(kCellIdentifier), [](const QString &identifier) {
        return new FloatingSearchCell(identifier);
    });
    return _tableView;
}

reactive::Signal<ui::GestureRecognizer *> FloatingSearchView::tapViewSignal() const
{
    return _tap->actions();
}

void FloatingSearchView::setMaxHeight(qreal maxHeight)
{
    _maxHeight = maxHeight;
    setNeedsLayout();
}

void FloatingSearchView::searchStocksWithKey(const QString &key)
{
    // set() puts the new subscription in place of the previous one, and guard() ties the handler
    // to this view.
    _lookup.set(_searchViewModel.searchStockWithKey(key).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
            showReply(message);
        })));
}

void FloatingSearchView::showReply(const core::realtime::MarketReplyRecord &message)
{
    // The matches replace the old list wholesale; a reply with no matches empties the table.
    _dataSource = matchesOf(message);
    _tableView->reloadData();
}

void FloatingSearchView::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    _backGroundView->setFrame(bounds);
    // The backdrop fills the view; the table is inset 20 on each side at the top. With maxHeight
    // 300 the table is 300 high, and with maxHeight 800 it is 500 high.
    _tableView->setFrame(kTableInset, 0, qMax<qreal>(0, bounds.width() - 2 * kTableInset),
                         qMin(_maxHeight, kMaxTableHeight));
}

bool FloatingSearchView::isOnRow(const QPointF &point) const
{
    if (!_tableView || _tableView->isHidden())
        return false;
    // The point is converted into the table's coordinates before it is tested against the table's
    // rectangle.
    const QPointF inTable = convertPoint(point, _tableView);
    if (!QRectF(_tableView->rect()).contains(inTable))
        return false;
    // Adding the content offset turns the visible point into a content point, so a scrolled table
    // still finds the right row; a point below the last row finds none.
    return _tableView->indexPathForRowAtPoint(inTable + _tableView->contentOffset()).has_value();
}

int FloatingSearchView::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_dataSource.size());
}

ui::TableViewCell *FloatingSearchView::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<FloatingSearchCell>(QString::fromLatin1(kCellIdentifier));
    cell->setBackgroundColor(kRowColor);
    // value() yields a default-constructed record for a row out of range instead of failing.
    cell->configureCell(_dataSource.value(indexPath.row));
    return cell;
}

qreal FloatingSearchView::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

void FloatingSearchView::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Rows outside _dataSource send nothing.
    if (indexPath.row < 0 || indexPath.row >= _dataSource.size())
        return;
    // Sent last, as a subscriber may close the list. It must close it with
    // removeFromSuperview() (a deferred delete), never delete it during this call.
    _selectedCellSignal.sendNext(_dataSource.at(indexPath.row));
}

} // namespace headlines
