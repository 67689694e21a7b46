#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace account {

// The Mine tab's root screen ("个人中心"): the account's phone number, the feedback
// form, the WeChat-group contact to copy, login and logout, and the message-centre
// button. While logged out a picture with a login button lies over the list.
class AccountTabScreen : public core::baseui::BaseListScreen {
    Q_OBJECT

public:
    static constexpr char kWeChatGroupId[] = "qelvor";
    static constexpr qreal kCopyNoticeSeconds = 1.0;
    static constexpr qreal kCopyFadeSeconds = 0.3;

    explicit AccountTabScreen(QObject *parent = nullptr);
    ~AccountTabScreen() override;

    // Ends any refresh and rebuilds the rows from the current profile.
    void loadDataSource() override;
    void leftButtonClick(ui::View *sender) override;
    void rightButtonClick(ui::View *sender) override;
    // Opens the app's page in the store; nothing on the screen calls it.
    void goToAppStore();

    [[nodiscard]] ui::ImageView *bgImageView() const { return _bgImageView; }
    [[nodiscard]] ui::Button *btnLogin() const { return _btnLogin; }
    [[nodiscard]] ui::ImageView *loginImage() const { return _loginImage; }
    [[nodiscard]] ui::Label *alertLabel() const { return _alertLabel; }
    [[nodiscard]] ui::Label *versionLabel() const { return _versionLabel; }
    [[nodiscard]] ui::Label *phoneLabel() const { return _phoneLabel; }

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void showLoggedOut();
    void hideLoggedOut();
    void makeLoggedOutViews();
    void makeFooter();
    void showLoggedInItems();
    void showLoggedOutItems();
    void loginThen(std::function<void(AccountTabScreen *)> then);
    void copyWeChatId();
    void push(ui::ViewController *screen);
    void scrollViewDidScroll();

    QPointer<ui::ImageView> _bgImageView;
    QPointer<ui::Button> _btnLogin;
    QPointer<ui::ImageView> _loginImage;
    QPointer<ui::Label> _alertLabel;
    QPointer<ui::Label> _versionLabel;
    QPointer<ui::Label> _phoneLabel;
    reactive::SerialDisposable _login;
    reactive::SerialDisposable _refresh;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace account
