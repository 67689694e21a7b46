/*
 * Builds the welcome pages: a paging scroll view holding kPageCount full-screen pictures. Each
 * page except the last has a skip button, and the last has a titled start button. Every button
 * tap, and a drag that ends far enough past the last page, calls enterApp, which asks the app
 * delegate for the main controller. Subscriptions are kept in _disposables and guarded by this
 * screen, so they stop with it. At load only the first picture is decoded; the others are set
 * after the first frame.
 */
#include "Classes/Core/Shell/WelcomeScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Resources/Resources.h"

#include <QList>
#include <QPointer>

namespace core::shell {

namespace {

const QColor kBackgroundColor{255, 255, 255};
// Pictures are numbered from 1: page i shows start(i+1), so start1.png to start3.png.
const QString kPageImageFormat = QStringLiteral("start%1.png");

const QString kSkipImageName = QStringLiteral("skip.png");
// On a 375-point screen, the skip button spans x 301 to 355, which leaves 20 points at the right
// edge.
constexpr qreal kSkipRightInset = 74; // from the screen's right edge to the button's left
constexpr qreal kSkipTop = 20;
constexpr qreal kSkipWidth = 54;
constexpr qreal kSkipHeight = 18;

constexpr qreal kStartWidth = 209;
constexpr qreal kStartHeight = 42;
// The start button's left edge is (width − 209) / 2, which is 83 on a 375-point screen.
constexpr qreal kStartBottomInset = 150; // from the screen's bottom to the button's top
constexpr qreal kStartAlpha = 0.8;
constexpr qreal kStartCornerRadius = 21;
constexpr qreal kStartBorderWidth = 1;
const QColor kStartBorderColor{255, 255, 255};
const QColor kStartTitleColor{255, 255, 255};
constexpr int kStartFontSize = 18;

} // namespace

WelcomeScreen::WelcomeScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

WelcomeScreen::~WelcomeScreen() = default;

void WelcomeScreen::enterApp()
{
    // With no app delegate, the taps and drags do nothing.
    if (AppDelegate *delegate = AppDelegate::shareAppDelegate())
        delegate->goMainController();
}

bool WelcomeScreen::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    // Only the two portrait orientations are accepted, matching the portrait mask.
    return orientation == kOrientationPortrait || orientation == kOrientationPortraitUpsideDown;
}

void WelcomeScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    createSubviews();
}

void WelcomeScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseScreen::viewWillLayoutSubviews();
    // Keeps the scroll view the size of the view when the view's bounds change after load.
    if (_contentScrollView)
        _contentScrollView->setFrame(0, 0, view()->bounds().width(), view()->bounds().height());
}

void WelcomeScreen::createSubviews()
{
    qmres::init();
    // Pages are placed by the screen's width, not the view's: page i starts at i times the screen
    // width.
    const qreal screenWidth = ui::Screen::width();
    const qreal screenHeight = ui::Screen::height();
    const qreal viewHeight = view()->bounds().height();

    auto *scroll = new ui::ScrollView(view());
    scroll->setFrame(view()->bounds());
    scroll->setPagingEnabled(true);
    // The content is kPageCount screens wide, for example 3 × 375 = 1125 points on a 375-point
    // screen.
    scroll->setContentSize(QSizeF(kPageCount * screenWidth, viewHeight));
    _contentScrollView = scroll;
    _disposables += scroll->didEndDragging().subscribe(reactive::guard(this, [this](const bool &willDecelerate) {
        scrollViewDidEndDragging(willDecelerate);
    }));

    // These are QPointers so that the deferred call skips any page destroyed before it runs.
    QList<QPointer<ui::ImageView>> laterPages;
    for (int i = 0; i < kPageCount; ++i) {
        auto *page = new ui::ImageView(scroll);
        // The first page is what shows; the others' pictures are decoded after the first frame.
        if (i == 0)
            page->setImage(ui::Image::named(kPageImageFormat.arg(i + 1)));
        else
            laterPages.append(page);
        page->setUserInteractionEnabled(true);
        page->setFrame(i * screenWidth, 0, screenWidth, viewHeight);

        auto *button = new ui::Button(page);
        if (i < kPageCount - 1) {
            button->setFrame(screenWidth - kSkipRightInset, kSkipTop, kSkipWidth, kSkipHeight);
            button->setImage(ui::Image::named(kSkipImageName));
        } else {
            // The button's top is kStartBottomInset above the screen's bottom, for example 667 −
            // 150 = 517 on a 667-point screen.
            button->setFrame((screenWidth - kStartWidth) / 2, screenHeight - kStartBottomInset, kStartWidth,
                             kStartHeight);
            button->setAlpha(kStartAlpha);
            button->setCornerRadius(kStartCornerRadius);
            button->setBorderColor(kStartBorderColor);
            button->setBorderWidth(kStartBorderWidth);
            button->setTitle(QString::fromUtf8(kStartExperienceTitle));
            button->setTitleFont(core::baseui::adaptiveFont(kStartFontSize));
            button->setTitleColor(kStartTitleColor);
        }
        // The skip buttons and the start button do the same thing: each enters the app.
        _disposables += button->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
            enterApp();
        }));
    }
    // laterPages holds pages 2 to kPageCount in order, so entry i gets picture i + 2.
    AppDelegate::afterFirstFrame(this, [laterPages] {
        for (qsizetype i = 0; i < laterPages.size(); ++i) {
            if (laterPages.at(i))
                laterPages.at(i)->setImage(ui::Image::named(kPageImageFormat.arg(i + 2)));
        }
    });
}

void WelcomeScreen::scrollViewDidEndDragging(bool)
{
    // lastPage is the offset where the last page starts, 750 on a 375-point screen. A drag that
    // ends beyond 780 enters the app.
    const qreal lastPage = (kPageCount - 1) * ui::Screen::width();
    if (_contentScrollView && _contentScrollView->contentOffset().x() > lastPage + kOverDragToEnter)
        enterApp();
}

} // namespace core::shell
