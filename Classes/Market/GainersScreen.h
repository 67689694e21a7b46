#pragma once

#include "Classes/Market/SortedListScreen.h"
#include "Classes/Market/GainersRequests.h"

#include <memory>

// "涨跌幅": every A-share ranked by a chosen column (id 11, pushed), sortable in its
// header. QVNMore5MinZhangFuVC is its five-minute twin (id 12).
class QVNMoreZhangFuVC : public QVNMarketSortedListVC {
    Q_OBJECT
public:
    explicit QVNMoreZhangFuVC(QObject *parent = nullptr);
    ~QVNMoreZhangFuVC() override;

    void loadDataSource() override;
    void didReceiveMemoryWarning() override;

protected:
    QVNMoreZhangFuVC(bool fiveMinutes, QObject *parent);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::TableViewCell *makeCell(const QString &reuseIdentifier) override;
    void configureRow(ui::TableViewCell *cell, int row) override;

private:
    void bindSubscribers();
    void dispose();

    bool _fiveMinutes;
    std::unique_ptr<QVNMoreZhangFuViewModel> _viewModel;
    rx::SerialDisposable _allZhangfuDisposable; // keep last
};
