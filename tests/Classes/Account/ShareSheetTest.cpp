// The share sheet and the red-envelope popup on a shown window: what each target hands
// the share kit, what each answer of the kit does (also after the host deleted the
// sheet), the grid, the rules card, and the popup's two buttons.
#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Component/ShareSheetView.h"
#include "Platform/Services/ShareKitShare.h"
#include "Platform/Services/WeChatApi.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "tests/Classes/Account/AccountScreenTest.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/ViewTestAccess.h"

#include <algorithm>

namespace {

using qmtest::kAccountWaitMs;
using Kit = services::ShareKitShare;

// Given to every sheet as its share link. Each non-SMS target passes it as the URL parameter; SMS
// puts it inside the text.
const QString kLink = QStringLiteral("http://127.0.0.1/m/?type=share&newsId=n1");

// A host that closes (deletes) the sheet when told of a success, as the readers do.
class Host : public QObject, public component::ShareSheetDelegate, public component::RedEnvelopeViewDelegate {
public:
    // Counts shareSuccessClick calls.
    int successes = 0;
    // Tag of each button reported through abandonBtnClick, with -1 recorded for a null sender.
    QList<int> abandoned;
    // QPointer, so it reads null once the sheet is deleted, by this host or by anyone else.
    QPointer<component::ShareSheetView> sheet;
    // When set, a success deletes the sheet from inside its own delegate call, which shows what
    // the sheet does after it is gone.
    bool deleteSheet = false;
    void shareSuccessClick() override
    {
        ++successes;
        // delete on a null pointer does nothing, so a sheet that is already gone is not touched
        // twice.
        if (deleteSheet)
            delete sheet.data();
    }
    void abandonBtnClick(ui::Button *sender) override { abandoned.append(sender ? sender->tag() : -1); }
};

class ShareSheetTest : public qmtest::AccountScreenTest {
protected:
    // Resets the fake share kit and WeChat API so no state from earlier tests carries over. It
    // then installs services giving the WeChat id "wxtest" and a popup factory, and shows a blank
    // controller so _window exists.
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        Kit::reset();
        services::WeChatApi::reset();
        // The app hands the account screens its WeChat id at start-up.
        core::appservices::AppServices services = core::appservices::AppServices::shared();
        services.weChatAppId = [] { return QStringLiteral("wxtest"); };
        // Each popup made here gets the sheet as its delegate. qobject_cast gives null when the
        // view passed in is not a ShareSheetView.
        services.makeRedEnvelopePopup = [](ui::View *sheet) {
            auto *popup = new account::RedEnvelopeView();
            popup->setPDelegate(qobject_cast<component::ShareSheetView *>(sheet));
            return popup;
        };
        // Kept in _shareServices so the services stay in place until TearDown resets the scope.
        _shareServices.emplace(std::move(services));
        show(new ui::ViewController());
    }
    void TearDown() override
    {
        // The services scope is released first, then the fakes are reset, then the base teardown
        // runs.
        _shareServices.reset();
        Kit::reset();
        services::WeChatApi::reset();
        AccountScreenTest::TearDown();
    }

    // Places a full-width sheet 230 tall along the bottom of the screen, parented to the test
    // window. For example, on a 375-wide screen the frame is (0, height - 230, 375, 230). The
    // title defaults to "标题".
    component::ShareSheetView *openSheet(const QString &content, const QString &title = QStringLiteral("标题"))
    {
        const qreal w = ui::Screen::width();
        auto *sheet = new component::ShareSheetView(QRectF(0, ui::Screen::height() - 230, w, 230), content, title, kLink,
                                            component::ShareImage(QStringLiteral("http://127.0.0.1/img/p1")), _window.get());
        sheet->show();
        return sheet;
    }

    QList<account::RedEnvelopeView *> popups() const
    {
        QList<account::RedEnvelopeView *> out;
        // Only direct children of the window are searched, and hidden popups are skipped, so a
        // dismissed popup no longer counts.
        for (account::RedEnvelopeView *popup : _window->findChildren<account::RedEnvelopeView *>(Qt::FindDirectChildrenOnly)) {
            if (!popup->isHidden())
                out.append(popup);
        }
        return out;
    }

