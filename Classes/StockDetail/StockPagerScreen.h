#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/MarketType.h"
#include "Classes/Core/BaseUI/StockModelType.h"
#include "Classes/QuoteCharts/MarginPopupView.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantList>

namespace stockdetail {


// Swipes sideways through a list of stocks, one stock screen per page. However long
// the list, at most three pages exist: the current one and its neighbours; a swipe
// moves the page that falls two places behind ahead of the new current one and
// loads it with another stock. Only the current page is started; the one that
// stops being current is cleared. The pages report their name, price line, margin
// flag and title state to the pager's own title.
//
// The pager decides itself when a page appears: its own appearance reaches only the
// current page (disappearing with it, and asking again when shown again).
class StockPagerScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr int kPageTagBase = 123456;
    static constexpr int kMaxPages = 3;

    explicit StockPagerScreen(QObject *parent = nullptr);
    ~StockPagerScreen() override;

    // Set by the opener before the push. Each element holds the kind stockModelType names.
    [[nodiscard]] QVariantList stockModels() const { return _stockModels; }
    void setStockModels(const QVariantList &models) { _stockModels = models; }
    [[nodiscard]] qint64 currentIndex() const { return _currentIndex; }
    void setCurrentIndex(qint64 index) { _currentIndex = index; }
    [[nodiscard]] core::baseui::StockModelType stockModelType() const { return _stockModelType; }
    void setStockModelType(core::baseui::StockModelType type) { _stockModelType = type; }
    // Given to every page.
    [[nodiscard]] core::baseui::MarketType marketType() const { return _marketType; }
    void setMarketType(core::baseui::MarketType marketType) { _marketType = marketType; }

    // Whether the pages may be swiped (off while a page's chart shows its crosshair).
    [[nodiscard]] bool canScroll() const { return _canScroll; }
    void setCanScroll(bool canScroll);

    // What the pages show in the pager's title.
    void setTitleScrollViewOffset(const QPointF &offset);
    void setTitleName(const QString &name);
    void setTitleLatestValue(const QString &text, const QColor &color);
    void setShouldShowMarginButton(bool show);

    // The list index whose page was last made current.
    [[nodiscard]] qint64 iCurrentPage() const { return _iCurrentPage; }
    // The pages, in creation order (their tags are kPageTagBase + position).
    [[nodiscard]] QList<StockScreen *> stockScreens() const;
    [[nodiscard]] StockScreen *currentStockScreen() const { return _currentStockScreen; }
    [[nodiscard]] ui::ScrollView *scrollView() const { return _scrollView; }
    [[nodiscard]] StockTitleView *titleView() const { return _titleView; }
    [[nodiscard]] quotecharts::MarginPopupView *marginDetailView() const { return _marginDetailView; }

    // The margin popup for the current page's stock; nothing while the icon is hidden.
    void showMarginDetailView();

    // Forwarded to the current page: its watch-list toggle and its loading.
    void rightButtonClick(ui::View *sender) override;
    void loadDataSource() override;

    // The list index of the first of the min(n, 3) pages opened at `currentIndex`.
    [[nodiscard]] static qint64 firstPageIndex(qint64 count, qint64 currentIndex);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupTitleView();
    void makePages();
    void loadDetailScreen(StockScreen *page, const QVariant &model);
    void scrollViewDidEndDecelerating();
    [[nodiscard]] qint64 pageIndexOf(StockScreen *page) const;

    QVariantList _stockModels;
    qint64 _currentIndex = 0;
    core::baseui::StockModelType _stockModelType = core::baseui::StockModelType::WatchedStocks;
    core::baseui::MarketType _marketType = core::baseui::MarketType::AShare;
    bool _canScroll = true;
    bool _shownBefore = false;
    qint64 _iCurrentPage = 0;
    QList<QPointer<StockScreen>> _stockScreens;
    QPointer<StockScreen> _currentStockScreen;
    QPointer<ui::ScrollView> _scrollView;
    QPointer<StockTitleView> _titleView;
    QPointer<quotecharts::MarginPopupView> _marginDetailView;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace stockdetail
