/*
 * Table cells are pooled by the generic CellPool template.
 */
#pragma once

#include "Platform/UI/CellPool.h"

namespace ui {

class TableViewCell;
using TableCellPool = CellPool<TableViewCell>;

} // namespace ui
