#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace core { class MarketReplyRecord; }
namespace ui {
class Label;
}

namespace stockdetail {

class StockDetailRequests;

// The screen of a market, sector or theme index: a two-line title (the opener's
// name, never the quote's; the code), the live quote header with its full-screen
// panel, and the chart container. No lists, no watch-list button, no margin icon.
//
// It binds and requests on every appearance and lets go when it disappears, so
// coming back to it (a pushed screen popped) asks again.
class IndexScreen : public core::BaseListScreen {
    Q_OBJECT
public:
    explicit IndexScreen(QObject *parent = nullptr);
    ~IndexScreen() override;

    // The market-prefixed code ("SH000001", "HKHSI", a sector code beginning with "B$").
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setSCode(const QString &code) { _sCode = code; }
    [[nodiscard]] QString sName() const { return _sName; }
    void setSName(const QString &name) { _sName = name; }

    void loadDataSource() override;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] QuoteHeaderView *headView() const { return _headView; }
    [[nodiscard]] quotecharts::ChartContainerView *chartContainerView() const { return _chartContainerView; }
    [[nodiscard]] QuotePanelView *moreView() const { return _moreView; }
    [[nodiscard]] bool isQuoteBound() const { return _allStockInfoDisposable.has_value(); }

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupTitleView();
    void addHeadView();
    void bindSubscribers();
    void dispose();
    void showQuote(const core::MarketReplyRecord &message);
    void showMoreView();
    QuotePanelView *ensureMoreView();

    QString _sCode;
    QString _sName;
    std::unique_ptr<StockDetailRequests> _viewModel;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<QuoteHeaderView> _headView;
    QPointer<quotecharts::ChartContainerView> _chartContainerView;
    QPointer<QuotePanelView> _moreView;
    std::optional<core::StockQuoteRecord> _lastQuote;
    std::optional<reactive::Disposable> _allStockInfoDisposable;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace stockdetail
