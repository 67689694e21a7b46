#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

namespace ui {

// The cell of `list` (a table or a collection view, whose cells are its children) that a
// touch at `point` (in its bounds) lands on, as the hit test finds it: the cell itself or
// a view inside it, never a header, footer or view laid over the rows; null elsewhere.
template <class Cell, class List>
[[nodiscard]] Cell *cellTouchedAt(List *list, const QPointF &point)
{
    QWidget *hit = list->hitTest(point);
    while (hit && hit != list && hit->parentWidget() != list)
        hit = hit->parentWidget();
    auto *cell = qobject_cast<Cell *>(hit);
    return cell && list->indexPathForCell(cell) ? cell : nullptr;
}

// The cells a list view keeps off screen, by reuse identifier, and the factories that
// make new ones. The view owns the cells (they stay its children); the pool only lists
// them. `Cell` has reuseIdentifier(), reuseDisposables(), prepareForReuse() and
// setSelected(bool).
template <class Cell>
class CellPool {
public:
    using Factory = std::function<Cell *(const QString &identifier)>;

    void registerFactory(const QString &identifier, Factory factory)
    {
        _factories.insert(identifier, std::move(factory));
    }

    // A pooled cell, prepared for reuse; else a new one from the factory; else null.
    [[nodiscard]] Cell *dequeue(const QString &identifier)
    {
        auto it = _cells.find(identifier);
        if (it != _cells.end() && !it->isEmpty()) {
            Cell *cell = it->takeLast();
            cell->reuseDisposables().dispose();
            cell->prepareForReuse();
            return cell;
        }
        if (const auto factory = _factories.value(identifier))
            return factory(identifier);
        return nullptr;
    }

    // Hides the cell and keeps it; a cell without an identifier is deleted later.
    void enqueue(Cell *cell)
    {
        if (!cell)
            return;
        cell->hide();
        cell->setSelected(false);
        cell->reuseDisposables().dispose(); // off screen: its row's subscriptions end
        if (cell->reuseIdentifier().isEmpty()) {
            cell->deleteLater();
            return;
        }
        QList<Cell *> &pooled = _cells[cell->reuseIdentifier()];
        if (!pooled.contains(cell))
            pooled.append(cell);
    }

    // The cell is on screen again.
    void remove(Cell *cell)
    {
        if (auto it = _cells.find(cell->reuseIdentifier()); it != _cells.end())
            it->removeAll(cell);
    }

private:
    QHash<QString, QList<Cell *>> _cells;
    QHash<QString, Factory> _factories;
};

} // namespace ui
