#include "Classes/Account/PersonalInfoScreen.h"

#include "Classes/Account/AccountLinkCell.h"
#include "Platform/UI/TableView.h"

namespace {

const QString kCell = QStringLiteral("cell");
const QColor kListBackground(68, 68, 68);

} // namespace

QVNMineUserInfoVC::QVNMineUserInfoVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

void QVNMineUserInfoVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("个人信息"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(kListBackground);
    setDataSource({
        QVariantMap{{QStringLiteral("title"), QStringLiteral("头像")}, {QStringLiteral("icon"), QStringLiteral("mine_u.png")}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("昵称")},
                    {QStringLiteral("info"), QString::fromUtf8(kPlaceholderNickname)}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("绑定邮箱")}, {QStringLiteral("info"), QStringLiteral("暂未绑定")}},
    });
    tableView()->reloadData();
}

int QVNMineUserInfoVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

ui::TableViewCell *QVNMineUserInfoVC::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<QVNMineShowNextCell>(kCell);
    cell->setBackgroundColor(Qt::black);
    cell->configCell(dataSource().value(indexPath.row).toMap(), 0);
    return cell;
}

qreal QVNMineUserInfoVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    return indexPath.row == 0 ? 60 : 50;
}

qreal QVNMineUserInfoVC::heightForHeaderInSection(ui::TableView *, int)
{
    return 20;
}
