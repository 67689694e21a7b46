#pragma once

#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace ui {

class TabBarItem;

// The row of tabs at the bottom of a tab bar controller: equal-width items, each an
// image above a title. A tap goes to the controller, which decides whether to switch.
class TabBar : public View {
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);

    [[nodiscard]] int count() const { return int(_items.size()); }
    [[nodiscard]] TabBarItem *item(int index) const;
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    // Where item `index` lies, in the bar's coordinates.
    [[nodiscard]] QRectF itemRect(int index) const;
    [[nodiscard]] int indexAt(const QPointF &point) const;

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TabBarController;
    void setItems(const QList<TabBarItem *> &items);
    void setSelectedIndex(int index);
    void layoutItems();

    QList<QPointer<TabBarItem>> _items;
    QList<View *> _itemViews;
    int _selectedIndex = -1;
    int _pressedIndex = -1;
    std::function<void(int)> _tapHandler;
};

} // namespace ui
