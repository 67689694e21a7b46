#include "Platform/UI/TableView.h"

#include "Platform/UI/Style.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TapGesture.h"

#include <algorithm>
#include <utility>

namespace ui {

TableView::TableView(Style style, QWidget *parent)
    : ScrollView(parent)
    , _style(style)
    , _rowHeight(style::kDefaultRowHeight)
    , _sectionHeaderHeight(style == Style::Grouped ? style::kGroupedHeaderHeight : 0)
    , _sectionFooterHeight(style == Style::Grouped ? style::kGroupedFooterHeight : 0)
    , _separatorColor(style::kSeparatorColor)
{
    setBackgroundColor(style == Style::Grouped ? style::kGroupedBackgroundColor : style::kPlainBackgroundColor);
    setAlwaysBounceVertical(true);
    // A row is selected only by a touch that lands on its cell (or a view inside it): one
    // on a pinned section header, a footer or anything else over the rows is theirs alone.
    _rowTap = new TapGesture(this);
    _rowTap->setShouldReceiveTouch([this](const QPointF &point) {
        _touchedCell = _allowsSelection ? cellTouchedAt<TableViewCell>(this, point) : nullptr;
        return _touchedCell != nullptr;
    });
    _disposables += _rowTap->actions().subscribe([this](GestureRecognizer *) {
        const QPointer<TableViewCell> cell = std::exchange(_touchedCell, nullptr);
        if (!cell)
            return;
        if (auto indexPath = indexPathForCell(cell))
            handleRowTap(*indexPath);
    });
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    _dataSource = dataSource;
    _loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    _delegate = delegate;
    if (_loaded)
        invalidateRowHeights();
}

void TableView::reloadData()
{
    _reloadPending = true;
    setNeedsLayout();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    if (!_loaded || _reloadPending) {
        reloadData();
        return;
    }
    for (const IndexPath &indexPath : indexPaths) {
        if (!_geometry.isValid(indexPath))
            continue;
        _rowsToMeasure.insert(indexPath);
        _rowsToReconfigure.insert(indexPath);
    }
    setNeedsLayout();
}

void TableView::reloadSections(const QList<int> &sections)
{
    if (!_loaded || _reloadPending || !_dataSource) {
        reloadData();
        return;
    }
    QList<IndexPath> rows;
    for (const int section : sections) {
        if (section < 0 || section >= _geometry.sectionCount())
            continue;
        // A section that grew or shrank moves every row below it: start over.
        if (qMax(0, _dataSource->numberOfRowsInSection(this, section)) != _geometry.rowCount(section)) {
            reloadData();
            return;
        }
        for (int row = 0; row < _geometry.rowCount(section); ++row)
            rows.append(IndexPath::forRow(row, section));
    }
    reloadRowsAtIndexPaths(rows);
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    if (!_loaded || _reloadPending) {
        reloadData();
        return;
    }
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const IndexPath &indexPath : std::as_const(sorted)) {
        if (indexPath.section < 0 || indexPath.section >= _geometry.sectionCount() || indexPath.row < 0
            || indexPath.row > _geometry.rowCount(indexPath.section)) {
            reloadData(); // a path outside the table: start over rather than guess
            return;
        }
        // In ascending order each path is already where it ends up.
        shiftRowsForInsertion(indexPath);
        _geometry.insertRow(indexPath, 0);
        _rowsToMeasure.insert(indexPath);
    }
    _restackPending = true;
    setNeedsLayout();
}

void TableView::invalidateRowHeights()
{
    _heightsInvalid = true;
    setNeedsLayout();
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    if (_reconfiguredCell && _reconfiguredCell->reuseIdentifier() == identifier) {
        // Configured again where it is: what it subscribed for its last configuration ends.
        TableViewCell *cell = std::exchange(_reconfiguredCell, nullptr);
        cell->reuseDisposables().dispose();
        return cell;
    }
    return _pool.dequeue(identifier);
}

void TableView::discardCell(TableViewCell *cell)
{
    if (!cell)
        return;
    qWarning("TableView: a cell of reuse identifier \"%s\" is of another class than asked",
             qPrintable(cell->reuseIdentifier()));
    _pool.enqueue(cell); // back where it came from; a shown one is put back by its row
}

