#include "Classes/Alerts/MessageListScreen.h"

#include "Classes/Alerts/MessageListCell.h"
#include "Classes/Alerts/MessageRowTexts.h"
#include "Classes/Alerts/MessageSettingsScreen.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

QVNAlertMessageListVC::QVNAlertMessageListVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNAlertMessageListVC::~QVNAlertMessageListVC()
{
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

void QVNAlertMessageListVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setBackNavigationItem();
    tableView()->setBackgroundColor(Qt::white);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(QVNAlertMessageListCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    SqlManager::shareManager().setMessageHasReaded();
    _viewModel = std::make_unique<QVNAlertMessageViewModel>();
    const int type = _alertMessageType;
    tableView()->registerCellFactory(QVNAlertMessageListCell::kIdentifier, [type](const QString &identifier) {
        return new QVNAlertMessageListCell(identifier, type);
    });
    loadDataSource();
    fnd::NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(kReloadNotification), this,
                                                         [this](const fnd::Notification &) { loadDataSource(); });
}

void QVNAlertMessageListVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

QList<QVNAlertMessageModel> QVNAlertMessageListVC::messages() const
{
    QList<QVNAlertMessageModel> list;
    for (const QVariant &row : const_cast<QVNAlertMessageListVC *>(this)->dataSource())
        list.append(row.value<QVNAlertMessageModel>());
    return list;
}

void QVNAlertMessageListVC::loadDataSource()
{
    endRefresh();
    QPointer<QVNAlertMessageListVC> self(this);
    _load.set(SqlManager::shareManager()
                  .getAlertMessagesByType(_alertMessageType)
                  .subscribe([self](const QList<QVNAlertMessageModel> &stored) {
                      if (!self)
                          return;
                      QVariantList rows;
                      rows.reserve(stored.size());
                      for (const QVNAlertMessageModel &message : stored)
                          rows.append(QVariant::fromValue(message));
                      self->setDataSource(rows);
                      self->tableView()->reloadData();
                  }));
}

void QVNAlertMessageListVC::rightButtonClick(ui::View *)
{
    if (navigationController())
        navigationController()->pushViewController(new QVNAlertMessageSettingVC(), true);
}

void QVNAlertMessageListVC::openMessage(const QVNAlertMessageModel &message)
{
    if (!QVNAlertMessageRow::canOpen(message) || !navigationController())
        return;
    if (_alertMessageType == QVNAlertMessageModel::kTypeAnnouncement) {
        auto *reader = new QVNPdfReaderViewController();
        reader->setTitle(message.name);
        reader->loadRequestWithUrl(message.pdfUrl);
        navigationController()->pushViewController(reader, true);
        return;
    }
    auto *stock = new QVNStockDetailViewController();
    stock->setSCode(message.sCode);
    stock->setSName(message.name);
    stock->setMyParentViewController(nullptr);
    navigationController()->pushViewController(stock, true);
}

int QVNAlertMessageListVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

ui::TableViewCell *QVNAlertMessageListVC::cellForRowAtIndexPath(ui::TableView *tableView,
                                                               const ui::IndexPath &indexPath)
{
    // The cells know the list's category: they come from the factory set at load.
    auto *cell =
        qobject_cast<QVNAlertMessageListCell *>(tableView->dequeueReusableCell(QVNAlertMessageListCell::kIdentifier));
    if (!cell)
        cell = new QVNAlertMessageListCell(QVNAlertMessageListCell::kIdentifier, _alertMessageType);
    if (indexPath.row >= dataSource().size())
        return cell;
    const QVNAlertMessageModel message = dataSource().at(indexPath.row).value<QVNAlertMessageModel>();
    cell->configureMessage(message);
    QPointer<QVNAlertMessageListVC> self(this);
    cell->reuseDisposables() += cell->checkStockDetail().subscribe([self, message](const rx::Unit &) {
        if (self)
            self->openMessage(message);
    });
    return cell;
}

qreal QVNAlertMessageListVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return QVNAlertMessageListCell::kRowHeight;
}

qreal QVNAlertMessageListVC::heightForHeaderInSection(ui::TableView *, int)
{
    return 0;
}

qreal QVNAlertMessageListVC::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}
