/*
 * Shows a fixed, three-row grouped list on a dark grey table. viewDidLoad fills the base list's
 * data source with title, icon and info maps and reloads the table. The table callbacks then read
 * that list: one row per entry, an AccountLinkCell configured from each entry's map, a taller
 * first row and a 20-point header.
 */
#include "Classes/Account/PersonalInfoScreen.h"

#include "Classes/Account/AccountLinkCell.h"
#include "Platform/UI/TableView.h"

namespace account {

namespace {

const QString kPersonalInfoCellId = QStringLiteral("cell");
const QColor kPersonalInfoBackground(68, 68, 68);

} // namespace

PersonalInfoScreen::PersonalInfoScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

void PersonalInfoScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("个人信息"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(kPersonalInfoBackground);
    setDataSource({
        QVariantMap{{QStringLiteral("title"), QStringLiteral("头像")}, {QStringLiteral("icon"), QStringLiteral("mine_u.png")}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("昵称")},
                    {QStringLiteral("info"), QString::fromUtf8(kPlaceholderNickname)}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("绑定邮箱")}, {QStringLiteral("info"), QStringLiteral("暂未绑定")}},
    });
    // The table already exists at this point, so it must be asked again for its rows now that the
    // data source is filled.
    tableView()->reloadData();
}

int PersonalInfoScreen::numberOfRowsInSection(ui::TableView *, int)
{
    // The section is ignored, so every section reports all the entries.
    return int(dataSource().size());
}

ui::TableViewCell *PersonalInfoScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<AccountLinkCell>(kPersonalInfoCellId);
    cell->setBackgroundColor(Qt::black);
    cell->configCell(dataSource().value(indexPath.row).toMap(), 0);
    return cell;
}

qreal PersonalInfoScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // The first row, the avatar, is 60 points tall; the nickname and e-mail rows are 50.
    return indexPath.row == 0 ? 60 : 50;
}

qreal PersonalInfoScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return 20;
}

} // namespace account
