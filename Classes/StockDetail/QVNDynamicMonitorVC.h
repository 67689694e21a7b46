#pragma once

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QString>

namespace ui {
class TableView;
class TableViewCell;
class View;
}

// The abnormal-move monitor that the stock screen shows in its "异动" tab: a header
// row (getHeaderView) and rows of its own, numbered from 0, which the screen's table
// forwards. Until the alerts subsystem completes it, the header is an empty view of
// height 0 and there are no rows; it requests nothing.
class QVNDynamicMonitorVC : public ui::ViewController {
    Q_OBJECT
public:
    explicit QVNDynamicMonitorVC(QObject *parent = nullptr);
    ~QVNDynamicMonitorVC() override;

    void setECode(const QString &eCode) { _eCode = eCode; }
    [[nodiscard]] QString eCode() const { return _eCode; }
    void setSName(const QString &sName) { _sName = sName; }
    [[nodiscard]] QString sName() const { return _sName; }
    // The hosting stock screen, not retained.
    void setMyParentViewController(ui::ViewController *parent) { _myParentViewController = parent; }
    [[nodiscard]] ui::ViewController *myParentViewController() const { return _myParentViewController; }

    // Made on first use, owned by the monitor; the host puts it in its header row.
    [[nodiscard]] ui::View *getHeaderView();
    [[nodiscard]] qreal heightForHeadView() const;

    void loadDataSource();
    // Does nothing while no code is set.
    void refreshView();
    void resetDataSources();

    [[nodiscard]] int numberOfRowsInSection(ui::TableView &tableView, int section) const;
    [[nodiscard]] qreal heightForRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath) const;
    // Null: the monitor has no rows of its own yet.
    [[nodiscard]] ui::TableViewCell *cellForRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath);
    void willDisplayCell(ui::TableView &tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath);
    void didSelectRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath);

private:
    QString _eCode;
    QString _sName;
    QPointer<ui::ViewController> _myParentViewController;
    QPointer<ui::View> _headerView;
};
