#pragma once

#include "Classes/Core/RealTime/CodeQuoteRecord.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace ui {
class Label;
}

namespace watchlist {

// One index tile of the watch-list header: value, short name and change percent.
// Its labels start empty; a tap anywhere on it sends clickSignal once.
class IndexTileView : public ui::View {
    Q_OBJECT
public:
    explicit IndexTileView(const QRectF &frame, QWidget *parent = nullptr);
    ~IndexTileView() override;

    void configureView(const core::realtime::CodeQuoteRecord &element);
    void hideDividerView();

    [[nodiscard]] reactive::Signal<reactive::Unit> clickSignal() const { return _clicks.signal(); }
    [[nodiscard]] ui::Label *topLabel() const { return _topLabel; }
    [[nodiscard]] ui::Label *bottomLeftLabel() const { return _bottomLeftLabel; }
    [[nodiscard]] ui::Label *bottomRightLabel() const { return _bottomRightLabel; }
    [[nodiscard]] ui::View *dividerView() const { return _dividerView; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _topLabel;
    QPointer<ui::Label> _bottomLeftLabel;
    QPointer<ui::Label> _bottomRightLabel;
    QPointer<ui::View> _dividerView;
    reactive::Subject<reactive::Unit> _clicks;
    reactive::CompositeDisposable _disposables;
};

} // namespace watchlist
