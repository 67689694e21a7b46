#pragma once

#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/QuoteScreen.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace ui {
class Label;
}

namespace stockdetail {

// The screen of a market, sector or theme index: a two-line title (the opener's
// name, never the quote's; the code), the live quote header with its full-screen
// panel, and the chart container. No lists, no watch-list button, no margin icon.
//
// It binds and requests on every appearance and lets go when it disappears, so
// coming back to it (a pushed screen popped) asks again.
class IndexScreen : public QuoteScreen {
    Q_OBJECT
public:
    explicit IndexScreen(QObject *parent = nullptr);
    ~IndexScreen() override;

    void loadDataSource() override;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupTitleView();
    void addHeadView();

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace stockdetail