View *TableView::dequeueReusableHeaderFooterView(const QString &identifier)
{
    return _sectionViews.dequeue(identifier);
}

void TableView::registerCellFactory(const QString &identifier, CellFactory factory)
{
    _pool.registerFactory(identifier, std::move(factory));
}

int TableView::numberOfSections() const
{
    settlePendingChanges();
    return _geometry.sectionCount();
}

int TableView::numberOfRowsInSection(int section) const
{
    settlePendingChanges();
    return _geometry.rowCount(section);
}

void TableView::setRowHeight(qreal height)
{
    _rowHeight = height;
    invalidateRowHeights();
}

void TableView::setUniformRowHeights(bool uniform)
{
    if (uniform == _uniformRowHeights)
        return;
    _uniformRowHeights = uniform;
    invalidateRowHeights();
}

void TableView::setSectionHeaderHeight(qreal height)
{
    _sectionHeaderHeight = height;
    invalidateRowHeights();
}

void TableView::setSectionFooterHeight(qreal height)
{
    _sectionFooterHeight = height;
    invalidateRowHeights();
}

void TableView::setTableHeaderView(View *view)
{
    if (view == _tableHeaderView)
        return;
    // A header is often replaced from a tap on itself: deleted once that tap is over.
    if (_tableHeaderView)
        _tableHeaderView->removeFromSuperview();
    _tableHeaderView = view;
    if (view)
        addSubview(view);
    relayout();
}

void TableView::setTableFooterView(View *view)
{
    if (view == _tableFooterView)
        return;
    if (_tableFooterView)
        _tableFooterView->removeFromSuperview();
    _tableFooterView = view;
    if (view)
        addSubview(view);
    relayout();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    _separatorStyle = style;
    refreshSeparators();
}

void TableView::setSeparatorColor(const QColor &color)
{
    _separatorColor = color;
    refreshSeparators();
}

void TableView::setAllowsSelection(bool allows)
{
    _allowsSelection = allows;
    if (!allows && _selected)
        deselectRowAtIndexPath(*_selected, false);
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    settlePendingChanges();
    return _geometry.rowRect(indexPath, bounds().width());
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    settlePendingChanges();
    if (section < 0 || section >= _geometry.sectionCount())
        return {};
    const TableGeometry::Section &s = _geometry.section(section);
    return {0, s.top, bounds().width(), s.headerHeight};
}

