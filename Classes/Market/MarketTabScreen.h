#pragma once

#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Platform/Reactive/Signal.h"

#include <QList>
#include <QPointer>


namespace market {

// The market tab's root screen (tab 3): the segment bar "沪深", "港股", "美股", "环球"
// under the navigation bar and the chosen market's page below it, the four pages held
// as child screens. The container is the visible screen: a new market-data connection
// reloads the page on display, never a hidden one. A switch completes at once, the
// old page told it disappears and the new one that it appears.
class MarketTabScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kSegmentHeight = 40;

    explicit MarketTabScreen(QObject *parent = nullptr);
    ~MarketTabScreen() override;

    // "message_unread.png" when logged in with unread alert messages, else "message.png".
    [[nodiscard]] static QString messageImageName();

    component::SegmentedBarView *segmentView();
    [[nodiscard]] QList<ui::ViewController *> viewControllers() const;
    void setViewControllers(const QList<ui::ViewController *> &pages);
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    void segmentButtonClickAtIndex(int index);

    void loadDataSource() override;
    void leftButtonClick(ui::View *sender) override;
    void rightButtonClick(ui::View *sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void segmentTapped(int index);
    [[nodiscard]] QRectF pageFrame();

    QPointer<component::SegmentedBarView> _segmentView;
    QList<QPointer<ui::ViewController>> _viewControllers;
    int _selectedIndex = 0;
    reactive::SerialDisposable _loginRequest;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace market