    static ui::AlertController *failureAlert()
    {
        // Returns the first visible alert whose title is "分享失败", or null if there is none.
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
            if (alert->title() == QStringLiteral("分享失败"))
                return alert;
        }
        return nullptr;
    }

    // Lets the kit's answer, which comes on a later pass of the loop, arrive.
    static void settle() { EXPECT_TRUE(qmtest::runQueuedCalls()); }

    std::optional<qmtest::AppServicesScope> _shareServices;
};

TEST_F(ShareSheetTest, EachTargetHandsTheKitItsPlatformAndParameters)
{
    struct Case {
        const char *name;
        int tag;
        QString content;
        int platform;
        bool editor;
        QString text;
        QString title;
        int type;
        QVariant images;
    };
    // The same image URL that openSheet gives every sheet.
    const QVariantList picture{QStringLiteral("http://127.0.0.1/img/p1")};
    const Case cases[] = {
        {"SMS without body: title in brackets, the link, a space before the signature", 5, QString(), 19, false,
         "【标题】" + kLink + " （来自青榕盯盘）", "【标题】", Kit::ContentTypeText, QVariantList()},
        {"SMS with body", 5, "正文", 19, false, "【标题】正文" + kLink + " （来自青榕盯盘）", "【标题】",
         Kit::ContentTypeText, QVariantList()},
        {"Weibo: link, one space, body, then the signature without a space", 2, "正文", 1, true,
         "【标题】" + kLink + " 正文（来自青榕盯盘）", "标题", Kit::ContentTypeAuto, QVariant()},
        {"WeChat moments with an empty body shares an empty text with the picture", 0, QString(), 23, false,
         QString(), "标题", Kit::ContentTypeAuto, picture},
        {"WeChat friend", 1, "正文", 22, false, "正文", "标题", Kit::ContentTypeAuto, picture},
        {"QQ friend", 3, "正文", 24, false, "正文", "标题", Kit::ContentTypeAuto, picture},
        {"QZone", 4, "正文", 6, false, "正文", "标题", Kit::ContentTypeAuto, picture},
        {"a tag above 5 shares to WeChat moments", 7, "正文", 23, false, "正文", "标题", Kit::ContentTypeAuto, picture},
    };
    // Each case resets the kit so shares() holds just this case's share. The answer is set to
    // cancel, so no popup or alert follows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Kit::reset();
        Kit::setAnswer(Kit::StateCancel);
        component::ShareSheetView *sheet = openSheet(c.content);
        // Only tags 0 to 5 have buttons, so a higher tag such as 7 is passed straight to shareTo.
        if (c.tag < 6)
            qmtest::tap(sheet->targetButtons().at(c.tag));
        else
            sheet->shareTo(c.tag);
        ASSERT_EQ(Kit::shares().size(), 1);
        const Kit::Share share = Kit::shares().first();
        EXPECT_EQ(share.platform, c.platform);
        EXPECT_EQ(share.throughEditor, c.editor);
        EXPECT_EQ(share.parameters.value(Kit::kTextKey).toString(), c.text);
        EXPECT_EQ(share.parameters.value(Kit::kTitleKey).toString(), c.title);
        EXPECT_EQ(share.parameters.value(Kit::kTypeKey).toInt(), c.type);
        EXPECT_EQ(share.parameters.value(Kit::kImagesKey), c.images);
        // Tag 5 is the SMS target, which has no URL parameter.
        if (c.tag != 5) {
            EXPECT_EQ(share.parameters.value(Kit::kUrlKey).toString(), kLink);
        } else {
            EXPECT_FALSE(share.parameters.contains(Kit::kUrlKey)) << "SMS carries the link in its text";
        }
        // Tag 2 is Weibo, the one target sent through the editor, and it also carries a zero
        // location.
        if (c.tag == 2) {
            EXPECT_EQ(share.parameters.value(Kit::kLatitudeKey).toDouble(), 0);
            EXPECT_EQ(share.parameters.value(Kit::kLongitudeKey).toDouble(), 0);
        }
        // Deleting the sheet and then settling drains the kit's queued cancel answer, so it cannot
        // land in the next case.
        delete sheet;
        settle();
    }
}

