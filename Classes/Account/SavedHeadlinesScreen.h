#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>

namespace account {

// The saved headlines ("我的收藏"), one card per headline; a tap opens the headline.
// Nothing in the app opens this screen.
class SavedHeadlinesScreen : public core::baseui::BaseListScreen {
    Q_OBJECT

public:
    explicit SavedHeadlinesScreen(QObject *parent = nullptr);

    void loadDataSource() override;
    [[nodiscard]] const QList<headlines::HeadlineRecord> &headlines() const { return _headlines; }

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<headlines::HeadlineRecord> _headlines;
    reactive::SerialDisposable _load;
};

} // namespace account
