#pragma once

#include <QtGlobal>

namespace stockdetail {

// Told by the F10 page bar which page was tapped (0 简况, 1 股本股东, 2 财务).
class F10PageBarDelegate {
public:
    virtual ~F10PageBarDelegate() = default;
    // Optional: the default does nothing.
    virtual void upDataTableView(qint64 index) { Q_UNUSED(index); }
};

} // namespace stockdetail
