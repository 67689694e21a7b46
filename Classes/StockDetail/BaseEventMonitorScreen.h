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

namespace stockdetail {

// The abnormal-move monitor as the stock screen sees it in its "异动" tab: a header row
// (getHeaderView) and rows of its own, numbered from 0, which the screen's table
// forwards. The monitor itself (EventMonitorScreen) lives with the alerts above this
// folder and comes through the service that main() installs (AppServices::makeEventMonitor);
// without one the monitor is this least form: an empty header of height 0, no rows, no requests.
class BaseEventMonitorScreen : public ui::ViewController {
    Q_OBJECT
public:
    explicit BaseEventMonitorScreen(QObject *parent = nullptr);
    ~BaseEventMonitorScreen() override;

    // A new monitor from the installed service, else the least form; the caller owns it.
    [[nodiscard]] static BaseEventMonitorScreen *make();

    void setECode(const QString &eCode) { _eCode = eCode; }
    [[nodiscard]] QString eCode() const { return _eCode; }
    void setSName(const QString &sName) { _sName = sName; }
    [[nodiscard]] QString sName() const { return _sName; }
    // The hosting stock screen, not retained.
    void setParentScreen(ui::ViewController *parent) { _parentScreen = parent; }
    [[nodiscard]] ui::ViewController *parentScreen() const { return _parentScreen; }

    // Made on first use, owned by the monitor; the host puts it in its header row.
    [[nodiscard]] virtual ui::View *getHeaderView();
    [[nodiscard]] virtual qreal heightForHeadView() const;

    virtual void loadDataSource();
    // Does nothing while no code is set.
    virtual void refreshView();
    virtual void resetDataSources();

    [[nodiscard]] virtual int numberOfRowsInSection(ui::TableView &tableView, int section) const;
    [[nodiscard]] virtual qreal heightForRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath) const;
    // Null: the monitor has no rows of its own.
    [[nodiscard]] virtual ui::TableViewCell *cellForRowAtIndexPath(ui::TableView &tableView,
                                                                   const ui::IndexPath &indexPath);
    virtual void willDisplayCell(ui::TableView &tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath);
    virtual void didSelectRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath);

private:
    QString _eCode;
    QString _sName;
    QPointer<ui::ViewController> _parentScreen;
    QPointer<ui::View> _headerView;
};

} // namespace stockdetail
