#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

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
// The table loads its rows at its first layout pass, and again on each reloadData().
// Heights are asked for every row at each load (there are no estimates).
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

    void reloadData();
    // Asks again for these rows' cells and all heights; other cells stay.
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths);

    // A pooled cell for `identifier` (prepared for reuse), a new one from the factory
    // registered for it, or null.
    [[nodiscard]] TableViewCell *dequeueReusableCell(const QString &identifier);
    void registerCellFactory(const QString &identifier, CellFactory factory);

    [[nodiscard]] int numberOfSections() const { return int(_sections.size()); }
    [[nodiscard]] int numberOfRowsInSection(int section) const;

    [[nodiscard]] qreal rowHeight() const { return _rowHeight; }
    void setRowHeight(qreal height);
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

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        QList<qreal> rowTops;
        QList<qreal> rowHeights;
        qreal footerTop = 0;
        qreal footerHeight = 0;
        qreal bottom = 0;
    };

    void loadSections();
    void placeTableViews();
    void layoutVisible();
    void placeSectionViews(const QRectF &visible);
    TableViewCell *adoptCell(TableViewCell *cell);
    void enqueue(TableViewCell *cell);
    void clearSectionViews();
    void handleRowTap(const IndexPath &indexPath);
    void relayout();
    [[nodiscard]] bool isValid(const IndexPath &indexPath) const;

    Style _style;
    TableViewDataSource *_dataSource = nullptr;
    TableViewDelegate *_delegate = nullptr;
    QList<Section> _sections;
    QHash<IndexPath, TableViewCell *> _visibleCells;
    QHash<QString, QList<TableViewCell *>> _pool;
    QHash<QString, CellFactory> _factories;
    QHash<int, QPointer<View>> _headerViews;
    QHash<int, QPointer<View>> _footerViews;
    QPointer<View> _tableHeaderView;
    QPointer<View> _tableFooterView;
    std::optional<IndexPath> _selected;
    qreal _rowHeight;
    qreal _sectionHeaderHeight;
    qreal _sectionFooterHeight;
    SeparatorStyle _separatorStyle = SeparatorStyle::SingleLine;
    QColor _separatorColor;
    bool _allowsSelection = true;
    bool _loaded = false;
    bool _layingOutCells = false;
    bool _reloadQueued = false;
    qreal _loadedWidth = -1;
    TapGesture *_rowTap = nullptr;
    rx::CompositeDisposable _disposables; // keep last
};

} // namespace ui
