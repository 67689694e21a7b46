/*
 * Shows the stored messages of one category, read from DatabaseStore, with one MessageListCell per
 * message, and routes each row's button to a document reader or a stock screen. The category must
 * be set before viewDidLoad: the cell factory captures it then, and every load queries by it.
 * loadDataSource replaces the table's rows each time the query answers, and runs again on the
 * reload notification, which the destructor stops observing.
 */
#include "Classes/Alerts/MessageListScreen.h"

#include "Classes/Alerts/MessageListCell.h"
#include "Classes/Alerts/MessageRowTexts.h"
#include "Classes/Alerts/MessageSettingsScreen.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"


namespace alerts {

MessageListScreen::MessageListScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

MessageListScreen::~MessageListScreen()
{
    // The observer's block captures this, so it is removed before the screen goes away.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void MessageListScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setBackNavigationItem();
    tableView()->setBackgroundColor(Qt::white);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(MessageListCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    // Marks every message read; one the database refuses stays unread, and the user is told.
    if (!core::storage::DatabaseStore::shareManager().setMessageHasRead())
        showWriteFailed(view());
    _viewModel = std::make_unique<AlertRequests>();
    const int type = _alertMessageType;
    // The type is copied now, so a later setAlertMessageType reaches the queries but not the cells
    // this factory makes.
    tableView()->registerCellFactory(MessageListCell::kIdentifier, [type](const QString &identifier) {
        return new MessageListCell(identifier, type);
    });
    loadDataSource();
    // Each posting of the notification runs another full load.
    foundation::NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(kReloadNotification), this,
                                                         [this](const foundation::Notification &) { loadDataSource(); });
}

void MessageListScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

QList<core::models::AlertMessageRecord> MessageListScreen::messages() const
{
    QList<core::models::AlertMessageRecord> list;
    // A row that holds no record comes back as a default-constructed one.
    for (const QVariant &row : const_cast<MessageListScreen *>(this)->dataSource())
        list.append(row.value<core::models::AlertMessageRecord>());
    return list;
}

void MessageListScreen::loadDataSource()
{
    endRefresh();
    // _load is a SerialDisposable: setting it disposes the previous query's subscription, so a
    // reload replaces the listener instead of adding a second one.
    _load.set(core::storage::DatabaseStore::shareManager()
                  .getAlertMessagesByType(_alertMessageType)
                  .subscribe(reactive::guard(this, [this](const QList<core::models::AlertMessageRecord> &stored) {
                      QVariantList rows;
                      rows.reserve(stored.size());
                      for (const core::models::AlertMessageRecord &message : stored)
                          rows.append(QVariant::fromValue(message));
                      // Each answer replaces all rows and reloads the table, so an empty answer
                      // empties the list.
                      setDataSource(rows);
                      tableView()->reloadData();
                  })));
}

void MessageListScreen::rightButtonClick(ui::View *)
{
    if (navigationController())
        navigationController()->pushViewController(new MessageSettingsScreen(), true);
}

void MessageListScreen::openMessage(const core::models::AlertMessageRecord &message)
{
    // Checked before the category: a message without a usable name or code opens nothing in either
    // kind of list.
    if (!MessageRowTexts::canOpen(message) || !navigationController())
        return;
    // The branch follows the list's category, not the message's own type.
    if (_alertMessageType == core::models::AlertMessageRecord::kTypeAnnouncement) {
        auto *reader = new stockdetail::DocumentReaderScreen();
        reader->setTitle(message.name);
        reader->loadRequestWithUrl(message.pdfUrl);
        navigationController()->pushViewController(reader, true);
        return;
    }
    auto *stock = new stockdetail::StockScreen();
    stock->setSCode(message.sCode);
    stock->setSName(message.name);
    stock->setParentScreen(nullptr);
    navigationController()->pushViewController(stock, true);
}

int MessageListScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

ui::TableViewCell *MessageListScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                               const ui::IndexPath &indexPath)
{
    // The cells know the list's category: they come from the factory set at load.
    auto *cell =
        qobject_cast<MessageListCell *>(tableView->dequeueReusableCell(MessageListCell::kIdentifier));
    // Used when the table gives back no MessageListCell; it is built with the same category.
    if (!cell)
        cell = new MessageListCell(MessageListCell::kIdentifier, _alertMessageType);
    // A row past the data gets the cell as dequeued, with no tap subscription.
    if (indexPath.row >= dataSource().size())
        return cell;
    const core::models::AlertMessageRecord message = dataSource().at(indexPath.row).value<core::models::AlertMessageRecord>();
    cell->configureMessage(message);
    // The message is copied into the handler, so a tap opens the message this cell showed when it
    // was configured; the subscription ends through reuseDisposables when the cell is reused.
    cell->reuseDisposables() += cell->checkStockDetail().subscribe(reactive::guard(this, [this, message](const reactive::Unit &) {
        openMessage(message);
    }));
    return cell;
}

qreal MessageListScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // The same constant as the uniform row height set in viewDidLoad.
    return MessageListCell::kRowHeight;
}

qreal MessageListScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return 0;
}

qreal MessageListScreen::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

} // namespace alerts
