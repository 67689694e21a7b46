// Any bytes as the payload of a push: the push channel's decoding, then the app
// delegate's handling in both application states (stored in the inbox, the screen
// opened from the background, the in-app alert and its "查看消息" button while
// active), up to the screen the notification opens.
#include "fuzz/FuzzSupport.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/PushCentre.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Services/PushService.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QFile>

#include <cstdlib>

namespace {

ui::Window *gWindow = nullptr;
core::shell::AppDelegate *gDelegate = nullptr;

// The screen the last notification asked for.
struct Opened {
    bool list = false;
    int listType = 0;
    bool stock = false;
    QString name;
    QString code;
} gOpened;

void installScreens()
{
    core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
    screens.setAlertMessageListMaker([](int type) {
        gOpened.list = true;
        gOpened.listType = type;
        return new ui::ViewController();
    });
    screens.setStockDetailMaker([](const QString &name, const QString &code, core::baseui::MarketType) {
        gOpened.stock = true;
        gOpened.name = name;
        gOpened.code = code;
        return new ui::ViewController();
    });
}

void closePresented()
{
    if (ui::ViewController *root = gDelegate->rootViewController()) {
        while (ui::ViewController *presented = root->presentedViewController())
            presented->dismissViewControllerAnimated(false);
    }
    qmfuzz::drainEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start(true);
    installScreens();
    gWindow = new ui::Window();
    gDelegate = new core::shell::AppDelegate(gWindow);
    gDelegate->goMainController();
    static_cast<void>(gDelegate->rootViewController()->view());
    qmfuzz::drainEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> userInfo = services::PushService::userInfoOfText(QString::fromUtf8(qmfuzz::bytes(data, size)));
    if (!userInfo)
        return 0;
    const auto message = core::shell::PushCentre::alertMessageFromUserInfo(*userInfo);

    // From the background: stored, and its screen opened.
    gOpened = {};
    ui::Application::sharedApplication().setState(ui::Application::State::Background);
    gDelegate->didReceiveRemoteNotification(*userInfo, [](services::PushService::FetchResult) {});
    if (message) {
        const bool announcement = message->messageType == core::models::AlertMessageRecord::kTypeAnnouncement;
        const bool right = announcement
            ? gOpened.list && gOpened.listType == int(core::models::AlertMessageRecord::kTypeAnnouncement) && !gOpened.stock
            : gOpened.stock && gOpened.name == message->name && gOpened.code == message->sCode && !gOpened.list;
        if (!right)
            std::abort();
    } else if (gOpened.list || gOpened.stock) {
        std::abort(); // a notification without a message opens nothing
    }
    closePresented();

    // While active: the in-app alert, then its view button.
    gOpened = {};
    ui::Application::sharedApplication().setState(ui::Application::State::Active);
    gDelegate->didReceiveRemoteNotification(*userInfo, [](services::PushService::FetchResult) {});
    gDelegate->alertViewClickedButtonAtIndex(*userInfo, 0);
    if (message && (!gOpened.list || gOpened.listType != int(message->messageType.value_or(0))))
        std::abort();
    closePresented();

    // The inbox starts again now and then, so a long run does not fill the disk.
    static int inputs = 0;
    if (++inputs % 2000 == 0) {
        const QString database = core::storage::DatabaseStore::shareManager().databasePath();
        core::storage::DatabaseStore::resetShared();
        QFile::remove(database);
    }
    return 0;
}
