#include "Classes/Research/SearchChipsView.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace research {

namespace {
constexpr qreal kFontSize = 14;
constexpr qreal kTitleX = 15;
constexpr qreal kTitleWidth = 100;
constexpr qreal kLineStep = 35;
constexpr qreal kChipHeight = 25;
constexpr qreal kChipPadding = 10;
constexpr qreal kChipGap = 10;
constexpr qreal kChipLeft = 10;
constexpr qreal kMostTextWidth = 200;
constexpr qreal kChipRadius = 5;
constexpr qreal kDeleteWidth = 60;
constexpr qreal kDeleteRight = 10;
const QColor kChipColor(234, 234, 234);
} // namespace

SearchChipsView::SearchChipsView(const QRectF &frame, const QStringList &array, const QString &title,
                                     QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _titleText(title)
    , _hotSearchArray(array)
{
    const QFont font = ui::Font::systemFontOfSize(kFontSize);
    auto *titleLabel = new ui::Label(this);
    titleLabel->setFrame(kTitleX, 0, kTitleWidth, kLineStep);
    titleLabel->setFont(font);
    titleLabel->setTextColor(Qt::black);
    titleLabel->setText(title);
    titleLabel->setTag(kKeepTag);

    if (title == QString::fromUtf8(kHistoryTitle)) {
        _deleteButton = new ui::Button(this);
        _deleteButton->setImage(ui::Image::named(QStringLiteral("deleteSearch")));
        _deleteButton->setTag(kKeepTag);
        _deleteButton->setFrame(frame.width() - kDeleteRight - kDeleteWidth, 0, kDeleteWidth, kLineStep);
        _disposables += _deleteButton->clicks().subscribe([this](reactive::Unit) { clearHistory(); });
    }

    const qreal w = frame.width();
    for (int i = 0; i < array.size(); ++i) {
        const qreal chipWidth = qMin(ui::Label::widthOfText(array.at(i), font), kMostTextWidth) + kChipPadding;
        auto *chip = new ui::Button(this);
        chip->setTitle(array.at(i));
        chip->setTitleFont(font);
        chip->setTitleColor(Qt::black);
        chip->setBackgroundColor(kChipColor);
        chip->setCornerRadius(kChipRadius);
        chip->setTag(i);
        qreal x = kChipLeft;
        if (_lastBtn) {
            const qreal right = _lastBtn->frame().right();
            if (right + kChipGap + chipWidth > w)
                ++_numberLine;
            else
                x = right + kChipGap;
        }
        chip->setFrame(x, kLineStep + kLineStep * _numberLine, chipWidth, kChipHeight);
        _disposables += chip->clicks().subscribe(reactive::guard(chip, [this, chip](reactive::Unit) {
            if (_pDelegate)
                _pDelegate->searchHotKey(chip);
        }));
        _lastBtn = chip;
    }
}

QList<ui::Button *> SearchChipsView::chips() const
{
    QList<ui::Button *> list;
    for (QWidget *child : subviews()) {
        auto *chip = qobject_cast<ui::Button *>(child);
        if (chip && chip->tag() != kKeepTag && !chip->isHidden())
            list.append(chip);
    }
    return list;
}

void SearchChipsView::clearHistory()
{
    foundation::UserDefaults::standard().removeObject(QString::fromLatin1(kHistoryKey));
    for (QWidget *child : subviews()) {
        auto *view = qobject_cast<ui::View *>(child);
        if (view && view->tag() != kKeepTag)
            view->removeFromSuperview();
    }
}

} // namespace research
