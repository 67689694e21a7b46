#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Research/LegacyAnalystRecord.h"
#include "Classes/Research/ResearchRequests.h"

#include <QList>

namespace research {

// The first-version analyst ranking: one card per analyst with the best and worst
// recommended stock. Its right bar button opens the hot-stock list. Nothing in the app
// opens this screen; the research tab took its place.
class LegacyAnalystScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    explicit LegacyAnalystScreen(QObject *parent = nullptr);
    ~LegacyAnalystScreen() override;

    [[nodiscard]] const QList<LegacyAnalystRecord> &analysts() const { return _analysts; }

    void loadDataSource() override;
    void refreshView();
    void leftButtonClick(ui::View *sender) override;
    void rightButtonClick(ui::View *sender) override;
    // The best stock of the analyst of `section`.
    void openBestStock(int section);

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void openBestStock(const QJsonObject &best);

    ResearchRequests _client;
    QList<LegacyAnalystRecord> _analysts;
    reactive::SerialDisposable _request; // keep last
};

} // namespace research
