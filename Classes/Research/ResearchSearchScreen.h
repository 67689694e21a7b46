#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/SearchChipsView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextField.h"

#include <QPointer>
#include <QVariantList>

class QTimer;

namespace research {

// The research tab's search: analysts (segment 0) or stocks (segment 1), searched 1 s
// after the last edit or at once on return; before that, chips of the server's hot
// searches and of the user's history of opened results (newest first, at most 10,
// kept across launches under "historicalRecordSearch").
class ResearchSearchScreen : public core::baseui::BaseListScreen,
                                   public ui::TextFieldDelegate,
                                   public SearchChipsDelegate {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 1000;
    static constexpr int kMostHistory = 10;
    static constexpr qreal kTopBarHeight = 64;

    explicit ResearchSearchScreen(QObject *parent = nullptr);
    ~ResearchSearchScreen() override;

    [[nodiscard]] ui::SegmentedControl *selectSegmented() const { return _selectSegmented; }
    [[nodiscard]] ui::TextField *searchText() const { return _searchText; }
    [[nodiscard]] ui::Button *popVCBtn() const { return _popVCBtn; }
    [[nodiscard]] ui::Button *closeButton() const { return _closeButton; }
    [[nodiscard]] ui::View *navView() const { return _navView; }
    [[nodiscard]] SearchChipsView *nullView() const { return _nullView; }
    [[nodiscard]] SearchChipsView *nullView2() const { return _nullView2; }
    // The pending search, for tests that stand in for the clock.
    [[nodiscard]] QTimer *searchTimer() const { return _time; }

    // The stored history, newest first: AnalystRecord or CodeMatchRecord values.
    [[nodiscard]] static QVariantList readHistory();
    // Stores `record` first unless a record of its kind and identity is there already.
    static void saveArray(const QVariant &record);

    void request();
    void segmentClick();
    void searchHotKey(ui::Button *chip) override;
    // Opening a result row.
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    bool shouldChangeCharacters(ui::TextField *field, int location, int length, const QString &replacement) override;
    bool shouldReturn(ui::TextField *field) override;

    void viewSetting();
    void defaultView();
    void keywordRequest();
    void refreshPlaceholder();
    void open(const QVariant &record);
    void showToast(const QString &text);

    QPointer<ui::View> _navView;
    QPointer<ui::SegmentedControl> _selectSegmented;
    QPointer<ui::View> _backView;
    QPointer<ui::TextField> _searchText;
    QPointer<ui::Button> _popVCBtn;
    QPointer<ui::Button> _closeButton;
    // The stack whose bar the search hid: a pop has taken the search off it before it leaves.
    QPointer<ui::NavigationController> _barHiddenIn;
    ResearchRequests _viewModel;
    QList<AnalystRecord> _hotArray;
    QVariantList _storedArray;
    QPointer<SearchChipsView> _nullView;
    QPointer<SearchChipsView> _nullView2;
    QTimer *_time = nullptr;
    reactive::SerialDisposable _search;         // the search on view, replaced by the next
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research
