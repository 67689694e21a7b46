#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Core/BaseUI/HeadlinePowerType.h"
#include "Classes/Headlines/DayPageCell.h"
#include "Classes/Headlines/HeadlineFeed.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Classes/Headlines/LoadFailedView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace headlines {


// The headlines tab's root: the loaded days as a horizontally paged carousel of day
// pages, each a deck of headline cards. It starts from the stored copy of the first
// page, loads further pages as the user reaches the last day, reloads the first page on
// a pull past day 0 and on the first appearance after launch or the background,
// refreshes the influence of every loaded headline every 600 s, shows the front card's
// position as a read-out, and turns the cards' taps into screens.
class HeadlinesTabScreen : public core::baseui::BaseScreen, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPowerIntervalMs = 600000;
    // The refresh asks for at most this many ids per request, so that the request line
    // stays within what common front ends accept (about 8 KB) however many are loaded.
    static constexpr int kPowerIdsPerRequest = 100;
    static constexpr int kPageNumHideMs = 2000;
    static constexpr qreal kFadeSeconds = 1.0;

    explicit HeadlinesTabScreen(QObject *parent = nullptr);
    ~HeadlinesTabScreen() override;

    [[nodiscard]] const HeadlineFeed &feed() const { return _feed; }
    [[nodiscard]] ui::CollectionView *collectionView() const { return _collectionView; }
    // The day page of a visible day, or null.
    [[nodiscard]] DayPageCell *pageForSection(int section) const;
    [[nodiscard]] ui::Label *pageLabel() const { return _pageLabel; }
    [[nodiscard]] ui::ImageView *dragHintImageView() const { return _dragHintImageView; }
    [[nodiscard]] ui::Button *titleButton() const { return _titleButton; }
    // The load-failed overlay on show, or null.
    [[nodiscard]] LoadFailedView *loadFailedView() const { return _failedView; }
    [[nodiscard]] int currentDisplaySection() const { return _currentDisplaySection; }
    // The timers, so that tests can see them run and fire them.
    [[nodiscard]] QTimer *powerTimer() const { return _powerTimer; }
    [[nodiscard]] QTimer *pageNumTimer() const { return _pageNumTimer; }

    // What the timers and the carousel call.
    void loadDataSource();
    void updateHeadlinesPower();
    void hidePageNumLabel();
    void scrollViewDidEndDragging();
    void scrollViewDidEndDecelerating();

    void leftButtonClick(ui::View *sender) override;
    void rightButtonClick(ui::View *sender) override;

    // The carousel: section i is day i, one page each.
    int numberOfSectionsInCollectionView(ui::CollectionView *collectionView) override;
    int numberOfItemsInSection(ui::CollectionView *collectionView, int section) override;
    ui::CollectionViewCell *cellForItemAtIndexPath(ui::CollectionView *collectionView,
                                                   const ui::IndexPath &indexPath) override;
    void willDisplayCell(ui::CollectionView *collectionView, ui::CollectionViewCell *cell,
                         const ui::IndexPath &indexPath) override;
    void didEndDisplayingCell(ui::CollectionView *collectionView, ui::CollectionViewCell *cell,
                              const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void refreshVisibleInfluence();
    void handleReply(const HeadlineFeed::Load &load, const QJsonObject &reply);
    void handleError(const HeadlineFeed::Load &load);
    void showReadOut(int day);
    void restartPageNumTimer();
    void pageChanged(int section, int index);
    void nextDay(int section);
    void goHeadlinePowerVCWithType(core::baseui::HeadlinePowerType type, const HeadlineRecord &model);
    void openArticle(const HeadlineRecord &model);
    void openExplanation();
    void setMessageImage(bool unread);
    void push(ui::ViewController *screen);
    void makeTitleView();
    void bindPage(DayPageCell *page, int section);
    void scrollToSection(int section, ui::CollectionView::ScrollPosition position, bool animated);

    HeadlineStore &viewModel;
    HeadlineFeed _feed;
    int _currentDisplaySection = 0;
    QPointer<ui::CollectionView> _collectionView;
    QPointer<ui::Label> _pageLabel;
    QPointer<ui::ImageView> _dragHintImageView;
    QPointer<ui::Button> _titleButton;
    QPointer<LoadFailedView> _failedView;
    QPointer<QTimer> _powerTimer;
    QPointer<QTimer> _pageNumTimer;
    // The influence refresh's requests, replaced as a whole by the next refresh.
    reactive::CompositeDisposable _powerRefresh;
    reactive::SerialDisposable _loginRequest;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
