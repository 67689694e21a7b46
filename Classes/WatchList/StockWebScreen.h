#pragma once

#include "Classes/Core/BaseUI/BaseWebScreen.h"

#include <QString>

namespace watchlist {

// The maker's web page of one stock ("stockDetails?stockId=" and the code on the
// maker's web site), inside the app; the login token goes with it as the cookie
// "token". The opener sets the code and the title before the push.
class StockWebScreen : public core::baseui::BaseWebScreen {
    Q_OBJECT
public:
    explicit StockWebScreen(QObject *parent = nullptr);
    ~StockWebScreen() override;

    [[nodiscard]] QString stockCode() const { return _stockCode; }
    void setStockCode(const QString &stockCode) { _stockCode = stockCode; }

    // The address of a stock's page.
    [[nodiscard]] static QString pageAddress(const QString &stockCode);

protected:
    void viewDidLoad() override;

private:
    QString _stockCode;
};

} // namespace watchlist
