/*
 * Runs the account tab. It builds its rows from the stored user profile and uses AccountInfoCell
 * for rows with a "content" key and AccountLinkCell otherwise. Taps open the feedback screen or
 * copy the WeChat group id. Login state is decided by whether SettingsStore holds a token: without
 * one, a picture and a login button cover the top of the list. viewWillAppear, the bar buttons and
 * the update-user-info notification keep the rows and this overlay in step with that state.
 */
#include "Classes/Account/AccountTabScreen.h"

#include "Classes/Account/AccountInfoCell.h"
#include "Classes/Account/AccountLinkCell.h"
#include "Classes/Account/AccountSettings.h"
#include "Classes/Account/AccountStyle.h"
#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Services/AppUrlOpener.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QApplication>
#include <QClipboard>
#include <QLoggingCategory>
#include <QUrl>

namespace account {

namespace {

Q_LOGGING_CATEGORY(lcMine, "qm.account.mine")

const QColor kTabBackground(68, 68, 68);
// Posted after a successful profile refresh; this screen observes it to rebuild and reload its
// rows.
constexpr char kNotificationUpdateUserInfo[] = "NotificationUpdateUserInfo";
// Reuse identifiers for the two cell kinds.
const QString kShowNext = QStringLiteral("showNext");
const QString kShowInfo = QStringLiteral("showInfo");
const QString kTitleKey = QStringLiteral("title");
constexpr char kFeedbackTitle[] = "意见反馈";
constexpr char kWeChatGroupTitle[] = "添加微信群";
// Height of the logged-out picture that covers the top of the list.
constexpr qreal kLoggedOutHeight = 280;
constexpr qreal kLoginWidth = 230;
constexpr qreal kLoginTop = 150;
constexpr qreal kLoginHeight = 40;

// An out-of-range section or row gives an empty map, because QList::value returns a default value;
// an empty map then takes the AccountLinkCell path.
QVariantMap rowAt(const QVariantList &sections, const ui::IndexPath &indexPath)
{
    return sections.value(indexPath.section).toList().value(indexPath.row).toMap();
}

} // namespace

AccountTabScreen::AccountTabScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

AccountTabScreen::~AccountTabScreen()
{
    // The observer was added in viewDidLoad; removing it here stops posts from reaching a
    // destroyed screen.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void AccountTabScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    tableView()->setBackgroundColor(kTabBackground);

    const qreal v = view()->bounds().width();
    _alertLabel = new ui::Label(view());
    // The notice occupies the middle third horizontally: on a 375-wide view it starts at 125 and
    // is 125 wide.
    _alertLabel->setFrame(v / 3, 70, v / 3, 30);
    _alertLabel->setBackgroundColor(Qt::white);
    _alertLabel->setText(QStringLiteral("您已成功复制"));
    _alertLabel->setTextColor(kAccentBlue);
    _alertLabel->setFont(core::baseui::adaptiveBoldFont(15));
    _alertLabel->setTextAlignment(Qt::AlignHCenter);
    // Stays hidden until copyWeChatId shows it.
    _alertLabel->setHidden(true);

    setTitle(QStringLiteral("个人中心"));
    // Whether a token is stored, never the token itself.
    qCInfo(lcMine) << "login token stored:" << !core::storage::SettingsStore::getLoginToken().isEmpty();
    // The overlay is built and shown as soon as the view loads if no token is stored.
    if (core::storage::SettingsStore::getLoginToken().isEmpty())
        showLoggedOut();
    loadDataSource();

    // A successful profile refresh in viewWillAppear posts this notification, which lands here to
    // rebuild the rows and reload the table.
    foundation::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(kNotificationUpdateUserInfo), this, reactive::guard(this, [this](const foundation::Notification &) {
            loadDataSource();
            tableView()->reloadData();
        }));
    // Each scroll moves the overlay picture along with the list; see scrollViewDidScroll.
    _disposables += tableView()->didScroll().subscribe(reactive::guard(this, [this](const QPointF &) {
        scrollViewDidScroll();
    }));
    makeFooter();
}

void AccountTabScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // The list fills the screen's view.
    tableView()->setFrame(view()->bounds());
}

void AccountTabScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    // Logged out: shows the overlay and the plain message icon, then returns without rebuilding
    // rows or starting a refresh.
    if (core::storage::SettingsStore::getLoginToken().isEmpty()) {
        showLoggedOut();
        setLeftNavigationItemBarImage(ui::Image::named(QStringLiteral("message.png")));
        showLoggedOutItems();
        return;
    }
    // When updateUserInfo gives no request, only the stored profile is used; otherwise the new
    // subscription takes the place of any earlier one in _refresh.
    if (auto refresh = core::storage::SettingsStore::updateUserInfo()) {
        _refresh.set(refresh->subscribe(
            [](const core::models::UserProfileRecord &) {
                qCInfo(lcMine) << "更新用户信息成功。";
                foundation::NotificationCenter::defaultCenter().post(
                    QString::fromLatin1(kNotificationUpdateUserInfo));
            },
            // A failed refresh leaves the rows as they are.
            [](const reactive::Error &) {}));
    }
    // Rows are rebuilt now from the stored profile, and again when the refresh's notification
    // arrives.
    loadDataSource();
    showLoggedInItems();
    // Any unread message switches the left icon to the unread picture.
    const bool unread = core::storage::DatabaseStore::shareManager().getUnreadMessageCount() > 0;
    setLeftNavigationItemBarImage(
        ui::Image::named(unread ? QStringLiteral("message_unread.png") : QStringLiteral("message.png")));
    hideLoggedOut();
    tableView()->reloadData();
}

void AccountTabScreen::loadDataSource()
{
    endRefresh();
    const std::optional<core::models::UserProfileRecord> profile = core::storage::SettingsStore::getUserInfoModel();
    // Without a stored profile, the account row's info is an empty string. The WeChat row alone
    // has a "content" key, so it alone becomes an AccountInfoCell.
    const QVariantList rows{
        QVariantMap{{kTitleKey, QString::fromUtf8(AccountLinkCell::kAccountTitle)},
                    {QStringLiteral("info"), profile ? profile->mobile : QString()},
                    {QStringLiteral("hideArrow"), QStringLiteral("1")}},
        QVariantMap{{kTitleKey, QString::fromUtf8(kFeedbackTitle)}},
        QVariantMap{{kTitleKey, QString::fromUtf8(kWeChatGroupTitle)},
                    {QStringLiteral("info"), QStringLiteral("复制")},
                    {QStringLiteral("content"), QString::fromLatin1(kWeChatGroupId)}},
    };
    setDataSource(QVariantList{rows});
}

void AccountTabScreen::showLoggedInItems()
{
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("logout.png")), QStringLiteral("登出"), kAccentBlue);
}

void AccountTabScreen::showLoggedOutItems()
{
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("login.png")), QStringLiteral("登入"), kAccentBlue);
}

void AccountTabScreen::makeLoggedOutViews()
{
    // _bgImageView doubles as a built-once flag: later calls reuse the views made the first time.
    if (_bgImageView)
        return;
    const qreal w = ui::Screen::width();
    _bgImageView = new ui::ImageView(view());
    _bgImageView->setImage(ui::Image::named(QStringLiteral("noLogin_bg.png")));
    _bgImageView->setFrame(0, 0, w, kLoggedOutHeight);
    // It takes touches, so the rows under it cannot be tapped.
    _bgImageView->setUserInteractionEnabled(true);

    _loginImage = new ui::ImageView(_bgImageView);
    _loginImage->setImage(ui::Image::named(QStringLiteral("centerG")));
    _loginImage->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    // The logo spans the middle half of the width (0.25w to 0.75w) and runs from 60 to 140 below
    // the picture's top.
    _loginImage->setFrame(w / 4, 100 - 40, w / 2, 80);

    _btnLogin = new ui::Button(view());
    _btnLogin->setTitle(QStringLiteral("登录"));
    _btnLogin->setTitleColor(Qt::white);
    _btnLogin->setBackgroundColor(kAccentBlue);
    _btnLogin->setCornerRadius(4);
    _btnLogin->setClipsToBounds(true);
    // The button is centred horizontally: on a 375-wide screen x = (375 - 230) / 2 = 72.5, and it
    // runs from 150 to 190 down.
    _btnLogin->setFrame((w - kLoginWidth) / 2, kLoginTop, kLoginWidth, kLoginHeight);
    _disposables += _btnLogin->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        // After login, switches the bar button to logout, rebuilds and reloads the rows, and
        // removes the overlay.
        loginThen([](AccountTabScreen *self) {
            self->showLoggedInItems();
            self->loadDataSource();
            self->hideLoggedOut();
            self->tableView()->reloadData();
        });
    }));
}

