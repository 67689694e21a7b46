#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace ui {

class BarButtonItem;
class View;

// What a screen shows in the navigation bar while it is on top: a title (or a title
// view) and a left and a right item. Setting an item or a title view takes ownership
// and deletes the one it replaces: a replaced view is hidden (and the bar lets go of
// it) at once, and deleted when the event loop runs, so its own tap may replace it.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);
    ~NavigationItem() override;

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString &title);
    [[nodiscard]] View *titleView() const;
    void setTitleView(View *view);
    [[nodiscard]] BarButtonItem *leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem *item);
    [[nodiscard]] BarButtonItem *rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem *item);

Q_SIGNALS:
    // For the navigation bar: something it shows has changed.
    void changed();

private:
    void dropTitleView();

    QString _title;
    QPointer<View> _titleView;
    QPointer<BarButtonItem> _left;
    QPointer<BarButtonItem> _right;
};

} // namespace ui
