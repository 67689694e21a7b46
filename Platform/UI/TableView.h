#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableCellPool.h"
#include "Platform/UI/TableGeometry.h"
#include "Platform/UI/TableSectionViews.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>
#include <type_traits>

namespace ui {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class TapGesture;

// A vertical list of rows in sections, drawn from a data source. Only the rows in
// view have cells; a cell that scrolls out goes to a pool by its reuse identifier.
// Plain tables keep a section's header at the top while the section scrolls under
// it; grouped ones scroll headers with their rows.
//
// Changes are coalesced: reloadData(), reloadRowsAtIndexPaths(), insertRowsAtIndexPaths()
// and invalidateRowHeights() only note what is out of date, and the next layout pass
// (or the first read of the table's rows or geometry, whichever comes first) brings it
// in once. Heights are kept: a row's height is asked again only when the row is
// reloaded or inserted, on a full reload, when the width changes, or after
// invalidateRowHeights(). A visible row that is reloaded keeps its cell: while the data
// source configures the row, dequeueReusableCell() with the cell's identifier hands
// back that same cell (without prepareForReuse()).
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    using CellFactory = std::function<TableViewCell *(const QString &identifier)>;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    [[nodiscard]] Style style() const { return _style; }
    [[nodiscard]] TableViewDataSource *dataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource *dataSource);
    [[nodiscard]] TableViewDelegate *delegate() const { return _delegate; }
    void setDelegate(TableViewDelegate *delegate);

    // Asks for everything again (sections, rows, heights, cells) at the next layout
    // pass; the selection is cleared.
    void reloadData();
    // Asks again for these rows' heights and cells; visible ones are reconfigured in place.
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    // Asks again for these sections' rows (their count may have changed), heights and
    // cells; the other sections keep theirs unless the counts no longer add up.
    void reloadSections(const QList<int> &sections);
    // The data source already has these rows (paths as they are after the insertion);
    // only their heights are asked. A count that does not add up reloads everything.
    void insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    // Asks every row, header and footer height again at the next layout pass; cells stay.
    void invalidateRowHeights();

    // A pooled cell for `identifier` (prepared for reuse), a new one from the factory
    // registered for it, or null.
    [[nodiscard]] TableViewCell *dequeueReusableCell(const QString &identifier);
    // The same, of the data source's own cell class: a pooled or registered cell of that
    // class, or a new `Cell(identifier)` (a new `Cell()` for a class that knows its own
    // identifier). Never null.
    template <class Cell>
    [[nodiscard]] Cell *dequeueReusableCell(const QString &identifier)
    {
        TableViewCell *cell = dequeueReusableCell(identifier);
        if (auto *typed = qobject_cast<Cell *>(cell))
            return typed;
        discardCell(cell); // one identifier, two classes: a fault of the data source
        if constexpr (std::is_constructible_v<Cell, const QString &>)
            return new Cell(identifier);
        else
            return new Cell();
    }
    void registerCellFactory(const QString &identifier, CellFactory factory);

    // While the delegate is asked for a section's header or footer: the view it gave for
    // that section before the last reload, if it gave it under this identifier; else null.
    // Kept views stay where they are (a press on them survives a reload) and are
    // configured again in place.
    [[nodiscard]] View *dequeueReusableHeaderFooterView(const QString &identifier);

    [[nodiscard]] int numberOfSections() const;
    [[nodiscard]] int numberOfRowsInSection(int section) const;

    [[nodiscard]] qreal rowHeight() const { return _rowHeight; }
    void setRowHeight(qreal height);
    // Every row is rowHeight() high and the delegate is not asked for row heights: a
    // reload then costs the same for ten rows or ten thousand. Off by default.
    [[nodiscard]] bool uniformRowHeights() const { return _uniformRowHeights; }
    void setUniformRowHeights(bool uniform);
    // Plain: 0 by default; grouped: 18.
    [[nodiscard]] qreal sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height);
    [[nodiscard]] qreal sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(qreal height);

    // Above the first section / below the last, at their own height, table-wide. Owned;
    // a replaced one is hidden at once and deleted when the event loop runs.
    [[nodiscard]] View *tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(View *view);
    [[nodiscard]] View *tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(View *view);

    [[nodiscard]] SeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    [[nodiscard]] QColor separatorColor() const { return _separatorColor; }
    void setSeparatorColor(const QColor &color);
    [[nodiscard]] bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows);

    // Geometry, in content coordinates.
    [[nodiscard]] QRectF rectForRowAtIndexPath(const IndexPath &indexPath) const;
    [[nodiscard]] QRectF rectForHeaderInSection(int section) const;
    [[nodiscard]] QRectF rectForFooterInSection(int section) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &contentPoint) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;

    // What is on screen now.
    [[nodiscard]] QList<IndexPath> indexPathsForVisibleRows() const;
    [[nodiscard]] QList<TableViewCell *> visibleCells() const;
    [[nodiscard]] TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    [[nodiscard]] View *headerViewForSection(int section) const;
    [[nodiscard]] View *footerViewForSection(int section) const;

    // Selection from code does not call the delegate.
    void selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    [[nodiscard]] std::optional<IndexPath> indexPathForSelectedRow() const { return _selected; }

    void scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);

    // What a tap on a visible row does; false when the row is not on screen.
    bool tapRow(const IndexPath &indexPath);

