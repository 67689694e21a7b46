#pragma once

#include "Classes/WatchList/CodeKeyboardView.h"

#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace ui {
class Button;
}

namespace watchlist {

// The number pad of the stock search: ten digit keys and five function keys (tags
// 8010 delete, 8011 hide, 8012 clear, 8013 search, 8014 letters). It changes no text
// itself: every key goes to the delegate as a style and the key's title.
class NumberPadView : public CodeKeyboardView {
    Q_OBJECT
public:
    static constexpr int kDeleteTag = 8010;
    static constexpr int kHideTag = 8011;
    static constexpr int kClearTag = 8012;
    static constexpr int kSearchTag = 8013;
    static constexpr int kLettersTag = 8014;

    NumberPadView();

    // The action of every key.
    void numberPadPressed(ui::Button *key);
    // The key style of a tag.
    [[nodiscard]] static qint32 styleForTag(int tag);

    [[nodiscard]] ui::Button *searchButton() const { return _searchButton; }
    void enableSearchButton();
    void disableSearchButton();
    // The key with this tag, or the digit key titled `title` (tests).
    [[nodiscard]] ui::Button *keyWithTag(int tag) const;
    [[nodiscard]] ui::Button *digitKey(const QString &title) const;

protected:
    void layoutSubviews() override;

private:
    ui::Button *addKey(const QString &title, int tag);

    QList<ui::Button *> _keys;
    QPointer<ui::Button> _searchButton;
    reactive::CompositeDisposable _keyClicks; // keep last
};

} // namespace watchlist
