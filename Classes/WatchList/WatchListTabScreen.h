#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace ui {
class Button;
class View;
}

namespace watchlist { // namespace ui

// The watch-list tab's root screen (tab 1). It hosts the stock page and the followed-
// themes page as children and switches between them with the title toggle "股票" /
// "题材" (0.5 s; taps during a switch are dropped). The left bar button opens the
// message centre (after a login when logged out), the right one the search of the
// half whose toggle button is selected. Its own table stays empty under the pages; a
// new market-data connection while this is the visible screen reloads the shown page.
class WatchListTabScreen : public core::baseui::BaseListScreen {
    Q_OBJECT

public:
    static constexpr int kStockTag = 10000;
    static constexpr int kThemeTag = 10001;
    static constexpr qreal kSwitchDuration = 0.5;

    explicit WatchListTabScreen(QObject *parent = nullptr);
    ~WatchListTabScreen() override;

    [[nodiscard]] StockListScreen *portfolioScreen() const { return _portfolioScreen; }
    [[nodiscard]] core::baseui::BaseListScreen *themeScreen() const { return _themeScreen; }
    // The page on screen; changes when a switch completes.
    [[nodiscard]] core::baseui::BaseListScreen *currentViewController() const { return _currentViewController; }
    // The selected toggle button; changes at the tap.
    [[nodiscard]] ui::Button *preSegmentButton() const { return _preSegmentButton; }
    [[nodiscard]] ui::Button *segmentButton(int tag) const;
    [[nodiscard]] ui::View *titleToggle() const { return _toggle; }
    // False while a switch is under way.
    [[nodiscard]] bool isFinished() const { return _bFinish; }
    // The message bar button on show.
    [[nodiscard]] ui::Button *messageButton() const;

    void loadDataSource() override;
    void segmentButtonDidClick(ui::Button *button);
    void leftButtonClick(ui::View *sender) override;
    void rightButtonClick(ui::View *sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void makeToggle();
    void setMessageImage(bool unread);
    void push(ui::ViewController *screen);

    QPointer<StockListScreen> _portfolioScreen;
    QPointer<core::baseui::BaseListScreen> _themeScreen;
    QPointer<core::baseui::BaseListScreen> _currentViewController;
    QPointer<ui::View> _toggle;
    QPointer<ui::Button> _preSegmentButton;
    bool _bFinish = true;
    reactive::CompositeDisposable _toggleTaps;
    reactive::SerialDisposable _loginRequest; // keep last
};

} // namespace watchlist