protected:
    void contentOffsetDidChange() override;
    void layoutSubviews() override;
    void settlePendingChanges() const override;

private:
    [[nodiscard]] bool hasPendingChanges() const;
    void applyPendingChanges();
    void loadEverything();
    [[nodiscard]] bool rowCountsMatch() const;
    void measure();
    void restack(bool clampOffset);
    void reconfigureRows(const QSet<IndexPath> &rows);
    void reconfigureCell(const IndexPath &indexPath);
    void configureShownCell(TableViewCell *cell, const IndexPath &indexPath, const QRectF &rect);
    [[nodiscard]] qreal askRowHeight(const IndexPath &indexPath) const;
    void shiftRowsForInsertion(const IndexPath &inserted);
    void refreshSeparators();
    void placeTableViews();
    void layoutVisible();
    TableViewCell *adoptCell(TableViewCell *cell);
    void discardCell(TableViewCell *cell);
    void handleRowTap(const IndexPath &indexPath);
    void relayout();
    [[nodiscard]] bool isValid(const IndexPath &indexPath) const;

    Style _style;
    TableViewDataSource *_dataSource = nullptr;
    TableViewDelegate *_delegate = nullptr;
    TableGeometry _geometry;
    QHash<IndexPath, TableViewCell *> _visibleCells;
    TableCellPool _pool;
    TableSectionViews _sectionViews;
    QPointer<View> _tableHeaderView;
    QPointer<View> _tableFooterView;
    std::optional<IndexPath> _selected;
    qreal _rowHeight;
    qreal _sectionHeaderHeight;
    qreal _sectionFooterHeight;
    SeparatorStyle _separatorStyle = SeparatorStyle::SingleLine;
    QColor _separatorColor;
    bool _allowsSelection = true;
    bool _uniformRowHeights = false;
    bool _loaded = false;
    bool _reloadPending = false;
    bool _heightsInvalid = false;
    bool _restackPending = false;
    bool _applying = false;
    bool _layingOutCells = false;
    QSet<IndexPath> _rowsToMeasure;
    QSet<IndexPath> _rowsToReconfigure;
    // The visible cell of the row being reconfigured, handed back by dequeueReusableCell().
    QPointer<TableViewCell> _reconfiguredCell;
    qreal _loadedWidth = -1;
    TapGesture *_rowTap = nullptr;
    QPointer<TableViewCell> _touchedCell; // the cell the row tap's touch landed on
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace ui
