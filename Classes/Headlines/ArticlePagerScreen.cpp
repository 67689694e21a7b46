/*
 * viewDidLoad builds the paging view, the page views that ArticlePagerWindow places, and then the
 * buttons. Each scroll asks the window which view to move, and that view reloads its headline.
 * Mode 0 gets each page as HTML from ArticlePageText; the web modes load the WeChat page with the
 * token cookie. The share button opens a sheet made by the installed factory over a dimmed
 * backdrop, and the red-envelope button adds the installed popup to the key window.
 */
#include "Classes/Headlines/ArticlePagerScreen.h"

#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Headlines/ArticlePageText.h"
#include "Classes/Headlines/ArticlePageView.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"

namespace headlines {

namespace {

const QString kTitle = QStringLiteral("头条影响力");
const QString kWeChatPath = QStringLiteral("/top-infos/");
const QColor kPagerBackdropColor{51, 51, 51, 128};
const QColor kRedEnvelopeColor{90, 149, 255};
constexpr qreal kWebModeBarHeight = 64;
constexpr qreal kCloseInset = 15;
constexpr qreal kCloseSize = 55;
constexpr qreal kCloseRightInset = 40;
constexpr qreal kButtonMargin = 10;
constexpr qreal kButtonBottom = 20;
constexpr qreal kShareSize = 35;
constexpr qreal kRedEnvelopeWidth = 120;
constexpr qreal kRedEnvelopeRadius = 17;
constexpr qreal kButtonAlpha = 0.9;

} // namespace

ArticlePagerScreen::ArticlePagerScreen(QObject *parent)
    : core::baseui::BaseWebScreen(parent)
{
}

ArticlePagerScreen::~ArticlePagerScreen()
{
    // The paging view stops reporting first, before any page goes.
    _disposables.dispose();
}

// The share page address is the table's base with the id appended as is, with no separator between
// them.
QString ArticlePagerScreen::shareAddress(const QString &newsId)
{
    return core::network::UrlTable::at(core::network::UrlTable::ShareNewsPage) + newsId;
}

QString ArticlePagerScreen::weChatPageAddress(const QString &newsId)
{
    return core::network::UrlTable::at(core::network::UrlTable::WeChatPageBase) + kWeChatPath + newsId;
}

QList<ArticlePageView *> ArticlePagerScreen::pageViews() const
{
    QList<ArticlePageView *> views;
    // Views already destroyed leave a null QPointer in _pages and are skipped, so the list can be
    // shorter than the window's pages.
    for (const auto &page : _pages) {
        if (page)
            views.append(page);
    }
    return views;
}

void ArticlePagerScreen::viewDidLoad()
{
    // Not the base web screen's own web view: the page views are this screen's only ones.
    core::baseui::BaseScreen::viewDidLoad(); // NOLINT(bugprone-parent-virtual-call)
    setBackNavigationItem();
    setTitle(kTitle);
    _viewModel.emplace();
    showLoadingView();
    buildPages();
    // Only mode 0 hides the navigation bar (see viewWillAppear), so only mode 0 gets a close
    // button, which goes back through leftButtonClick.
    if (webRequestType == 0) {
        _closeButton = new ui::Button(view());
        _closeButton->setImage(ui::Image::named(QStringLiteral("cancel_hl.png")));
        _disposables += _closeButton->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
            leftButtonClick(nullptr);
        }));
    }
    buildButtons();
    // Lays out now, after buildButtons, so the close, share and red-envelope buttons get their
    // frames right away.
    viewWillLayoutSubviews();
}

