/*
 * Recycles table cells by reuse identifier. enqueue() hides and deselects a cell, then files it
 * under its identifier. dequeue() hands back the most recently filed cell after prepareForReuse(),
 * or builds a new one from the registered factory.
 */
#include "Platform/UI/TableCellPool.h"

#include "Platform/UI/TableViewCell.h"

namespace ui {

void TableCellPool::registerFactory(const QString &identifier, Factory factory)
{
    _factories.insert(identifier, std::move(factory));
}

TableViewCell *TableCellPool::dequeue(const QString &identifier)
{
    auto it = _cells.find(identifier);
    // Pooled cells come back last in, first out.
    if (it != _cells.end() && !it->isEmpty()) {
        TableViewCell *cell = it->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    // With no pooled cell and no factory for the identifier, the result is null.
    if (const auto factory = _factories.value(identifier))
        return factory(identifier);
    return nullptr;
}

void TableCellPool::enqueue(TableViewCell *cell)
{
    if (!cell)
        return;
    cell->hide();
    cell->setSelected(false);
    // A cell without an identifier could never be matched again, so it is deleted instead of
    // pooled.
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    QList<TableViewCell *> &pooled = _cells[cell->reuseIdentifier()];
    // Enqueuing the same cell twice keeps a single entry.
    if (!pooled.contains(cell))
        pooled.append(cell);
}

void TableCellPool::remove(TableViewCell *cell)
{
    if (auto it = _cells.find(cell->reuseIdentifier()); it != _cells.end())
        it->removeAll(cell);
}

} // namespace ui
