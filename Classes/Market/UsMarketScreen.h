#pragma once

#include "Classes/Market/MarketPageScreen.h"

// "美股": the 道琼斯, 纳斯达克 and 标普 index tiles above "中概股", "美股科技股" and
// "道指成份股", the ten best-placed of each list by change, prices in two decimals.
class QVNMarketUSVC : public QVNMarketBaseVC {
    Q_OBJECT
public:
    explicit QVNMarketUSVC(QObject *parent = nullptr);

    [[nodiscard]] QList<QVNGatewayStockModel> cnDataSource() const { return recordsForKey(QStringLiteral("CN")); }
    [[nodiscard]] QList<QVNGatewayStockModel> techDataSource() const { return recordsForKey(QStringLiteral("TECH")); }
    [[nodiscard]] QList<QVNGatewayStockModel> djDataSource() const { return recordsForKey(QStringLiteral("DJ")); }

    void loadDataSource() override;
    void sectionViewMoreButtonClickAtIndex(int section) override;

protected:
    void viewDidLoad() override;

private:
    void addIndexView();
};
