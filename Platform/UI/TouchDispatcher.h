#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;
class QWidget;

namespace ui {

class GestureRecognizer;
class ScrollView;

// Watches the application's mouse events and shares each touch out between the widget
// under it, the gesture recognisers of that widget's views and their ancestors, and
// the scroll views around it (see GestureRecognizer for the rules). Internal to
// this layer; installed by the first scroll view or recogniser.
class TouchDispatcher : public QObject {
    Q_OBJECT
public:
    static void install();
    static TouchDispatcher *instance();
    // The dispatcher if one is installed, else null (no gesture or scroll view yet).
    static TouchDispatcher *existingInstance();

    // A recogniser that has recognised on its own (a long press) takes over the touch;
    // false if no touch is going on.
    bool claimTouch(GestureRecognizer *gesture);
    // Ends the touch going on, if any, as cancelled: its recognisers are cancelled (or
    // fail) and a scroll view dragged by it settles. What the touch lands on after this
    // is not tracked (its pressed widget went away).
    void cancelTouch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchDispatcher();

    struct Level {
        QPointer<QWidget> widget;
        QList<QPointer<GestureRecognizer>> gestures;
        QPointer<ScrollView> scroll;
    };

    bool press(QWidget *target, QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool release(QMouseEvent *event);
    bool wheel(QWidget *target, QWheelEvent *event);
    bool nativeGesture(QWidget *target, QNativeGestureEvent *event);
    bool captureDrag(const QPointF &global, qint64 time);
    void failGesturesExcept(const GestureRecognizer *keep);
    void cancelTarget();
    void reset();
    [[nodiscard]] QList<GestureRecognizer *> trackedGestures() const;

    QList<Level> _levels;
    QPointer<QWidget> _target;
    QPointF _startGlobal;
    qint64 _startTime = 0;
    bool _tracking = false;
    bool _swallowing = false;
    bool _captured = false;
    QPointer<ScrollView> _capturedScroll;
    QPointer<GestureRecognizer> _capturedGesture;
    bool _sendingSynthetic = false;

    struct Seen {
        int type = 0;
        quint64 timestamp = 0;
        QPointF global;
        bool result = false;
        QPointer<QWidget> widget;
    };
    Seen _last;
};

} // namespace ui
