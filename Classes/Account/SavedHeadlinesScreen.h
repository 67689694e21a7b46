#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>

// The saved headlines ("我的收藏"), one card per headline; a tap opens the headline.
// Nothing in the app opens this screen.
class QVNMyFavoriesVC : public QVNBaseTableViewVC {
    Q_OBJECT

public:
    explicit QVNMyFavoriesVC(QObject *parent = nullptr);

    void loadDataSource() override;
    [[nodiscard]] const QList<QVNHeadLineNewsModel> &headlines() const { return _headlines; }

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<QVNHeadLineNewsModel> _headlines;
    rx::SerialDisposable _load;
};