TEST_F(ShareSheetTest, TheKitsAnswerDecidesBetweenThePopupTheFailureAlertAndNothing)
{
    struct Case {
        const char *name;
        int state;
        int tag;
        bool hostDeletesSheet;
        int successes;
        bool popup;
        bool alert;
    };
    const Case cases[] = {
        {"success: the host is told, then the popup shows", Kit::StateSuccess, 0, false, 1, true, false},
        {"success after the host deleted the sheet still shows the popup", Kit::StateSuccess, 1, true, 1, true, false},
        {"a failed direct share shows the alert", Kit::StateFail, 3, false, 0, false, true},
        {"a failed Weibo share shows nothing", Kit::StateFail, 2, false, 0, false, false},
        {"a cancelled share shows nothing", Kit::StateCancel, 0, false, 0, false, false},
        {"a cancelled Weibo share shows nothing", Kit::StateCancel, 2, false, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The message is passed along with every answer, but only the failure alert shows it.
        Kit::setAnswer(c.state, QStringLiteral("用户未授权"));
        Host host;
        host.deleteSheet = c.hostDeletesSheet;
        component::ShareSheetView *sheet = openSheet(QStringLiteral("正文"));
        host.sheet = sheet;
        sheet->setPDelegate(&host);
        // Taps without turning the loop, so the next line can check that the host has not yet
        // heard of a success.
        qmtest::tapWithoutTurningTheLoop(sheet->targetButtons().at(c.tag));
        EXPECT_EQ(host.successes, 0) << "the answer comes later";
        if (c.popup) {
            // The popup shows only after the answer arrives, so the test waits for it before going
            // on.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !popups().isEmpty(); }, kAccountWaitMs));
        } else if (c.alert) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return failureAlert() != nullptr; }, kAccountWaitMs));
        }
        settle();
        EXPECT_EQ(host.successes, c.successes);
        EXPECT_EQ(popups().size(), c.popup ? 1 : 0);
        EXPECT_EQ(failureAlert() != nullptr, c.alert);
        if (c.alert) {
            EXPECT_EQ(failureAlert()->message(), QStringLiteral("用户未授权"));
            EXPECT_EQ(failureAlert()->buttonTitles(), QStringList{QStringLiteral("确定")});
            qmtest::tapAlertButton(failureAlert(), QStringLiteral("确定"));
        }
        if (c.popup) {
            account::RedEnvelopeView *popup = popups().first();
            EXPECT_EQ(popup->frame(), ui::Screen::bounds());
            EXPECT_EQ(popup->backgroundColor(), QColor(51, 51, 51, 128));
            // When the host deleted the sheet, host.sheet.data() is null and the comparison is
            // false, so the freed sheet is never touched and the check compares the popup with
            // itself. Otherwise the live sheet must hold this popup.
            EXPECT_EQ(sheet == host.sheet.data() ? sheet->popupHBview() : popup, popup);
            // The popup's delegate is the sheet, which does nothing; a deleted sheet is not reached.
            popup->layoutIfNeeded();
            ui::Button *abandon = popup->abandonButton();
            // The abandon tap has to remove the popup even when its delegate is the sheet or the
            // sheet is gone.
            qmtest::tap(abandon);
            ASSERT_TRUE(QTest::qWaitFor([&] { return popups().isEmpty(); }, kAccountWaitMs));
        }
        // The sheet is gone exactly in the cases where the host deletes it.
        EXPECT_EQ(host.sheet.isNull(), c.hostDeletesSheet);
        // Cleans up sheets still alive; a null pointer makes this a no-op.
        delete host.sheet.data();
    }
}

