#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QStringList>

namespace ui {

// A row of titled segments, one selected, drawn in the tint colour. A tap on another
// segment selects it and sends valueChanges(); setting the index by code sends nothing.
class SegmentedControl : public View {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

    [[nodiscard]] int numberOfSegments() const { return int(_items.size()); }
    [[nodiscard]] QString titleForSegment(int index) const { return _items.value(index); }
    void setTitle(const QString &title, int segment);
    // The title colours of the selected and the other segments (default: white on the
    // tint, the tint on the rest).
    [[nodiscard]] QColor titleColor(bool selected) const;
    void setTitleColor(const QColor &color, bool selected);
    [[nodiscard]] int selectedSegmentIndex() const { return _selected; }
    void setSelectedSegmentIndex(int index);
    [[nodiscard]] QColor tintColor() const { return _tint; }
    void setTintColor(const QColor &color);
    // The segment's rectangle in the control (tap there).
    [[nodiscard]] QRectF segmentRect(int index) const;
    // Same path as a tap on the segment.
    void tapSegment(int index);

    [[nodiscard]] reactive::Signal<int> valueChanges() const { return _changes.signal(); }

protected:
    void paint(QPainter &painter) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList _items;
    int _selected = -1;
    QColor _tint = QColor(0, 122, 255);
    QColor _selectedTitleColor;
    QColor _titleColor;
    reactive::Subject<int> _changes;
};

} // namespace ui