QRectF TableView::rectForFooterInSection(int section) const
{
    settlePendingChanges();
    if (section < 0 || section >= _geometry.sectionCount())
        return {};
    const TableGeometry::Section &s = _geometry.section(section);
    return {0, s.footerTop, bounds().width(), s.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &contentPoint) const
{
    settlePendingChanges();
    return _geometry.rowAt(contentPoint.y());
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    settlePendingChanges();
    for (auto it = _visibleCells.constBegin(); it != _visibleCells.constEnd(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    settlePendingChanges();
    QList<IndexPath> paths = _visibleCells.keys();
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleRows())
        cells.append(_visibleCells.value(path));
    return cells;
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    settlePendingChanges();
    return _visibleCells.value(indexPath);
}

View *TableView::headerViewForSection(int section) const
{
    settlePendingChanges();
    return _sectionViews.header(section);
}

View *TableView::footerViewForSection(int section) const
{
    settlePendingChanges();
    return _sectionViews.footer(section);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    settlePendingChanges();
    if (!isValid(indexPath))
        return;
    if (_selected && *_selected != indexPath)
        deselectRowAtIndexPath(*_selected, false);
    _selected = indexPath;
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    if (!_selected || *_selected != indexPath)
        return;
    _selected.reset();
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    settlePendingChanges();
    if (!isValid(indexPath))
        return;
    const QRectF row = rectForRowAtIndexPath(indexPath);
    const qreal height = bounds().height();
    const qreal current = contentOffset().y();
    if (position == ScrollPosition::None) {
        if (row.top() >= current + contentInset().top() && row.bottom() <= current + height - contentInset().bottom())
            return;
        position = row.top() < current ? ScrollPosition::Top : ScrollPosition::Bottom;
    }
    qreal y = current;
    switch (position) {
    case ScrollPosition::Top:
        y = row.top() - contentInset().top();
        break;
    case ScrollPosition::Middle:
        y = row.center().y() - height / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - height + contentInset().bottom();
        break;
    case ScrollPosition::None:
        break;
    }
    y = qBound(minimumContentOffset().y(), y, maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

bool TableView::tapRow(const IndexPath &indexPath)
{
    if (!cellForRowAtIndexPath(indexPath))
        return false;
    handleRowTap(indexPath);
    return true;
}

void TableView::contentOffsetDidChange()
{
    if (_applying)
        return; // the pass that moved the content lays the cells out when it is done
    if (hasPendingChanges())
        applyPendingChanges();
    else
        layoutVisible();
}

void TableView::layoutSubviews()
{
    if (hasPendingChanges())
        applyPendingChanges();
    else
        layoutVisible();
}

void TableView::settlePendingChanges() const
{
    // Reading the table brings in what its reloads have put off, so callers never see
    // rows or geometry from before their own reload.
    if (!_applying && hasPendingChanges())
        const_cast<TableView *>(this)->applyPendingChanges();
}

void TableView::relayout()
{
    if (!_loaded)
        return;
    _restackPending = true;
    setNeedsLayout(); // for when a pass is under way and this has to wait for the next
    applyPendingChanges();
}

bool TableView::hasPendingChanges() const
{
    return !_loaded || _reloadPending || _heightsInvalid || _restackPending || !_rowsToMeasure.isEmpty()
        || !_rowsToReconfigure.isEmpty() || bounds().width() != _loadedWidth;
}

void TableView::applyPendingChanges()
{
    if (_applying || _layingOutCells)
        return;
    _applying = true;
    QPointer<TableView> self(this);
    const bool everything = !_loaded || _reloadPending || !rowCountsMatch();
    if (everything) {
        loadEverything();
    } else {
        if (_heightsInvalid || bounds().width() != _loadedWidth) {
            // Heights may follow the width (wrapped text): ask them all, keep the cells.
            _heightsInvalid = false;
            for (int s = 0; s < _geometry.sectionCount(); ++s) {
                _geometry.setHeaderHeight(s, _delegate ? _delegate->heightForHeaderInSection(this, s)
                                                       : _sectionHeaderHeight);
                _geometry.setFooterHeight(s, _delegate ? _delegate->heightForFooterInSection(this, s)
                                                       : _sectionFooterHeight);
                if (_uniformRowHeights) {
                    _geometry.setUniformRowHeight(s, _rowHeight);
                    _restackPending = true;
                    continue;
                }
                for (int r = 0; r < _geometry.rowCount(s); ++r)
                    _rowsToMeasure.insert({s, r});
            }
            _loadedWidth = bounds().width();
        }
        measure();
    }
    if (!self)
        return;
    restack(everything);
    const QSet<IndexPath> rows = std::exchange(_rowsToReconfigure, {});
    reconfigureRows(rows);
    if (!self)
        return;
    _applying = false;
    layoutVisible();
}

void TableView::loadEverything()
{
    _loaded = true;
    _reloadPending = false;
    _heightsInvalid = false;
    _rowsToMeasure.clear();
    QList<TableGeometry::Section> sections;
    const int count = _dataSource ? qMax(0, _dataSource->numberOfSectionsInTableView(this)) : 0;
    for (int s = 0; s < count; ++s) {
        TableGeometry::Section section;
        section.headerHeight =
            qMax(0.0, _delegate ? _delegate->heightForHeaderInSection(this, s) : _sectionHeaderHeight);
        const int rows = qMax(0, _dataSource->numberOfRowsInSection(this, s));
        if (_uniformRowHeights) {
            section.uniformHeight = qMax(0.0, _rowHeight);
            section.uniformCount = rows;
        } else {
            section.rowHeights.reserve(rows);
            for (int r = 0; r < rows; ++r)
                section.rowHeights.append(askRowHeight({s, r}));
        }
        section.footerHeight =
            qMax(0.0, _delegate ? _delegate->heightForFooterInSection(this, s) : _sectionFooterHeight);
        sections.append(std::move(section));
    }
    _geometry.setSections(std::move(sections));
    _loadedWidth = bounds().width();
    _sectionViews.retire();
    _selected.reset();
    // Rows still on screen keep their cells and are configured again in place.
    _rowsToReconfigure.clear();
    const QList<IndexPath> shown = _visibleCells.keys();
    for (const IndexPath &path : shown) {
        if (_geometry.isValid(path))
            _rowsToReconfigure.insert(path);
        else
            _pool.enqueue(_visibleCells.take(path));
    }
    _restackPending = true;
}

bool TableView::rowCountsMatch() const
{
    const int sections = _dataSource ? qMax(0, _dataSource->numberOfSectionsInTableView(const_cast<TableView *>(this))) : 0;
    if (sections != _geometry.sectionCount())
        return false;
    for (int s = 0; s < sections; ++s) {
        if (qMax(0, _dataSource->numberOfRowsInSection(const_cast<TableView *>(this), s)) != _geometry.rowCount(s))
            return false;
    }
    return true;
}

void TableView::measure()
{
    const QSet<IndexPath> rows = std::exchange(_rowsToMeasure, {});
    for (const IndexPath &path : rows) {
        if (_geometry.isValid(path))
            _geometry.setRowHeight(path, askRowHeight(path));
    }
    if (!rows.isEmpty())
        _restackPending = true;
}

qreal TableView::askRowHeight(const IndexPath &indexPath) const
{
    if (_uniformRowHeights)
        return qMax(0.0, _rowHeight);
    return qMax(0.0, _delegate ? _delegate->heightForRowAtIndexPath(const_cast<TableView *>(this), indexPath)
                               : _rowHeight);
}

void TableView::restack(bool clampOffset)
{
    if (!_restackPending)
        return;
    _restackPending = false;
    const qreal oldHeight = contentSize().height();
    qreal height = _geometry.stack(_tableHeaderView ? _tableHeaderView->frame().height() : 0);
    if (_tableFooterView)
        height += _tableFooterView->frame().height();
    setContentSize(QSizeF(bounds().width(), height));
    placeTableViews();
    if ((clampOffset || height < oldHeight) && !isDragging()) {
        const QPointF high = maximumContentOffset();
        if (contentOffset().y() > high.y())
            setContentOffset(QPointF(contentOffset().x(), high.y()));
    }
}

void TableView::reconfigureRows(const QSet<IndexPath> &rows)
{
    if (!_dataSource)
        return;
    // Rows off screen, or scrolled out by this pass, are asked when they come into view.
    const QRectF visible(presentationContentOffset(), bounds().size());
    QList<IndexPath> shown;
    for (const IndexPath &path : _geometry.rowsBetween(visible.top(), visible.bottom())) {
        if (rows.contains(path) && _visibleCells.contains(path))
            shown.append(path);
    }
    QPointer<TableView> self(this);
    _layingOutCells = true;
    for (const IndexPath &path : std::as_const(shown)) {
        reconfigureCell(path);
        if (!self)
            return;
    }
    _layingOutCells = false;
}

void TableView::reconfigureCell(const IndexPath &indexPath)
{
    TableViewCell *old = _visibleCells.value(indexPath);
    _reconfiguredCell = old;
    TableViewCell *cell = _dataSource->cellForRowAtIndexPath(this, indexPath);
    _reconfiguredCell = nullptr;
    if (cell == old) {
        configureShownCell(cell, indexPath, _geometry.rowRect(indexPath, bounds().width()));
        return;
    }
    // The data source made another cell: the old one goes back to the pool.
    _visibleCells.remove(indexPath);
    _pool.enqueue(old);
    if (!cell)
        cell = new TableViewCell(); // an empty row rather than a hole
    adoptCell(cell);
    configureShownCell(cell, indexPath, _geometry.rowRect(indexPath, bounds().width()));
    _visibleCells.insert(indexPath, cell);
    if (_delegate)
        _delegate->willDisplayCell(this, cell, indexPath);
}

void TableView::configureShownCell(TableViewCell *cell, const IndexPath &indexPath, const QRectF &rect)
{
    cell->setFrame(rect);
    cell->setSelected(_selected == indexPath);
    const bool lastInGroup =
        _style == Style::Grouped && indexPath.row == _geometry.rowCount(indexPath.section) - 1;
    cell->setSeparator(_separatorStyle == SeparatorStyle::SingleLine && !lastInGroup, _separatorColor);
}

void TableView::shiftRowsForInsertion(const IndexPath &inserted)
{
    const auto shifted = [&inserted](const IndexPath &path) {
        return path.section == inserted.section && path.row >= inserted.row ? IndexPath{path.section, path.row + 1}
                                                                            : path;
    };
    QHash<IndexPath, TableViewCell *> cells;
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it)
        cells.insert(shifted(it.key()), it.value());
    _visibleCells = std::move(cells);
    if (_selected)
        _selected = shifted(*_selected);
    const auto shiftSet = [&shifted](QSet<IndexPath> &set) {
        QSet<IndexPath> moved;
        for (const IndexPath &path : std::as_const(set))
            moved.insert(shifted(path));
        set = std::move(moved);
    };
    shiftSet(_rowsToMeasure);
    shiftSet(_rowsToReconfigure);
}

void TableView::refreshSeparators()
{
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it)
        configureShownCell(it.value(), it.key(), it.value()->frame());
}

void TableView::placeTableViews()
{
    const qreal width = bounds().width();
    if (_tableHeaderView)
        _tableHeaderView->setFrame(0, 0, width, _tableHeaderView->frame().height());
    if (_tableFooterView) {
        const int sections = _geometry.sectionCount();
        const qreal top = sections == 0 ? (_tableHeaderView ? _tableHeaderView->frame().height() : 0)
                                        : _geometry.section(sections - 1).bottom;
        _tableFooterView->setFrame(0, top, width, _tableFooterView->frame().height());
    }
}

void TableView::layoutVisible()
{
    if (!_loaded || _layingOutCells || _applying)
        return;
    _layingOutCells = true;
    QPointer<TableView> self(this);
    const qreal width = bounds().width();
    const QRectF visible(presentationContentOffset(), bounds().size());

    const QList<IndexPath> wanted = _geometry.rowsBetween(visible.top(), visible.bottom());
    const QSet<IndexPath> wantedSet(wanted.cbegin(), wanted.cend());
    const QList<IndexPath> shown = _visibleCells.keys();
    for (const IndexPath &path : shown) {
        if (!wantedSet.contains(path))
            _pool.enqueue(_visibleCells.take(path));
    }
    for (const IndexPath &path : wanted) {
        const QRectF rect = _geometry.rowRect(path, width);
        if (TableViewCell *cell = _visibleCells.value(path)) {
            cell->setFrame(rect);
            continue;
        }
        TableViewCell *cell = _dataSource ? _dataSource->cellForRowAtIndexPath(this, path) : nullptr;
        if (!self)
            return;
        if (!cell)
            cell = new TableViewCell(); // an empty row rather than a hole
        adoptCell(cell);
        configureShownCell(cell, path, rect);
        _visibleCells.insert(path, cell);
        if (_delegate)
            _delegate->willDisplayCell(this, cell, path);
        if (!self)
            return;
    }
    _sectionViews.place(this, _geometry, visible, visible.top() + contentInset().top(),
                        _style == Style::Plain);
    _layingOutCells = false;
}

TableViewCell *TableView::adoptCell(TableViewCell *cell)
{
    _pool.remove(cell);
    if (cell->parentWidget() != this)
        addSubview(cell);
    cell->show();
    return cell;
}

void TableView::handleRowTap(const IndexPath &indexPath)
{
    if (!_allowsSelection || !isValid(indexPath))
        return;
    selectRowAtIndexPath(indexPath, false, ScrollPosition::None);
    if (_delegate)
        _delegate->didSelectRowAtIndexPath(this, indexPath);
}

bool TableView::isValid(const IndexPath &indexPath) const
{
    return _geometry.isValid(indexPath);
}

} // namespace ui
