/*
 * Supplies the common screen behaviour: the navigation bar's colours and title font set in
 * viewDidLoad(), bar buttons built by createButton() and wrapped into bar items, a reusable
 * text-and-image right control, and the single loading view. Each bar button, the text-and-image
 * control included, goes through wireBarButton(), whose subscriptions sit in _barButtonClicks and
 * route taps to the virtual leftButtonClick() or rightButtonClick(). The loading view and the
 * right control are held by QPointer, so a deleted one reads as null and is rebuilt or skipped.
 */
#include "Classes/Core/BaseUI/BaseScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Classes/Core/BaseUI/UIImageColor.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/View.h"

#include <QMarginsF>

#include <cmath>

namespace core::baseui {

namespace {

// The default navigationColor, a dark grey; setNavigationColor() before viewDidLoad() changes what
// the bar is painted with.
const QColor kNavigationColor{40, 40, 40};
const QColor kTitleColor{255, 255, 255};
const QString kTitleFontName = QStringLiteral("Arial-Bold");
constexpr qreal kTitleFontSize = 18;

constexpr QRectF kBarButtonFrame{0, 0, 50, 30};
constexpr qreal kBarButtonFontSize = 15;
// The bar buttons' content and image insets move them this many points toward the bar's outer
// edge.
constexpr qreal kBarButtonEdgeShift = 20;
// With kTitleInsetBase, the title shift is 10 per character minus 30: 2 characters give -10, 3
// give 0, 5 give 20.
constexpr qreal kTitleInsetPerCharacter = 10;
constexpr qreal kTitleInsetBase = 30;
const QString kBackImageName = QStringLiteral("back.png");

// The text of labels from createLabelWithFont() until the caller sets its own.
const QString kScreenLabelPlaceholder = QStringLiteral("11111");

// A design size, scaled by adaptiveFont() to the screen height.
constexpr int kTitleImageFontSize = 14;
constexpr qreal kTitleImageGap = 5;
// The image width counted into the control's frame when the control is first made.
constexpr qreal kTitleImageImageWidth = 12;
constexpr qreal kTitleImageHeight = 30;

// The text-and-image right control: the label at the left edge, as wide as its text
// and as high as the control; the image 5 points to its right, centred vertically.
class TitleImageControl : public ui::Button {
public:
    explicit TitleImageControl(QWidget *parent = nullptr)
        : ui::Button(parent)
    {
    }

protected:
    void layoutSubviews() override
    {
        ui::Button::layoutSubviews();
        // The parts are found by tag, so the control lays out only the views that
        // setRightNavigationItemBarImage gave these tags.
        auto *label = qobject_cast<ui::Label *>(viewWithTag(BaseScreen::kTitleImageLabelTag));
        auto *imageView = qobject_cast<ui::ImageView *>(viewWithTag(BaseScreen::kTitleImageImageTag));
        if (!label || !imageView)
            return;
        const qreal textWidth = ui::Label::widthOfText(label->text(), label->font());
        label->setFrame(0, 0, textWidth, bounds().height());
        const QSizeF imageSize = imageView->image().size();
        // Example: a 40-point text in a 30-high control with a 12 x 12 image puts the image at x
        // 45, y 9.
        imageView->setFrame(textWidth + kTitleImageGap, (bounds().height() - imageSize.height()) / 2,
                            imageSize.width(), imageSize.height());
    }
};

} // namespace

BaseScreen::BaseScreen(QObject *parent)
    : ui::ViewController(parent)
    , _navigationColor(kNavigationColor)
{
}

BaseScreen::~BaseScreen() = default;

ui::Label *BaseScreen::createLabelWithFont(const QFont &font, const QColor &textColor,
                                          Qt::Alignment textAlignment) const
{
    auto *label = new ui::Label();
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setText(kScreenLabelPlaceholder);
    return label;
}

void BaseScreen::hideNavigationBarHairLineWithColor(const QColor &)
{
    // Outside a navigation controller there is no bar to paint, so nothing happens.
    if (ui::NavigationController *navigation = navigationController())
        navigation->navigationBar()->setBackgroundImage(imageWithColor(_navigationColor));
}

void BaseScreen::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    if (ui::NavigationController *navigation = navigationController()) {
        ui::NavigationBar *bar = navigation->navigationBar();
        bar->setTitleTextColor(kTitleColor);
        bar->setTitleFont(ui::Font::fontWithName(kTitleFontName, kTitleFontSize));
    }
    // Runs after the title setup and reads navigationColor as it is set at this moment.
    hideNavigationBarHairLineWithColor(_navigationColor);
}

