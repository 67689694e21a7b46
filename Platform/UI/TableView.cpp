#include "Platform/UI/TableView.h"

#include "Platform/UI/Style.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TapGesture.h"

#include <algorithm>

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
    _rowTap = new TapGesture(this);
    _rowTap->setShouldReceiveTouch([this](const QPointF &point) {
        return _allowsSelection && indexPathForRowAtPoint(point + contentOffset()).has_value();
    });
    _disposables += _rowTap->actions().subscribe([this](GestureRecognizer *gesture) {
        if (auto indexPath = indexPathForRowAtPoint(gesture->locationInView() + contentOffset()))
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
        setNeedsLayout();
}

void TableView::reloadData()
{
    if (_layingOutCells) {
        // Asked from inside a cell or display call: reload once the pass is over.
        if (!_reloadQueued) {
            _reloadQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    _reloadQueued = false;
                    reloadData();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    _loaded = true;
    const QList<TableViewCell *> cells = _visibleCells.values();
    _visibleCells.clear();
    for (TableViewCell *cell : cells)
        enqueue(cell);
    clearSectionViews();
    _selected.reset();
    loadSections();
    placeTableViews();
    if (!isDragging()) {
        const QPointF high = maximumContentOffset();
        if (contentOffset().y() > high.y())
            setContentOffset(QPointF(contentOffset().x(), high.y()));
    }
    layoutVisible();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    if (!_loaded) {
        reloadData();
        return;
    }
    for (const IndexPath &indexPath : indexPaths) {
        if (TableViewCell *cell = _visibleCells.take(indexPath))
            enqueue(cell);
    }
    relayout();
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    auto it = _pool.find(identifier);
    if (it != _pool.end() && !it->isEmpty()) {
        TableViewCell *cell = it->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    if (const auto factory = _factories.value(identifier))
        return factory(identifier);
    return nullptr;
}

void TableView::registerCellFactory(const QString &identifier, CellFactory factory)
{
    _factories.insert(identifier, std::move(factory));
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < _sections.size() ? int(_sections.at(section).rowTops.size()) : 0;
}

void TableView::setRowHeight(qreal height)
{
    _rowHeight = height;
    relayout();
}

void TableView::setSectionHeaderHeight(qreal height)
{
    _sectionHeaderHeight = height;
    relayout();
}

void TableView::setSectionFooterHeight(qreal height)
{
    _sectionFooterHeight = height;
    relayout();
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
    relayout();
}

void TableView::setSeparatorColor(const QColor &color)
{
    _separatorColor = color;
    relayout();
}

void TableView::setAllowsSelection(bool allows)
{
    _allowsSelection = allows;
    if (!allows && _selected)
        deselectRowAtIndexPath(*_selected, false);
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    if (!isValid(indexPath))
        return {};
    const Section &section = _sections.at(indexPath.section);
    return {0, section.rowTops.at(indexPath.row), bounds().width(), section.rowHeights.at(indexPath.row)};
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= _sections.size())
        return {};
    const Section &s = _sections.at(section);
    return {0, s.top, bounds().width(), s.headerHeight};
}

QRectF TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= _sections.size())
        return {};
    const Section &s = _sections.at(section);
    return {0, s.footerTop, bounds().width(), s.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &contentPoint) const
{
    const qreal y = contentPoint.y();
    for (int s = 0; s < _sections.size(); ++s) {
        const Section &section = _sections.at(s);
        if (y < section.top || y >= section.bottom)
            continue;
        for (int r = 0; r < section.rowTops.size(); ++r) {
            const qreal top = section.rowTops.at(r);
            if (y >= top && y < top + section.rowHeights.at(r))
                return IndexPath{s, r};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    for (auto it = _visibleCells.constBegin(); it != _visibleCells.constEnd(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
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
    return _visibleCells.value(indexPath);
}

View *TableView::headerViewForSection(int section) const
{
    return _headerViews.value(section);
}

View *TableView::footerViewForSection(int section) const
{
    return _footerViews.value(section);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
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
    layoutVisible();
}

void TableView::layoutSubviews()
{
    if (!_loaded)
        reloadData();
    else if (bounds().width() != _loadedWidth)
        relayout();
    else
        layoutVisible();
}

void TableView::relayout()
{
    if (!_loaded)
        return;
    loadSections();
    placeTableViews();
    layoutVisible();
}

void TableView::loadSections()
{
    _sections.clear();
    const int sections = _dataSource ? qMax(0, _dataSource->numberOfSectionsInTableView(this)) : 0;
    qreal y = _tableHeaderView ? _tableHeaderView->frame().height() : 0;
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.top = y;
        section.headerHeight = qMax(0.0, _delegate ? _delegate->heightForHeaderInSection(this, s) : _sectionHeaderHeight);
        y += section.headerHeight;
        const int rows = qMax(0, _dataSource->numberOfRowsInSection(this, s));
        for (int r = 0; r < rows; ++r) {
            const qreal height = qMax(0.0, _delegate ? _delegate->heightForRowAtIndexPath(this, {s, r}) : _rowHeight);
            section.rowTops.append(y);
            section.rowHeights.append(height);
            y += height;
        }
        section.footerTop = y;
        section.footerHeight = qMax(0.0, _delegate ? _delegate->heightForFooterInSection(this, s) : _sectionFooterHeight);
        y += section.footerHeight;
        section.bottom = y;
        _sections.append(section);
    }
    if (_tableFooterView)
        y += _tableFooterView->frame().height();
    _loadedWidth = bounds().width();
    setContentSize(QSizeF(_loadedWidth, y));
}

void TableView::placeTableViews()
{
    const qreal width = bounds().width();
    if (_tableHeaderView)
        _tableHeaderView->setFrame(0, 0, width, _tableHeaderView->frame().height());
    if (_tableFooterView) {
        const qreal top = _sections.isEmpty()
            ? (_tableHeaderView ? _tableHeaderView->frame().height() : 0)
            : _sections.last().bottom;
        _tableFooterView->setFrame(0, top, width, _tableFooterView->frame().height());
    }
}

void TableView::layoutVisible()
{
    if (!_loaded || _layingOutCells)
        return;
    _layingOutCells = true;
    QPointer<TableView> self(this);
    const qreal width = bounds().width();
    const QRectF visible(contentOffset(), bounds().size());

    QList<IndexPath> wanted;
    for (int s = 0; s < _sections.size(); ++s) {
        const Section &section = _sections.at(s);
        if (section.bottom <= visible.top() || section.top >= visible.bottom())
            continue;
        for (int r = 0; r < section.rowTops.size(); ++r) {
            const qreal top = section.rowTops.at(r);
            const qreal height = section.rowHeights.at(r);
            if (height <= 0 || top + height <= visible.top() || top >= visible.bottom())
                continue;
            wanted.append({s, r});
        }
    }
    const QList<IndexPath> shown = _visibleCells.keys();
    for (const IndexPath &path : shown) {
        if (!wanted.contains(path))
            enqueue(_visibleCells.take(path));
    }
    for (const IndexPath &path : std::as_const(wanted)) {
        const Section &section = _sections.at(path.section);
        const QRectF rect(0, section.rowTops.at(path.row), width, section.rowHeights.at(path.row));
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
        cell->setFrame(rect);
        cell->setSelected(_selected == path);
        const bool lastInGroup = _style == Style::Grouped && path.row == section.rowTops.size() - 1;
        cell->setSeparator(_separatorStyle == SeparatorStyle::SingleLine && !lastInGroup, _separatorColor);
        _visibleCells.insert(path, cell);
        if (_delegate)
            _delegate->willDisplayCell(this, cell, path);
        if (!self)
            return;
    }
    placeSectionViews(visible);
    _layingOutCells = false;
}

void TableView::placeSectionViews(const QRectF &visible)
{
    const qreal width = bounds().width();
    const qreal pinnedTop = contentOffset().y() + contentInset().top();
    for (int s = 0; s < _sections.size(); ++s) {
        const Section &section = _sections.at(s);
        const bool inView = section.bottom > visible.top() && section.top < visible.bottom();

        if (inView && section.headerHeight > 0) {
            if (!_headerViews.contains(s)) {
                View *view = _delegate ? _delegate->viewForHeaderInSection(this, s) : nullptr;
                _headerViews.insert(s, view);
                if (view)
                    addSubview(view);
            }
            if (View *view = _headerViews.value(s)) {
                qreal y = section.top;
                if (_style == Style::Plain)
                    y = qMin(qMax(section.top, pinnedTop), section.footerTop - section.headerHeight);
                view->setFrame(0, y, width, section.headerHeight);
                view->show();
                view->raise();
            }
        } else if (View *view = _headerViews.value(s)) {
            view->hide();
        }

        if (inView && section.footerHeight > 0) {
            if (!_footerViews.contains(s)) {
                View *view = _delegate ? _delegate->viewForFooterInSection(this, s) : nullptr;
                _footerViews.insert(s, view);
                if (view)
                    addSubview(view);
            }
            if (View *view = _footerViews.value(s)) {
                view->setFrame(0, section.footerTop, width, section.footerHeight);
                view->show();
            }
        } else if (View *view = _footerViews.value(s)) {
            view->hide();
        }
    }
}

TableViewCell *TableView::adoptCell(TableViewCell *cell)
{
    for (auto &pooled : _pool)
        pooled.removeAll(cell);
    if (cell->parentWidget() != this)
        addSubview(cell);
    cell->show();
    return cell;
}

void TableView::enqueue(TableViewCell *cell)
{
    if (!cell)
        return;
    cell->hide();
    cell->setSelected(false);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    QList<TableViewCell *> &pooled = _pool[cell->reuseIdentifier()];
    if (!pooled.contains(cell))
        pooled.append(cell);
}

void TableView::clearSectionViews()
{
    const auto drop = [](QHash<int, QPointer<View>> &views) {
        for (const auto &view : std::as_const(views)) {
            if (view) {
                view->hide();
                view->deleteLater();
            }
        }
        views.clear();
    };
    drop(_headerViews);
    drop(_footerViews);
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
    return indexPath.section >= 0 && indexPath.section < _sections.size() && indexPath.row >= 0
        && indexPath.row < _sections.at(indexPath.section).rowTops.size();
}

} // namespace ui
