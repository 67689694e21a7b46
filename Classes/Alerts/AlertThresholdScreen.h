#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"

#include <QColor>
#include <QVariantList>

namespace alerts {

// What the stock and theme alert screens share: a grouped dark table of threshold and
// switch rows in sections, "保存" on the right (which does nothing), and a 76-point
// first header with sample quote texts. Typed values and switch changes are not kept.
class AlertThresholdScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 58;
    static constexpr qreal kFirstHeaderHeight = 76;
    static constexpr qreal kHeaderHeight = 12;
    static inline const QColor kTableBackground{30, 31, 43};
    static inline const QColor kRowBackground{32, 39, 65};

    explicit AlertThresholdScreen(QObject *parent = nullptr);

    // An input row and a switch row as the data source holds them.
    [[nodiscard]] static QVariantMap inputRow(const QString &name, const QString &unit);
    [[nodiscard]] static QVariantMap switchRow(const QString &name, bool on);

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // The stock screen shows the sample code under the name, with the name 15 from the
    // top; the theme screen centres the name and shows no code.
    [[nodiscard]] virtual bool showsSampleCode() const = 0;
};

} // namespace alerts
