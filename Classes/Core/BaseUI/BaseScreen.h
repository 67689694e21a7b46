#pragma once

#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ViewController.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {
class BarButtonItem;
class Label;
class View;
}

namespace core::baseui {

// The base of the app's screens: the dark navigation bar with a white bold title,
// bar buttons wired to leftButtonClick / rightButtonClick, the full-screen loading
// animation and the rotation answers.
//
// Subclasses call viewDidLoad() first in their own, then typically set their back
// item and title, build their views, showLoadingView(), bind their subscriptions and
// request data.
class BaseScreen : public ui::ViewController {
    Q_OBJECT
public:
    // Interface orientations and their masks.
    static constexpr int kOrientationPortrait = 1;
    static constexpr int kOrientationPortraitUpsideDown = 2;
    static constexpr int kOrientationLandscapeRight = 3;
    static constexpr int kOrientationLandscapeLeft = 4;
    static constexpr int kOrientationMaskPortrait = 2;
    static constexpr int kOrientationMaskAll = 30;
    static constexpr int kStatusBarStyleLightContent = 1;

    // The text-and-image right control's parts.
    static constexpr int kTitleImageLabelTag = 10001;
    static constexpr int kTitleImageImageTag = 10002;

    // How long a screen waits after a memory warning before binding its subscriptions again.
    static constexpr int kMemoryWarningRebindDelayMs = 1000;

    explicit BaseScreen(QObject *parent = nullptr);
    ~BaseScreen() override;

    // Tells the user that a write to the local database did not go through (a full or
    // failing disk): a short toast of DatabaseStore::kWriteFailedText over `view`'s window,
    // or over `view` while it is in none.
    static void showWriteFailed(QWidget *view);

    [[nodiscard]] QColor navigationColor() const { return _navigationColor; }
    void setNavigationColor(const QColor &color) { _navigationColor = color; }
    // The loading view on show, or null.
    [[nodiscard]] NetworkLoadingView *loadingView() const { return _loadingView; }
    // The text-and-image right control, once made.
    [[nodiscard]] ui::Button *rightTitleImageButton() const { return _rightTitleImageButton; }

    // A label with the text "11111" that belongs to no view yet: the caller adds it
    // (and its new parent then owns it).
    [[nodiscard]] ui::Label *createLabelWithFont(const QFont &font, const QColor &textColor,
                                                 Qt::Alignment textAlignment) const;

    // Gives the navigation bar a flat background of navigationColor, which also hides
    // its hairline. The argument is not used.
    void hideNavigationBarHairLineWithColor(const QColor &color);

    [[nodiscard]] virtual int preferredStatusBarStyle() const { return kStatusBarStyleLightContent; }

    // The back action: dismisses the screen when it is the only one in its stack (or in
    // none), pops it otherwise.
    virtual void leftButtonClick(ui::View *sender);
    virtual void rightButtonClick(ui::View *sender);

    // A 50 x 30 bar button whose taps call leftButtonClick or rightButtonClick. Its insets
    // pull it 20 points toward the bar's edge; a title of `titleLength` characters is
    // shifted by 10 x titleLength - 30 points. The caller owns it (usually through a bar
    // item).
    [[nodiscard]] ui::Button *createButton(bool isLeft, int titleLength);
    [[nodiscard]] ui::BarButtonItem *createBarItemWithTitle(const QString &title, const QColor &color,
                                                            bool isLeft);
    [[nodiscard]] ui::BarButtonItem *createBarItemWithImage(const ui::Image &image, bool isLeft);

    // The left item becomes "back.png".
    void setBackNavigationItem();
    void setLeftNavigationItemBarTitle(const QString &title, const QColor &color);
    void setLeftNavigationItemBarImage(const ui::Image &image);
    void setRightNavigationItemBarTitle(const QString &title, const QColor &color);
    void setRightNavigationItemBarImage(const ui::Image &image);
    // A right control with a text and an image beside it. The first call makes it;
    // later calls only change its text and image (colour and width stay).
    void setRightNavigationItemBarImage(const ui::Image &image, const QString &title, const QColor &color);

    // At most one loading view is on show: showing again replaces the one on show.
    void showLoadingView();
    void showLoadingViewWithMessage(const QString &message);
    // Does nothing when no loading view is on show.
    void hideLoadingView();

    [[nodiscard]] virtual bool shouldAutorotate() const { return false; }
    [[nodiscard]] virtual int supportedInterfaceOrientations() const { return kOrientationMaskAll; }
    [[nodiscard]] virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const;

protected:
    void viewDidLoad() override;

    // For screens that drop their subscriptions on a memory warning: runs
    // `bindSubscribers` on the main thread kMemoryWarningRebindDelayMs later on the
    // animation clock (ui::Animation::after), unless the screen is gone by then.
    void bindSubscribersAfterMemoryWarning(std::function<void()> bindSubscribers);

private:
    void wireBarButton(ui::Button *button, bool isLeft);

    QColor _navigationColor;
    QPointer<NetworkLoadingView> _loadingView;
    QPointer<ui::Button> _rightTitleImageButton;
    reactive::CompositeDisposable _barButtonClicks;  // keep last
};

} // namespace core::baseui