void BaseScreen::leftButtonClick(ui::View *)
{
    ui::NavigationController *navigation = navigationController();
    // A stack of one screen dismisses, as does no stack at all; a stack of three pops back to the
    // second.
    if (!navigation || navigation->viewControllers().size() < 2)
        dismissViewControllerAnimated(true);
    else
        navigation->popViewControllerAnimated(true);
}

void BaseScreen::rightButtonClick(ui::View *)
{
}

void BaseScreen::wireBarButton(ui::Button *button, bool isLeft)
{
    // Kept by the screen; it holds the screen weakly: a tap that arrives after the
    // screen is gone does nothing.
    _barButtonClicks += button->clicks().subscribe(
        reactive::guard(this, [this, sender = QPointer<ui::Button>(button), isLeft](const reactive::Unit &) {
            if (isLeft)
                leftButtonClick(sender);
            else
                rightButtonClick(sender);
        }));
}

ui::Button *BaseScreen::createButton(bool isLeft, int titleLength)
{
    auto *button = new ui::Button();
    button->setFrame(kBarButtonFrame);
    button->setTitleFont(ui::Font::systemFontOfSize(kBarButtonFontSize));
    // Image-only buttons pass 0, giving -30, which only moves a title they never show.
    const qreal titleShift = kTitleInsetPerCharacter * titleLength - kTitleInsetBase;
    // QMarginsF runs left, top, right, bottom.
    if (isLeft) {
        // Left buttons shift left through negative left insets; right buttons mirror this with
        // negative right insets.
        button->setContentEdgeInsets(QMarginsF(-kBarButtonEdgeShift, 0, 0, 0));
        button->setImageEdgeInsets(QMarginsF(-kBarButtonEdgeShift, 0, 0, 0));
        button->setTitleEdgeInsets(QMarginsF(titleShift, 0, 0, 0));
    } else {
        button->setContentEdgeInsets(QMarginsF(0, 0, -kBarButtonEdgeShift, 0));
        button->setImageEdgeInsets(QMarginsF(0, 0, -kBarButtonEdgeShift, 0));
        button->setTitleEdgeInsets(QMarginsF(0, 0, titleShift, 0));
    }
    wireBarButton(button, isLeft);
    return button;
}

ui::BarButtonItem *BaseScreen::createBarItemWithTitle(const QString &title, const QColor &color, bool isLeft)
{
    ui::Button *button = createButton(isLeft, int(title.size()));
    button->setTitle(title);
    button->setTitleColor(color);
    // The insets place a long title partly outside the 50-point button, where a title gives
    // way to the content's width: widen the button until its title lies inside it (the
    // centred title moves half the added width, hence twice the overflow; views have
    // whole-point sizes). An image shows whole wherever its insets put it.
    const QRectF drawn = button->titleRect();
    // Example: a right title drawn to x 58.3 on a 50-point button overflows by 8.3, and the button
    // grows by ceil(16.6) = 17 to 67 points.
    const qreal overflow = isLeft ? -drawn.left() : drawn.right() - button->frame().width();
    if (overflow > 0)
        button->setFrame(QRectF(kBarButtonFrame.topLeft(),
                                kBarButtonFrame.size() + QSizeF(std::ceil(2 * overflow), 0)));
    return new ui::BarButtonItem(button);
}

ui::BarButtonItem *BaseScreen::createBarItemWithImage(const ui::Image &image, bool isLeft)
{
    ui::Button *button = createButton(isLeft, 0);
    button->setImage(image);
    return new ui::BarButtonItem(button);
}