TEST_F(ShareSheetTest, TheGridHeaderAndLinesSitWhereTheScreenWidthPutsThem)
{
    // The frames below assume a 375-wide screen.
    ASSERT_EQ(ui::Screen::width(), 375);
    component::ShareSheetView *sheet = openSheet(QString());
    sheet->layoutIfNeeded();
    const QList<ui::Button *> buttons = sheet->targetButtons();
    const QList<ui::Label *> labels = sheet->targetLabels();
    ASSERT_EQ(buttons.size(), 6);
    // Columns sit 82 apart, starting at x 47 (47, 129, 211, 293). Rows sit at y 70 and 140, so
    // tags 4 and 5 start the second row.
    const QList<QRectF> frames{QRectF(47, 70, 35, 35),  QRectF(129, 70, 35, 35), QRectF(211, 70, 35, 35),
                               QRectF(293, 70, 35, 35), QRectF(47, 140, 35, 35), QRectF(129, 140, 35, 35)};
    const QStringList images{"shareWXPYQ", "shareWX", "shareXLWB", "shareQQ", "shareQQKJ", "shareDX"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons.at(i)->frame(), frames.at(i));
        EXPECT_EQ(buttons.at(i)->tag(), i);
        EXPECT_EQ(buttons.at(i)->backgroundImage().name(), images.at(i));
        EXPECT_EQ(labels.at(i)->text(), component::ShareSheetView::targetTitles().at(i));
        // Each label sits 3 below its button, is 20 tall and is centred on it horizontally.
        EXPECT_EQ(labels.at(i)->frame().top(), frames.at(i).bottom() + 3);
        EXPECT_EQ(labels.at(i)->frame().height(), 20);
        EXPECT_EQ(labels.at(i)->frame().center().x(), frames.at(i).center().x());
    }
    EXPECT_EQ(sheet->headerLabel()->text(), QStringLiteral("分享到微信朋友圈/好友 即获红包"));
    EXPECT_EQ(sheet->headerLabel()->frame().top(), 1);
    EXPECT_EQ(sheet->headerLabel()->frame().height(), 48);
    EXPECT_NEAR(sheet->headerLabel()->frame().center().x(), 375 / 2.0, 0.5);
    EXPECT_EQ(sheet->headerImage()->frame().right(), sheet->headerLabel()->frame().left() - 10);
    EXPECT_EQ(sheet->rulesButton()->frame().left(), sheet->headerLabel()->frame().right());
    EXPECT_EQ(sheet->rulesButton()->frame().center().y(), sheet->headerLabel()->frame().center().y());

    // Samples column 5 at y 0 and y 50 of the rendered sheet to check the colours drawn there.
    const QImage shot = sheet->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 0)), QColor(160, 160, 160));
    EXPECT_EQ(QColor(shot.pixel(5, 50)), QColor(200, 200, 200));
    qmtest::saveScreenshot(_window.get(), "account-share-sheet");
}

TEST_F(ShareSheetTest, TheRulesButtonShowsTheRulesUntilTheBackdropIsTapped)
{
    component::ShareSheetView *sheet = openSheet(QString());
    sheet->layoutIfNeeded();
    qmtest::tap(sheet->rulesButton());
    // The backdrop and card only exist once the rules button has been tapped.
    ui::View *backdrop = sheet->baseView();
    ui::View *card = sheet->ruleView();
    ASSERT_TRUE(backdrop && card);
    EXPECT_EQ(backdrop->parentWidget(), _window.get());
    EXPECT_EQ(backdrop->frame(), _window->bounds());
    EXPECT_EQ(backdrop->backgroundColor(), QColor(51, 51, 51, 128));
    EXPECT_EQ(card->frame().size(), QSizeF(200, 185));
    // The card's centre, mapped into window coordinates, must match the window's centre.
    EXPECT_EQ(card->mapTo(_window.get(), card->rect().center()), _window->rect().center());
    EXPECT_EQ(card->cornerRadius(), 8);
    const QString first = QStringLiteral("加开发者微信 qelvor 领取红包。");
    const QString second = QStringLiteral("分享到朋友圈需要有截屏为证，每天限领取一次。");
    EXPECT_EQ(sheet->rulesTextLabel()->text(), first + u'\n' + second);
    // As drawn: the second sentence starts a line of its own, and every line shows.
    const QStringList lines = ui::ViewTestAccess::displayedLines(*sheet->rulesTextLabel());
    // Finds the drawn line that begins with the first three characters of the second sentence.
    const auto secondStart = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(second.left(3)); });
    ASSERT_NE(secondStart, lines.cend()) << lines.join(" | ").toStdString();
    const qsizetype at = secondStart - lines.cbegin();
    // Lines before that one must join to exactly the first sentence, and lines from it must join
    // to the second. This proves the break comes at the newline and no text is clipped.
    EXPECT_EQ(lines.mid(0, at).join(QString()), first) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.mid(at).join(QString()), second) << lines.join(" | ").toStdString();
    QStringList texts;
    for (ui::Label *label : card->findChildren<ui::Label *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("领取红包规则")));
    qmtest::saveScreenshot(_window.get(), "account-share-rules");

    // A tap on the backdrop removes both.
    const QPointer<ui::View> guarded = backdrop;
    // (10, 10) lies on the full-window backdrop, well outside the 200×185 card centred in the
    // window.
    qmtest::tapAt(_window.get(), QPoint(10, 10));
    // The sheet drops both references at once, but the backdrop object goes away later, so its
    // QPointer is waited on.
    EXPECT_EQ(sheet->ruleView(), nullptr);
    EXPECT_EQ(sheet->baseView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, kAccountWaitMs));
}

