#pragma once

#include "Classes/Core/BaseUI/MarketType.h"
#include "Classes/QuoteCharts/MarginPopupView.h"
#include "Classes/StockDetail/QuoteScreen.h"

#include <QPointer>
#include <QString>

namespace ui {
class View;
}

namespace stockdetail {

// What every stock screen carries besides code, name and quote section: the market
// type (also read by the quote header and the charts, through core::baseui::marketTypeOf)
// and the margin-trading popup.
class BaseStockScreen : public QuoteScreen, public core::baseui::HasMarketType {
    Q_OBJECT
public:
    explicit BaseStockScreen(QObject *parent = nullptr);
    ~BaseStockScreen() override;

    // A-share unless the opener says otherwise, before the view loads.
    [[nodiscard]] core::baseui::MarketType marketType() const override { return _marketType; }
    void setMarketType(core::baseui::MarketType marketType) { _marketType = marketType; }

    // Made on first use; null until then.
    [[nodiscard]] quotecharts::MarginPopupView *marginDetailView() const { return _marginDetailView; }
    // The margin-trading popup for this screen's stock, over its view.
    void showMarginDetailView();

    // Shows `popup` (made in `host` on first use) for one stock: reset, name and code,
    // on top of `host`, asked for its data. The stock pager shows its own the same way.
    static void showMarginDetailView(QPointer<quotecharts::MarginPopupView> &popup, ui::View *host, const QString &sName,
                                   const QString &sCode);

private:
    core::baseui::MarketType _marketType = core::baseui::MarketType::AShare;
    QPointer<quotecharts::MarginPopupView> _marginDetailView;
};

} // namespace stockdetail
