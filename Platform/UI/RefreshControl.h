#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

#include <QHash>
#include <QPointer>

class QTimer;

namespace ui {

class Label;
class ScrollView;

// The common part of the pull-to-refresh header and the load-more footer: a strip at
// one end of a scroll view's content with a text per state. Dragging the content past
// that end by the strip's height arms it (Pulling); letting go there starts
// refreshing: the strip stays in view and refreshRequests() sends. Code starts it with
// beginRefreshing() and ends it with endRefreshing().
class RefreshControl : public View {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing, NoMoreData };

    ~RefreshControl() override;

    [[nodiscard]] State state() const { return _state; }
    [[nodiscard]] bool isRefreshing() const { return _state == State::Refreshing; }
    void beginRefreshing();
    void endRefreshing();

    void setTitle(const QString &title, State state);
    [[nodiscard]] QString title(State state) const { return _titles.value(state); }
    [[nodiscard]] QString displayedTitle() const;

    // Each time refreshing begins, by a pull or from code.
    [[nodiscard]] reactive::Signal<reactive::Unit> refreshRequests() const { return _requests.signal(); }

protected:
    RefreshControl(ScrollView *scrollView, qreal height);

    [[nodiscard]] ScrollView *scrollView() const { return _scrollView; }
    void setState(State state);
    // How far the content is dragged past this control's end, in points.
    [[nodiscard]] virtual qreal pulledDistance() const = 0;
    virtual void place() = 0;
    // Makes room for the strip while refreshing and scrolls it into view; gives it back.
    virtual void showRefreshing() = 0;
    virtual void hideRefreshing() = 0;

    void paint(QPainter &painter) override;
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrolled();
    void dragEnded();

    QPointer<ScrollView> _scrollView;
    const QObject *_watched = nullptr;
    State _state = State::Idle;
    QHash<State, QString> _titles;
    Label *_label = nullptr;
    QTimer *_spinner = nullptr;
    int _spinnerAngle = 0;
    reactive::Subject<reactive::Unit> _requests;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace ui
