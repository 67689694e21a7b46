#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Headlines/ArticleRequests.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"

#include <QPointer>

#include <memory>

namespace headlines {

// One headline drawn with native labels on a black scrolling page: a picture area,
// the title, the source line (source, publishing time as sent, author) and the body as
// plain text. The plain-label alternative to the article pages.
class NativeArticleScreen : public core::baseui::BaseScreen {
    Q_OBJECT
public:
    static constexpr qreal kPictureHeight = 150;
    static constexpr qreal kGap = 10;
    static constexpr qreal kTitleLimit = 1000;
    static constexpr qreal kBodyLimit = 10000;

    explicit NativeArticleScreen(QObject *parent = nullptr);
    ~NativeArticleScreen() override;

    // Set before the screen is shown.
    HeadlineRecord newsModel;

    // Asks the headline again by its id; the reply is not used.
    void loadNewsInfo();

    // The source line: source, time and author with three spaces between.
    [[nodiscard]] static QString sourceLineOf(const HeadlineRecord &model);

    [[nodiscard]] ui::ScrollView *scrollView() const { return _scrollView; }
    [[nodiscard]] ui::ImageView *headerImageView() const { return _headerImageView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *otherInfoLabel() const { return _otherInfoLabel; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void layoutContent();

    std::unique_ptr<ArticleRequests> _viewModel;
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::ImageView> _headerImageView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _otherInfoLabel;
    QPointer<ui::Label> _contentLabel;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
