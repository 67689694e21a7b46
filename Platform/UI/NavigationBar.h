#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

#include <QFont>
#include <QPointer>

#include <functional>

namespace ui {

class Button;
class Label;
class NavigationItem;

// The bar at the top of a navigation stack: the status-bar strip and a 44-point row
// with the top screen's left item, title (or title view) and right item. When the top
// screen has no left item and is not the root, a back chevron pops it.
class NavigationBar : public View {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    [[nodiscard]] QColor barTintColor() const { return backgroundColor(); }
    void setBarTintColor(const QColor &color) { setBackgroundColor(color); }
    // Drawn stretched over the whole bar, above the tint.
    void setBackgroundImage(const Image &image);
    [[nodiscard]] Image backgroundImage() const { return _backgroundImage; }
    void setTitleTextColor(const QColor &color);
    [[nodiscard]] QColor titleTextColor() const;
    void setTitleFont(const QFont &font);
    [[nodiscard]] QFont titleFont() const;

    [[nodiscard]] NavigationItem *topItem() const;
    // The title on show (the title view's screens show none).
    [[nodiscard]] QString displayedTitle() const;
    // The back chevron, or null when none is shown.
    [[nodiscard]] Button *backButton() const;

    [[nodiscard]] static qreal barHeight();

protected:
    void paint(QPainter &painter) override;
    void layoutSubviews() override;

private:
    friend class NavigationController;
    void setItem(NavigationItem *item, bool showsBackButton);
    void adoptItemViews();
    void layoutBar();

    QPointer<NavigationItem> _item;
    bool _showsBack = false;
    Label *_titleLabel = nullptr;
    Button *_backButton = nullptr;
    QList<QPointer<View>> _adopted;
    Image _backgroundImage;
    QMetaObject::Connection _itemConnection;
    std::function<void()> _backHandler;
    reactive::CompositeDisposable _disposables;
};

} // namespace ui
