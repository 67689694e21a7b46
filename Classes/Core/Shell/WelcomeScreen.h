#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/ScrollView.h"

#include <QPointer>

namespace core::shell {

// The welcome pages shown at launch until the headline list has loaded once: three
// pictures side by side on a paging scroll view. The skip image on the first two, the
// "立即体验" button on the last, or a drag on past the last page enters the tab shell.
class WelcomeScreen : public core::baseui::BaseScreen {
    Q_OBJECT

public:
    static constexpr int kPageCount = 3;
    // A drag that ends more than this far past the last page enters the tab shell.
    static constexpr qreal kOverDragToEnter = 30;
    static constexpr char kStartExperienceTitle[] = "立即体验";

    explicit WelcomeScreen(QObject *parent = nullptr);
    ~WelcomeScreen() override;

    [[nodiscard]] ui::ScrollView *contentScrollView() const { return _contentScrollView; }

    // Enters the tab shell (no login is involved).
    void enterApp();

    [[nodiscard]] bool shouldAutorotate() const override { return false; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return kOrientationMaskPortrait; }
    // Portrait and portrait upside down.
    [[nodiscard]] bool shouldAutorotateToInterfaceOrientation(int orientation) const override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void createSubviews();
    void scrollViewDidEndDragging(bool willDecelerate);

    QPointer<ui::ScrollView> _contentScrollView;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace core::shell