void AccountTabScreen::showLoggedOut()
{
    makeLoggedOutViews();
    _bgImageView->setHidden(false);
    _loginImage->setHidden(false);
    _btnLogin->setHidden(false);
    // Raising both keeps them above the table view; the button is a sibling of the picture, so it
    // is raised after it.
    _bgImageView->raise();
    _btnLogin->raise();
}

void AccountTabScreen::hideLoggedOut()
{
    // There is nothing to hide if the logged-out views were never built.
    if (!_bgImageView)
        return;
    _bgImageView->setHidden(true);
    _loginImage->setHidden(true);
    _btnLogin->setHidden(true);
}

void AccountTabScreen::scrollViewDidScroll()
{
    if (!_bgImageView)
        return;
    QRectF frame = _bgImageView->frame();
    // The picture follows the content: an offset of 50 puts its top at -50, so it scrolls away
    // with the rows.
    frame.moveTop(-tableView()->contentOffset().y());
    _bgImageView->setFrame(frame);
}

void AccountTabScreen::makeFooter()
{
    const qreal w = ui::Screen::width();
    auto *footer = new ui::View();
    // The height is a square QR image of w/2 plus 80 for the two labels; a width of 375 gives
    // 267.5.
    footer->setFrame(0, 0, w, w / 2 + 80);
    footer->setBackgroundColor(kTabBackground);

    auto *qrCode = new ui::ImageView(footer);
    qrCode->setImage(ui::Image::named(QStringLiteral("qrCode.png")));
    qrCode->setFrame(w / 4, 0, w / 2, w / 2);

    _versionLabel = new ui::Label(footer);
    _versionLabel->setText(QStringLiteral("青榕盯盘 V%1").arg(core::storage::SettingsStore::getAppVersion()));
    _versionLabel->setFont(core::baseui::adaptiveFont(14));
    _versionLabel->setTextColor(kTextGrey);
    _versionLabel->setTextAlignment(Qt::AlignHCenter);
    _versionLabel->sizeToFit();
    const QSizeF version = _versionLabel->frame().size();
    // The version line is centred, 15 below the QR image.
    _versionLabel->setFrame((w - version.width()) / 2, w / 2 + 15, version.width(), version.height());

    _phoneLabel = new ui::Label(footer);
    _phoneLabel->setText(QStringLiteral("客服电话：") + AccountSettings::serviceNumber());
    _phoneLabel->setFont(ui::Font::systemFontOfSize(15));
    _phoneLabel->setTextColor(kTextGrey);
    _phoneLabel->setTextAlignment(Qt::AlignHCenter);
    _phoneLabel->sizeToFit();
    const QSizeF phone = _phoneLabel->frame().size();
    // The phone line is centred, 10 below the version line.
    _phoneLabel->setFrame((w - phone.width()) / 2, _versionLabel->frame().bottom() + 10, phone.width(),
                          phone.height());
    tableView()->setTableFooterView(footer);
}

int AccountTabScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return int(dataSource().size());
}

int AccountTabScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    return int(dataSource().value(section).toList().size());
}

