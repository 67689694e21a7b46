#pragma once

#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>
#include <QString>

class QTimer;

namespace ui {

class Label;

// An indeterminate progress indicator: a spinning ring, and a label under it when one
// is set, in a dark rounded box at the centre of the view it covers. It covers the
// whole view (and follows its size), so nothing under it takes touches while it shows.
// Several can be stacked over one view; hiding takes the newest.
class ProgressHUD : public View {
    Q_OBJECT
public:
    // A new indicator over `view`, on top of its other children; null without a view.
    static ProgressHUD *showHUDAddedTo(QWidget *view);
    // Removes the newest indicator over `view`; false when there is none.
    static bool hideHUDForView(QWidget *view);
    // The newest indicator over `view`, or null.
    [[nodiscard]] static ProgressHUD *HUDForView(QWidget *view);
    // The indicators on show, oldest first (tests).
    [[nodiscard]] static QList<ProgressHUD *> visibleHUDs();

    [[nodiscard]] QString labelText() const;
    void setLabelText(const QString &text);
    // The dark box holding the ring and the label.
    [[nodiscard]] QRectF boxFrame() const { return _boxFrame; }
    // Takes the indicator away (it is deleted).
    void dismiss();

protected:
    void layoutSubviews() override;
    void paint(QPainter &painter) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ProgressHUD(QWidget *parent);

    QPointer<Label> _label;
    QTimer *_spin = nullptr;
    int _angle = 0;
    QRectF _boxFrame;
};

} // namespace ui
