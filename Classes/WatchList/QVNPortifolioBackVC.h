#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewVC.h"
#include "Classes/WatchList/QVNPortifolioVC.h"

#include <QPointer>

// The watch-list tab's root screen (tab 1). It hosts the stock page as a child that
// fills it; its own table stays empty under the page. A new market-data connection
// while this is the visible screen reloads the page.
class QVNPortifolioBackVC : public QVNBaseTableViewVC {
    Q_OBJECT

public:
    explicit QVNPortifolioBackVC(QObject *parent = nullptr);

    [[nodiscard]] QVNPortifolioVC *portifolioVC() const { return _portifolioVC; }
    void loadDataSource() override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<QVNPortifolioVC> _portifolioVC;
};
