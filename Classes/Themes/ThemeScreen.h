#pragma once

#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Themes/ThemeChartView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/Reactive/Disposable.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace themes {

class ThemeDetailViewModel;

// The screen of one theme: the 50-day chart of its influence, index and capital flow,
// the six member stocks with the largest change (pushed live) and the headlines that
// drive the theme. Its inputs are the theme's block code (sCode, "B$…") and its block
// name (sName), set before the push. All data go through the screen's own theme
// holder, made when its view loads and shared with its chart only.
class ThemeScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
    Q_PROPERTY(QString sName READ sName WRITE setSName)
    Q_PROPERTY(QString sCode READ sCode WRITE setSCode)

public:
    static constexpr qreal kHeaderHeight = 605;
    static constexpr qreal kChartHeight = 530;

    explicit ThemeScreen(QObject *parent = nullptr);
    ~ThemeScreen() override;

    [[nodiscard]] QString sName() const { return _sName; }
    void setSName(const QString &sName) { _sName = sName; }
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setSCode(const QString &sCode) { _sCode = sCode; }

    // The requests, in order: K-line (30), influence, driven events, members (21), capital (43).
    void loadDataSource() override;

    [[nodiscard]] ThemeChartView *powerLineView() const { return _powerLineView; }
    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] ui::Button *moreButton() const { return _moreButton; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] const QList<headlines::HeadlineRecord> &drivenEventDataSource() const { return _drivenEventDataSource; }
    [[nodiscard]] const QList<QJsonObject> &capitalDataSource() const { return _capitalDataSource; }
    [[nodiscard]] bool hasSubscriptions() const { return _subscribed; }
    // The screen's theme holder (none before the view loads).
    [[nodiscard]] std::shared_ptr<ThemeDetailViewModel> viewModel() const { return _viewModel; }

    // The code shown under the name: what follows "B$", or the whole code.
    [[nodiscard]] static QString displayCode(const QString &sCode);

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void rightButtonClick(ui::View *sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void setupTitleView();
    void addTableHeaderView();
    void bindSubscribers();
    void getPowerInfo();
    void dispose();
    void takeCapitalRows(const QJsonArray &rows);
    void openBlockComponents();

    QString _sCode;
    QString _sName;
    // The chart keeps it too: the view, and the chart in it, outlive this object's members.
    std::shared_ptr<ThemeDetailViewModel> _viewModel;
    QList<headlines::HeadlineRecord> _drivenEventDataSource;
    QList<QJsonObject> _capitalDataSource;
    QPointer<ThemeChartView> _powerLineView;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<ui::Button> _moreButton;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    bool _subscribed = false;

    reactive::SerialDisposable _componentDisposable;
    reactive::SerialDisposable _stockDisposable;
    reactive::SerialDisposable _klineDisposable;
    reactive::SerialDisposable _capitalDisposable;
    reactive::SerialDisposable _powerRequest;
    reactive::SerialDisposable _drivenRequest;
    reactive::CompositeDisposable _viewDisposables; // keep last
};

} // namespace themes
