#pragma once

#include <QtGlobal>

// Told by the F10 page bar which page was tapped (0 简况, 1 股本股东, 2 财务).
class QVNStockDetailF10ViewDelegate {
public:
    virtual ~QVNStockDetailF10ViewDelegate() = default;
    // Optional: the default does nothing.
    virtual void upDataTableView(qint64 index) { Q_UNUSED(index); }
};