ui::TableViewCell *AccountTabScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    const QVariantMap row = rowAt(dataSource(), indexPath);
    ui::TableViewCell *cell = nullptr;
    // Only the presence of a "content" key selects the cell type; the title plays no part.
    if (row.contains(QStringLiteral("content"))) {
        auto *info = table->dequeueReusableCell<AccountInfoCell>(kShowInfo);
        info->configCell(row);
        cell = info;
    } else {
        auto *next = table->dequeueReusableCell<AccountLinkCell>(kShowNext);
        next->configCell(row, indexPath.row);
        cell = next;
    }
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::Default);
    cell->setBackgroundColor(Qt::black);
    return cell;
}

qreal AccountTabScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // Only the first row of each section is taller: 60 against 50.
    return indexPath.row == 0 ? 60 : 50;
}

qreal AccountTabScreen::heightForHeaderInSection(ui::TableView *, int section)
{
    // The first section's header is 20 high and every other one 4.
    return section == 0 ? 20 : 4;
}

void AccountTabScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const QString title = rowAt(dataSource(), indexPath).value(kTitleKey).toString();
    // Taps are matched by title text against the same constants the rows were built with; the
    // account row matches neither and does nothing.
    if (title == QString::fromUtf8(kFeedbackTitle))
        push(new FeedbackScreen());
    else if (title == QString::fromUtf8(kWeChatGroupTitle))
        copyWeChatId();
}

void AccountTabScreen::copyWeChatId()
{
    QApplication::clipboard()->setText(QString::fromLatin1(kWeChatGroupId));
    // The label is re-attached to view() and raised, so it sits above the table and any overlay.
    view()->addSubview(_alertLabel);
    _alertLabel->setHidden(false);
    _alertLabel->raise();
    const QPointer<ui::Label> label = _alertLabel;
    // After kCopyNoticeSeconds (1.0) the label fades out over kCopyFadeSeconds (0.3); the
    // callbacks hold a QPointer copy of the label, not this screen.
    ui::Animation::after(label, kCopyNoticeSeconds, [label] {
        ui::Animation::animate(
            label, kCopyFadeSeconds, [label] { label->setAlpha(0); },
            reactive::guard(label, [label] {
                label->setHidden(true);
                // Alpha goes back to 1, so the next copy shows a fully opaque label.
                label->setAlpha(1);
            }));
    });
}

void AccountTabScreen::leftButtonClick(ui::View *)
{
    core::baseui::openMessageCentre(this, _login);
}

void AccountTabScreen::rightButtonClick(ui::View *)
{
    // Logged out: the right button starts a login, and once it completes only the bar button is
    // switched.
    if (core::storage::SettingsStore::getLoginToken().isEmpty()) {
        loginThen([](AccountTabScreen *self) { self->showLoggedInItems(); });
        return;
    }
    // Logout ends the login on this device only: no request; the local tables stay.
    core::storage::SettingsStore::removeLoginToken();
    showLoggedOutItems();
    // After the token is removed, the shared watch-list and followed-theme stores drop their data,
    // and the overlay covers the list again.
    watchlist::WatchListStore::shared().clearData();
    themes::FollowedThemeStore::shared().clearData();
    showLoggedOut();
}

void AccountTabScreen::loginThen(std::function<void(AccountTabScreen *)> then)
{
    const auto &login = core::appservices::AppServices::shared().login;
    // With no login service installed, the call does nothing and then never runs.
    if (!login)
        return;
    // Only the third handler given to subscribe acts, because the first two are empty. The new
    // subscription takes the place of any earlier login attempt's subscription in _login.
    _login.set(login().subscribe({}, {}, reactive::guard(this, [this, then] {
        then(this);
    })));
}

void AccountTabScreen::push(ui::ViewController *screen)
{
    // Null screens are ignored.
    if (screen)
        core::baseui::pushHidingBottomBar(this, screen);
}

void AccountTabScreen::goToAppStore()
{
    services::AppUrlOpener::openURL(
        QUrl(QStringLiteral("itms-apps://itunes.apple.com/app/id%1").arg(AccountSettings::appStoreId())));
}

} // namespace account
