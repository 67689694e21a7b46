#pragma once

#include "Platform/Reactive/Disposable.h"

#include <QObject>
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

#include <QPointer>
#include <QRectF>
#include <QString>

namespace ui {
class Button;
class Label;
class OverlayView;
class View;
}

namespace research { // namespace ui

// The target-range popup of a hot stock: a white card over a dimmed key window with
// "六个月内目标价", the range and "OK 我知道了". A tap on the dimming or the button
// closes it. The popup belongs to its dimming layer and goes with it.
class TargetRangePopup : public QObject {
    Q_OBJECT
public:
    static constexpr qreal kFadeInSeconds = 0.4;
    static constexpr qreal kFadeOutSeconds = 0.4;
    static constexpr qreal kDimmedAlpha = 0.9;

    // Shows the popup at once; null when there is no key window. `frame` is the opener's
    // view bounds; `text` is kept and shown nowhere.
    static TargetRangePopup *show(const QRectF &frame, const QString &title, const QString &text);

    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] QString text() const { return _text; }
    [[nodiscard]] ui::OverlayView *overlay() const { return _overlay; }
    [[nodiscard]] ui::View *card() const { return _card; }
    [[nodiscard]] ui::Label *captionLabel() const { return _caption; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Button *okButton() const { return _ok; }

private:
    TargetRangePopup(ui::OverlayView *overlay, const QRectF &frame, const QString &title, const QString &text);

    QString _title;
    QString _text;
    QRectF _frame;
    QPointer<ui::OverlayView> _overlay;
    QPointer<ui::View> _card;
    QPointer<ui::Label> _caption;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Button> _ok;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research