void ArticlePagerScreen::buildPages()
{
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const qint64 n = arrNewsModels.size();
    // The window clamps curIndex into the list; with an empty list no page view is made and the
    // content size is zero wide.
    _window.emplace(n, curIndex);

    _scrollView = new ui::ScrollView(view());
    _scrollView->setFrame(0, 0, w, h);
    _scrollView->setPagingEnabled(true);
    _scrollView->setBounces(false);
    _scrollView->setContentSize(QSizeF(w * qreal(n), h));
    _scrollView->setContentOffset(QPointF(qreal(_window->currentPage()) * w, 0), false);

    // In the web modes, where the navigation bar stays shown, the pages are kWebModeBarHeight (64)
    // shorter.
    const qreal pageHeight = webRequestType == 0 ? h : h - kWebModeBarHeight;
    for (int k = 0; k < _window->pages().size(); ++k) {
        const qint64 page = _window->pages().at(k);
        auto *pageView = new ArticlePageView(_scrollView);
        // Views are appended in the window's order, so Move.view indexes _pages directly; the tags
        // follow the same order.
        pageView->setTag(kPageTagBase + k);
        pageView->setFrame(qreal(page) * w, 0, w, pageHeight);
        _pages.append(pageView);
        // A view standing past the last headline (e.g. page 10 when 10 headlines open at the last)
        // keeps an empty model and loads nothing.
        if (_window->showsHeadline(k)) {
            pageView->model = arrNewsModels.at(page);
            loadWebView(pageView, pageView->model);
        }
    }

    // Both signals call the same guarded lambda; pageTo changes nothing while the nearest page is
    // still the current one, so repeated calls during one scroll are harmless.
    const auto follow = reactive::guard(this, [this] {
        if (_scrollView)
            pageTo(ArticlePagerWindow::nearestPage(_scrollView->contentOffset().x(), _scrollView->frame().width()));
    });
    _disposables += _scrollView->didScroll().subscribe([follow](const QPointF &) { follow(); });
    _disposables += _scrollView->didEndDecelerating().subscribe([follow](const reactive::Unit &) { follow(); });
}

void ArticlePagerScreen::buildButtons()
{
    _shareBtn = new ui::Button(view());
    _shareBtn->setImage(ui::Image::named(QStringLiteral("shareBlueBtn")));
    _shareBtn->setAlpha(kButtonAlpha);
    _disposables += _shareBtn->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        openShareSheet();
    }));

    _titleBtn = new ui::Button(view());
    _titleBtn->setTitle(QStringLiteral("分享头条领红包"));
    _titleBtn->setTitleFont(ui::Font::systemFontOfSize(14));
    _titleBtn->setTitleColor(Qt::black);
    _titleBtn->setBackgroundColor(kRedEnvelopeColor);
    _titleBtn->setCornerRadius(kRedEnvelopeRadius);
    _titleBtn->setClipsToBounds(true);
    _titleBtn->setAlpha(kButtonAlpha);
    _disposables += _titleBtn->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        openPopup();
    }));
}

void ArticlePagerScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseWebScreen::viewWillLayoutSubviews();
    if (!isViewLoaded())
        return;
    // Example on a 375 by 667 view: the close button at (320, 15), the share button at (330, 612),
    // and the red-envelope button at (200, 612), 120 wide.
    const QRectF bounds = view()->bounds();
    if (_closeButton)
        _closeButton->setFrame(bounds.width() - kCloseRightInset - kCloseInset, kCloseInset, kCloseSize, kCloseSize);
    if (_shareBtn)
        _shareBtn->setFrame(bounds.width() - kButtonMargin - kShareSize, bounds.height() - kButtonBottom - kShareSize,
                            kShareSize, kShareSize);
    if (_titleBtn && _shareBtn)
        _titleBtn->setFrame(_shareBtn->frame().left() - kButtonMargin - kRedEnvelopeWidth,
                            bounds.height() - kButtonBottom - kShareSize, kRedEnvelopeWidth, kShareSize);
    if (_baseView)
        _baseView->setFrame(bounds);
}

void ArticlePagerScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseWebScreen::viewWillAppear(animated);
    // Remembers the stack so that viewWillDisappear can show its bar again after a pop has cleared
    // navigationController().
    _barHiddenIn = navigationController();
    if (webRequestType == 0 && _barHiddenIn)
        _barHiddenIn->setNavigationBarHidden(true, animated);
}

void ArticlePagerScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseWebScreen::viewWillDisappear(animated);
    // A pop has taken the pager off the stack already: the stack it appeared in shows the
    // bar again.
    ui::NavigationController *navigation = navigationController() ? navigationController() : _barHiddenIn.data();
    if (webRequestType == 0 && navigation)
        navigation->setNavigationBarHidden(false, animated);
}

void ArticlePagerScreen::pageTo(qint64 page)
{
    if (!_window)
        return;
    // The window decides which view, if any, is recycled; a move naming a view that is gone is
    // dropped, though the window has already taken the new current page.
    const std::optional<ArticlePagerWindow::Move> move = _window->pageTo(page);
    if (!move || move->view >= _pages.size() || !_pages.at(move->view))
        return;
    ArticlePageView *pageView = _pages.at(move->view);
    const QRectF frame = pageView->frame();
    // Only x changes: the view goes to page times width, e.g. page 7 at 375 wide goes to x 2625.
    pageView->setFrame(qreal(move->page) * frame.width(), frame.y(), frame.width(), frame.height());
    pageView->model = arrNewsModels.at(move->page);
    loadWebView(pageView, pageView->model);
}