TEST_F(ShareSheetTest, ThePopupsAddButtonOpensWeChatAndKeepsItOnlyAbandonRemovesIt)
{
    Host host;
    auto *popup = new account::RedEnvelopeView();
    popup->setPDelegate(&host);
    popup->setBackgroundColor(QColor(51, 51, 51, 128));
    popup->setFrame(ui::Screen::bounds());
    _window->addSubview(popup);
    popup->layoutIfNeeded();
    const qreal w = ui::Screen::width();
    const QRectF card = popup->backView()->frame();
    // The card is a square of side w - 80, which is 295 on a 375-wide screen, centred on the
    // screen.
    EXPECT_EQ(card.size(), QSizeF(w - 80, w - 80));
    EXPECT_EQ(card.center(), ui::Screen::bounds().center());
    EXPECT_EQ(popup->envelopeImage()->frame().size(), QSizeF((w - 80) / 2, (w - 80) / 2));
    // The envelope is half the card's size, and its centre sits (w - 80) / 7 below the card top,
    // about 42.14 at width 375.
    EXPECT_NEAR(popup->envelopeImage()->frame().center().y(), card.top() + (w - 80) / 7, 0.01);
    EXPECT_EQ(popup->messageLabel()->text(), QStringLiteral("加微信 qelvor 即可领取红包"));
    // Both buttons are 100×30 and 70 above the card bottom. Add starts 20 right of centre and
    // abandon starts 120 left of it, which leaves 40 between them.
    EXPECT_EQ(popup->addButton()->frame(), QRectF(card.center().x() + 20, card.bottom() - 70, 100, 30));
    EXPECT_EQ(popup->abandonButton()->frame(), QRectF(card.center().x() - 120, card.bottom() - 70, 100, 30));
    EXPECT_EQ(popup->abandonButton()->borderColor(), QColor(128, 128, 128)) << "the system grey";
    EXPECT_EQ(popup->abandonButton()->borderWidth(), 1);
    qmtest::saveScreenshot(_window.get(), "account-share-popup");

    const QPointer<account::RedEnvelopeView> guarded = popup;
    struct Case {
        const char *name;
        bool installed;
    };
    const Case cases[] = {{"WeChat installed", true}, {"WeChat missing: only logged", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting in each case makes openWXAppCount count only this tap.
        services::WeChatApi::reset();
        services::WeChatApi::setWXAppInstalled(c.installed);
        qmtest::tap(popup->addButton());
        EXPECT_TRUE(services::WeChatApi::isRegistered()) << "the app's id is registered";
        EXPECT_EQ(services::WeChatApi::openWXAppCount(), 1) << "WeChat is asked to open either way";
    }
    // The add button reports through abandonBtnClick with tag 1, once per tap.
    EXPECT_EQ(host.abandoned, (QList<int>{1, 1}));
    settle();
    ASSERT_FALSE(guarded.isNull());
    // After both add taps and a settle, the popup is still present and visible.
    EXPECT_FALSE(guarded->isHidden());

    qmtest::tap(popup->abandonButton());
    // Only the abandon button reports tag 0, and it is the one that removes the popup.
    EXPECT_EQ(host.abandoned, (QList<int>{1, 1, 0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, kAccountWaitMs));
}

TEST_F(ShareSheetTest, APopupWhoseDelegateIsGoneIsStillDismissed)
{
    auto host = std::make_unique<Host>();
    auto *popup = new account::RedEnvelopeView();
    popup->setPDelegate(host.get());
    popup->setFrame(ui::Screen::bounds());
    _window->addSubview(popup);
    popup->layoutIfNeeded();
    // The delegate is destroyed before the tap, and the popup must still go away.
    host.reset();
    const QPointer<account::RedEnvelopeView> guarded = popup;
    qmtest::tap(popup->abandonButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, kAccountWaitMs));
}

} // namespace
