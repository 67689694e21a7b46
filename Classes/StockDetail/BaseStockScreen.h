#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/QuoteCharts/MarginPopupView.h"

#include <QPointer>
#include <QString>

namespace ui {
class View;
}

namespace stockdetail {

// What every stock screen carries: the market-prefixed code, the name, the market
// type (also read by the quote header and the charts, through the "marketType"
// property) and the margin-trading popup.
class BaseStockScreen : public core::BaseListScreen {
    Q_OBJECT
    Q_PROPERTY(int marketType READ marketType WRITE setMarketType)
public:
    static constexpr int kMarketTypeAShare = 0;
    static constexpr int kMarketTypeGlobal = 1;

    explicit BaseStockScreen(QObject *parent = nullptr);
    ~BaseStockScreen() override;

    // The market-prefixed code, such as "SH600000".
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setSCode(const QString &code) { _sCode = code; }
    [[nodiscard]] QString sName() const { return _sName; }
    void setSName(const QString &name) { _sName = name; }
    // 0 A-share (the default), 1 global markets.
    [[nodiscard]] int marketType() const { return _marketType; }
    void setMarketType(int marketType) { _marketType = marketType; }

    // Made on first use; null until then.
    [[nodiscard]] quotecharts::MarginPopupView *marginDetailView() const { return _marginDetailView; }
    // The margin-trading popup for this screen's stock, over its view.
    void showMarginDetailView();

    // Shows `popup` (made in `host` on first use) for one stock: reset, name and code,
    // on top of `host`, asked for its data. The stock pager shows its own the same way.
    static void showMarginDetailView(QPointer<quotecharts::MarginPopupView> &popup, ui::View *host, const QString &sName,
                                   const QString &sCode);

private:
    QString _sCode;
    QString _sName;
    int _marketType = kMarketTypeAShare;
    QPointer<quotecharts::MarginPopupView> _marginDetailView;
};

} // namespace stockdetail
