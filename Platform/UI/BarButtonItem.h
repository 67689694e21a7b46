#pragma once

#include "Platform/UI/View.h"

#include <QObject>
#include <QPointer>

namespace ui {

class View;

// An item of a navigation bar: a view of the screen's own making (usually a Button),
// placed by the bar. The item owns the view: deleting the item hides the view at once
// and deletes it when the event loop runs, since it may be delivering the tap that
// replaced it.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    explicit BarButtonItem(View *customView, QObject *parent = nullptr);
    ~BarButtonItem() override;

    [[nodiscard]] View *customView() const { return _customView; }

private:
    QPointer<View> _customView;
};

} // namespace ui
