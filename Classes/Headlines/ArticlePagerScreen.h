#pragma once

#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Headlines/ArticlePagerWindow.h"
#include "Classes/Headlines/ArticleRequests.h"
#include "Classes/Headlines/HeadlineRecord.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace ui {
class Button;
class ScrollView;
class View;
}

namespace ui {
class NavigationController;
}

namespace headlines { // namespace ui
class ArticlePageView;

// The article pager: the articles of a list of headlines full screen, paged sideways.
// Whatever the length of the list, at most three page views exist; they are moved along
// as the user pages (ArticlePagerWindow says where). Mode 0 builds each article on
// the device (ArticlePageText) and hides the navigation bar behind a close button;
// the web modes (1, 2, 3) load the headline's WeChat page instead.
//
// Sharing goes through the share sheet and the red-envelope popup that the program
// installs (core::appservices::AppServices); without them the buttons show nothing.
class ArticlePagerScreen : public core::baseui::BaseWebScreen, public component::ShareSheetDelegate {
    Q_OBJECT
public:
    static constexpr int kPageTagBase = 123456;
    static constexpr double kWebRequestTimeout = 1200;
    static constexpr qreal kShareSheetHeight = 230;
    static constexpr qreal kShareSheetSeconds = 0.2;

    explicit ArticlePagerScreen(QObject *parent = nullptr);
    ~ArticlePagerScreen() override;

    // Inputs, set before the pager is pushed. The title, strNewsId and requestUrl are
    // kept and not used: the pager shows its own title and the pages of its list.
    QString strNewsId;
    QString requestUrl;
    QList<HeadlineRecord> arrNewsModels;
    qint64 curIndex = 0;
    int webRequestType = 0; // 0: articles built on the device; 1, 2, 3: WeChat pages

    // The headline on screen (curIndex brought into the list at first).
    [[nodiscard]] qint64 iCurrentPage() const { return _window ? _window->currentPage() : curIndex; }
    [[nodiscard]] ui::ScrollView *scrollView() const { return _scrollView; }
    // The page views in the order of their tags.
    [[nodiscard]] QList<ArticlePageView *> pageViews() const;
    [[nodiscard]] ui::Button *closeButton() const { return _closeButton; }
    [[nodiscard]] ui::Button *shareBtn() const { return _shareBtn; }
    [[nodiscard]] ui::Button *titleBtn() const { return _titleBtn; }
    [[nodiscard]] component::ShareSheetView *shareView() const { return _shareView; }
    [[nodiscard]] ui::View *baseView() const { return _baseView; }
    [[nodiscard]] ui::View *popupHBview() const { return _popupHBview; }
    [[nodiscard]] const ArticleRequests *viewModel() const { return _viewModel ? &*_viewModel : nullptr; }

    // The address of a headline's share page and of its WeChat page.
    [[nodiscard]] static QString shareAddress(const QString &newsId);
    [[nodiscard]] static QString weChatPageAddress(const QString &newsId);

    // Shows headline `model` in page view `view` (mode 0: the page built on the device;
    // web modes: the WeChat page).
    void loadWebView(ArticlePageView *view, const HeadlineRecord &model);

    // The share sheet's answer to a share: closes the sheet.
    void shareSuccessClick() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void buildPages();
    void buildButtons();
    void pageTo(qint64 page);
    void openShareSheet();
    void closeShareSheet();
    void openPopup();

    std::optional<ArticleRequests> _viewModel;
    std::optional<ArticlePagerWindow> _window;
    QPointer<ui::ScrollView> _scrollView;
    QList<QPointer<ArticlePageView>> _pages;
    QPointer<ui::Button> _closeButton;
    QPointer<ui::Button> _shareBtn;
    QPointer<ui::Button> _titleBtn;
    QPointer<component::ShareSheetView> _shareView;
    QPointer<ui::View> _baseView;
    QPointer<ui::View> _popupHBview;
    QPointer<ui::NavigationController> _barHiddenIn;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
