#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QPointer>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"

namespace headlines {

// The headlines tab's load-failed overlay: a cup and a refresh button on a clear
// background over the whole tab. A tap on the button sends refreshSignal and the
// overlay removes itself.
class LoadFailedView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kTag = 1000001;

    explicit LoadFailedView(const QRectF &frame, QWidget *parent = nullptr);

    [[nodiscard]] reactive::Signal<reactive::Unit> refreshSignal() const { return _refresh.signal(); }
    [[nodiscard]] ui::Button *refreshButton() const { return _refreshButton; }
    [[nodiscard]] ui::ImageView *cupView() const { return _cup; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::ImageView> _cup;
    QPointer<ui::Button> _refreshButton;
    reactive::Subject<reactive::Unit> _refresh;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
