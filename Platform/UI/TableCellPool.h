#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace ui {

class TableViewCell;

// The cells a table keeps off screen, by reuse identifier, and the factories that make
// new ones. The table owns the cells (they stay its children); the pool only lists them.
class TableCellPool {
public:
    using Factory = std::function<TableViewCell *(const QString &identifier)>;

    void registerFactory(const QString &identifier, Factory factory);
    // A pooled cell, prepared for reuse; else a new one from the factory; else null.
    [[nodiscard]] TableViewCell *dequeue(const QString &identifier);
    // Hides the cell and keeps it; a cell without an identifier is deleted later.
    void enqueue(TableViewCell *cell);
    // The cell is on screen again.
    void remove(TableViewCell *cell);

private:
    QHash<QString, QList<TableViewCell *>> _cells;
    QHash<QString, Factory> _factories;
};

} // namespace ui