void BaseScreen::showWriteFailed(QWidget *view)
{
    if (!view)
        return;
    // Shows over the whole top-level window rather than inside `view` itself.
    QWidget *over = view->window() ? view->window() : view;
    ui::Toast::show(over, QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText));
}

void BaseScreen::setBackNavigationItem()
{
    setLeftNavigationItemBarImage(ui::Image::named(kBackImageName));
}

void BaseScreen::setLeftNavigationItemBarTitle(const QString &title, const QColor &color)
{
    navigationItem()->setLeftBarButtonItem(createBarItemWithTitle(title, color, true));
}

void BaseScreen::setLeftNavigationItemBarImage(const ui::Image &image)
{
    navigationItem()->setLeftBarButtonItem(createBarItemWithImage(image, true));
}

void BaseScreen::setRightNavigationItemBarTitle(const QString &title, const QColor &color)
{
    navigationItem()->setRightBarButtonItem(createBarItemWithTitle(title, color, false));
}

void BaseScreen::setRightNavigationItemBarImage(const ui::Image &image)
{
    navigationItem()->setRightBarButtonItem(createBarItemWithImage(image, false));
}

void BaseScreen::setRightNavigationItemBarImage(const ui::Image &image, const QString &title, const QColor &color)
{
    // Once the control has been deleted, the QPointer is null and a fresh control is built below.
    if (_rightTitleImageButton) {
        if (auto *label = qobject_cast<ui::Label *>(_rightTitleImageButton->viewWithTag(kTitleImageLabelTag)))
            label->setText(title);
        if (auto *imageView = qobject_cast<ui::ImageView *>(_rightTitleImageButton->viewWithTag(kTitleImageImageTag)))
            imageView->setImage(image);
        // Makes layoutSubviews place the image beside the new text's width.
        _rightTitleImageButton->setNeedsLayout();
        return;
    }
    auto *control = new TitleImageControl();
    auto *label = new ui::Label(control);
    label->setTag(kTitleImageLabelTag);
    label->setFont(adaptiveFont(kTitleImageFontSize));
    label->setTextColor(color);
    label->setText(title);
    auto *imageView = new ui::ImageView(image, control);
    imageView->setTag(kTitleImageImageTag);
    const qreal textWidth = ui::Label::widthOfText(title, label->font());
    // A 40-point title gives a control 40 + 5 + 12 = 57 points wide and 30 high.
    control->setFrame(0, 0, textWidth + kTitleImageGap + kTitleImageImageWidth, kTitleImageHeight);
    control->setNeedsLayout();
    // Taps on the control go to rightButtonClick, like any right bar button.
    wireBarButton(control, false);
    _rightTitleImageButton = control;
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(control));
}

void BaseScreen::showLoadingView()
{
    // Stops and detaches the previous view first, so only one animates at a time.
    if (_loadingView) {
        _loadingView->stopAnimation();
        _loadingView->removeFromSuperview();
    }
    _loadingView = NetworkLoadingView::showLoadingViewInView(view());
    _loadingView->startAnimation();
}

void BaseScreen::showLoadingViewWithMessage(const QString &message)
{
    showLoadingView();
    // The text is set after the show, on the view just made.
    _loadingView->setText(message);
}

void BaseScreen::hideLoadingView()
{
    if (!_loadingView)
        return;
    _loadingView->stopAnimation();
    _loadingView->removeFromSuperview();
    // Clearing the pointer lets loadingView() report null and makes a second hide do nothing.
    _loadingView = nullptr;
}

bool BaseScreen::shouldAutorotateToInterfaceOrientation(int) const
{
    // Every orientation is accepted here; shouldAutorotate() and supportedInterfaceOrientations()
    // answer separately.
    return true;
}

// The delay goes in as seconds: 1000 ms / 1000.0 = 1.0.
void BaseScreen::bindSubscribersAfterMemoryWarning(std::function<void()> bindSubscribers)
{
    // On the UI layer's clock, as a screen's other waits are: a test steps past it.
    ui::Animation::after(this, kMemoryWarningRebindDelayMs / 1000.0, std::move(bindSubscribers));
}

} // namespace core::baseui