void ArticlePagerScreen::loadWebView(ArticlePageView *pageView, const HeadlineRecord &model)
{
    if (!pageView)
        return;
    if (webRequestType == 0) {
        const QString time = ArticlePageText::timeText(model.publishedAt);
        pageView->loadHtml(ArticlePageText::pageText(model, core::network::UrlTable::at(core::network::UrlTable::ImageBase), time));
        return;
    }
    if (webRequestType < 1 || webRequestType > 3)
        return;
    ui::WebRequest request;
    request.url = addressOfUrl(weChatPageAddress(model._id));
    // Cached copies are used when present; the token cookie is set on this view's web view for the
    // address before the load starts.
    request.cachePolicy = ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad;
    request.timeoutInterval = kWebRequestTimeout;
    applyTokenCookie(pageView->webView(), request.url);
    pageView->loadRequest(request);
}

void ArticlePagerScreen::openShareSheet()
{
    const qint64 current = iCurrentPage();
    // Needs a headline on screen and a loaded view; any open sheet is closed first, so only one
    // sheet and backdrop exist at a time.
    if (current < 0 || current >= arrNewsModels.size() || !isViewLoaded())
        return;
    closeShareSheet();
    const HeadlineRecord &headline = arrNewsModels.at(current);
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    // Without a small picture key the sheet gets the bundled "shareIcon2" image; otherwise it gets
    // the address image base + "/" + key.
    const component::ShareImage picture = headline.smallImgKey.isEmpty()
        ? component::ShareImage(ui::Image::named(QStringLiteral("shareIcon2")))
        : component::ShareImage(core::network::UrlTable::at(core::network::UrlTable::ImageBase) + QLatin1Char('/') + headline.smallImgKey);
    const auto &makeSheet = core::appservices::AppServices::shared().makeShareSheet;
    ui::View *made = makeSheet ? makeSheet(QRectF(0, h, w, kShareSheetHeight), headline.summary, headline.title,
                                           shareAddress(headline._id), picture)
                               : nullptr;
    // A missing factory, an empty result or a view of another type opens nothing; a view of
    // another type is deleted.
    auto *sheet = qobject_cast<component::ShareSheetView *>(made);
    if (!sheet) {
        delete made;
        return;
    }

    // The backdrop is added before the sheet so that the sheet lies above it; a tap on the
    // backdrop closes both.
    _baseView = new ui::View(view());
    _baseView->setFrame(view()->bounds());
    _baseView->setBackgroundColor(kPagerBackdropColor);
    auto *tap = new ui::TapGesture(_baseView);
    _disposables += tap->actions().subscribe(reactive::guard(this, [this](ui::GestureRecognizer *) {
        closeShareSheet();
    }));

    _shareView = sheet;
    view()->addSubview(_shareView);
    _shareView->setPDelegate(this);
    const QPointer<component::ShareSheetView> guarded = _shareView;
    // The sheet starts just below the screen (y = h) and rises to h − 230 over 0.2 s, e.g. to y
    // 437 on a 667-high screen; the guard skips the step if the sheet is gone first.
    ui::Animation::animate(this, kShareSheetSeconds, reactive::guard(guarded, [guarded, w, h] {
        guarded->setFrame(0, h - kShareSheetHeight, w, kShareSheetHeight);
    }));
}

void ArticlePagerScreen::closeShareSheet()
{
    if (_shareView)
        _shareView->removeFromSuperview();
    if (_baseView)
        _baseView->removeFromSuperview();
    _shareView = nullptr;
    _baseView = nullptr;
}

void ArticlePagerScreen::shareSuccessClick()
{
    closeShareSheet();
}

void ArticlePagerScreen::openPopup()
{
    // The popup goes on the key window, above the whole navigation stack, sized to the screen;
    // without a window or an installed factory nothing shows.
    ui::Window *window = ui::Application::sharedApplication().keyWindow();
    if (!window)
        return;
    const auto &makePopup = core::appservices::AppServices::shared().makeRedEnvelopePopup;
    ui::View *popup = makePopup ? makePopup(nullptr) : nullptr;
    if (!popup)
        return;
    _popupHBview = popup;
    popup->setBackgroundColor(kPagerBackdropColor);
    popup->setFrame(ui::Screen::bounds());
    window->addSubview(popup);
}

} // namespace headlines
