#pragma once

namespace ui {

class TableView;
class TableViewCell;
struct IndexPath;

// Where a table gets its rows. The table does not own its data source; clear it
// (setDataSource(nullptr)) before the data source goes away.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView *) { return 1; }
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    // A cell from dequeueReusableCell() or a new one; the table takes ownership.
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
};

} // namespace ui
