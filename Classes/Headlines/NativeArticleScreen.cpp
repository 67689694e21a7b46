/*
 * Builds the plain-label article page. viewDidLoad creates the scroll view over the view's bounds,
 * with a picture area, title, source and body as its children. layoutContent then stacks them top
 * to bottom with kGap between them and sets the scrollable size. viewWillLayoutSubviews repeats
 * that layout only when the bounds no longer match the scroll view's frame. newsModel must be
 * filled before viewDidLoad runs, because the labels take their texts from it there, once.
 */
#include "Classes/Headlines/NativeArticleScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"

#include <algorithm>

namespace headlines {

namespace {

const QColor kSourceGrey(160, 160, 160);
constexpr int kArticleTitleFont = 18;
constexpr int kSourceFont = 10;
constexpr int kBodyFont = 12;

} // namespace

NativeArticleScreen::NativeArticleScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

NativeArticleScreen::~NativeArticleScreen() = default;

// Empty fields keep their separators: with an empty author, the line ends in three spaces.
QString NativeArticleScreen::sourceLineOf(const HeadlineRecord &model)
{
    return QStringLiteral("%1   %2   %3").arg(model.source, model.publishTime, model.author);
}

void NativeArticleScreen::loadNewsInfo()
{
    // The request helper is made on first need, here or in viewDidLoad, so this call may come
    // before the view loads.
    if (!_viewModel)
        _viewModel = std::make_unique<ArticleRequests>();
    // The subscription is kept in _disposables with the screen's other subscriptions.
    _disposables += _viewModel->getNewsInfoById(newsModel._id).subscribe([](const QJsonObject &) {});
}

void NativeArticleScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    _scrollView = new ui::ScrollView(view());
    _scrollView->setBackgroundColor(Qt::black);
    _scrollView->setBounces(false);
    // The scroll view fills the view, and viewWillLayoutSubviews keeps it that way.
    _scrollView->setFrame(view()->bounds());
    if (!_viewModel)
        _viewModel = std::make_unique<ArticleRequests>();

    _headerImageView = new ui::ImageView(_scrollView);
    _headerImageView->setBackgroundColor(Qt::black);

    _titleLabel = new ui::Label(_scrollView);
    _titleLabel->setFont(core::baseui::adaptiveBoldFont(kArticleTitleFont));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _titleLabel->setText(newsModel.title);

    _otherInfoLabel = new ui::Label(_scrollView);
    _otherInfoLabel->setFont(core::baseui::adaptiveFont(kSourceFont));
    _otherInfoLabel->setTextColor(kSourceGrey);
    _otherInfoLabel->setText(sourceLineOf(newsModel));

    _contentLabel = new ui::Label(_scrollView);
    _contentLabel->setFont(core::baseui::adaptiveFont(kBodyFont));
    _contentLabel->setTextColor(Qt::white);
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _contentLabel->setText(newsModel.content);

    layoutContent();
}

void NativeArticleScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseScreen::viewWillLayoutSubviews();
    // Comparing against the bounds skips the relayout on passes where the size is unchanged, since
    // each layout measures every text again.
    if (_scrollView && _scrollView->frame() != view()->bounds()) {
        _scrollView->setFrame(view()->bounds());
        layoutContent();
    }
}

void NativeArticleScreen::layoutContent()
{
    // Labels take the scroll view's width less kGap on each side, while the content size uses the
    // screen width; for example, a 375-wide scroll view gives labels 355 wide at x 10.
    const qreal screenWidth = ui::Screen::width();
    const qreal textWidth = screenWidth - 2 * kGap;
    const qreal labelWidth = _scrollView->frame().width() - 2 * kGap;
    _headerImageView->setFrame(0, 0, _scrollView->frame().width(), kPictureHeight);

    // The title starts kGap below the 150-high picture area, at y 160, and each later label starts
    // kGap below the one before it.
    const qreal titleTop = kPictureHeight + kGap;
    const qreal titleHeight = ui::Label::heightOfText(newsModel.title, _titleLabel->font(), labelWidth);
    _titleLabel->setFrame(kGap, titleTop, labelWidth, titleHeight);
    const qreal sourceTop = titleTop + titleHeight + kGap;
    // The source line is measured as at most one line.
    const qreal sourceHeight = ui::Label::heightOfText(_otherInfoLabel->text(), _otherInfoLabel->font(), labelWidth, 1);
    _otherInfoLabel->setFrame(kGap, sourceTop, labelWidth, sourceHeight);
    const qreal bodyTop = sourceTop + sourceHeight + kGap;
    const qreal bodyHeight = ui::Label::heightOfText(newsModel.content, _contentLabel->font(), labelWidth);
    _contentLabel->setFrame(kGap, bodyTop, labelWidth, bodyHeight);

    // The page's height keeps its established measure: both texts with the title's font,
    // the title at most 1000 and the body at most 10000 high, and the picture area
    // counted as 160.
    const QFont &measure = _titleLabel->font();
    const qreal t = std::min(kTitleLimit, ui::Label::heightOfText(newsModel.title, measure, textWidth));
    const qreal c = std::min(kBodyLimit, ui::Label::heightOfText(newsModel.content, measure, textWidth));
    // For example, a title 40 high and a body 500 high give a content height of 40 + 160 + 30 +
    // 500 = 730.
    _scrollView->setContentSize(QSizeF(screenWidth, t + 160 + kGap + kGap + kGap + c));
}

} // namespace headlines
