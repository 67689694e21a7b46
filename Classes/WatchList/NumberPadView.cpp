/*
 * Builds a four-by-four grid of fifteen keys from a fixed table and reports each key press to the
 * delegate as a style code plus the key's title. Keys are appended to _keys in table order, and
 * layoutSubviews reads each key's span from the table by the same index, so the two must stay in
 * step. The search key spans two cells, and its pointer is kept so it can be enabled or disabled.
 */
#include "Classes/WatchList/NumberPadView.h"

#include "Classes/WatchList/KeyboardStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"

namespace watchlist {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 4;
constexpr qreal kPadKeyGap = 1;
constexpr qreal kFontSize = 20;
constexpr qreal kPadFunctionFontSize = 15;

// Grid cells of the keys, row by row: the title, the tag (0 for a digit) and how many
// columns the key spans.
struct PadKeyFace {
    const char *title;
    int tag;
    int span;
};
// The last row holds ABC, 0 and a two-cell search key, so the spans add up to exactly 16 cells.
const PadKeyFace kKeys[] = {
    {"1", 0, 1}, {"2", 0, 1}, {"3", 0, 1}, {"删除", NumberPadView::kDeleteTag, 1},
    {"4", 0, 1}, {"5", 0, 1}, {"6", 0, 1}, {"清空", NumberPadView::kClearTag, 1},
    {"7", 0, 1}, {"8", 0, 1}, {"9", 0, 1}, {"隐藏", NumberPadView::kHideTag, 1},
    {"ABC", NumberPadView::kLettersTag, 1}, {"0", 0, 1}, {"搜索", NumberPadView::kSearchTag, 2},
};

} // namespace

NumberPadView::NumberPadView()
{
    setBackgroundColor(keyboard::kBackgroundColor);
    for (const PadKeyFace &face : kKeys) {
        ui::Button *key = addKey(QString::fromUtf8(face.title), face.tag);
        if (face.tag == kSearchTag)
            _searchButton = key;
    }
    layoutSubviews();
}

ui::Button *NumberPadView::addKey(const QString &title, int tag)
{
    auto *key = new ui::Button(this);
    key->setTitle(title);
    key->setTitleColor(Qt::white);
    key->setTitleColor(QColor(120, 120, 120), ui::Button::State::Disabled);
    // A nonzero tag marks a function key, which gets the smaller font and the darker background.
    key->setTitleFont(ui::Font::systemFontOfSize(tag ? kPadFunctionFontSize : kFontSize));
    key->setBackgroundColor(tag ? keyboard::kFunctionKeyColor : keyboard::kKeyColor);
    key->setTag(tag);
    _keyClicks += key->clicks().subscribe(reactive::guard(key, [this, key](reactive::Unit) {
        numberPadPressed(key);
    }));
    _keys.append(key);
    return key;
}

void NumberPadView::layoutSubviews()
{
    const qreal w = (width() - (kColumns + 1) * kPadKeyGap) / kColumns;
    const qreal h = (height() - (kRows + 1) * kPadKeyGap) / kRows;
    int cell = 0;
    // With width 320, w = (320 - 5) / 4 = 78.75; search at cell 14 gets x = 1 + 2 * 79.75 = 160.5
    // and width 2 * 78.75 + 1 = 158.5, ending at 319.
    for (qsizetype i = 0; i < _keys.size(); ++i) {
        const int span = kKeys[i].span;
        const int row = cell / kColumns;
        const int column = cell % kColumns;
        _keys[i]->setFrame(kPadKeyGap + column * (w + kPadKeyGap), kPadKeyGap + row * (h + kPadKeyGap),
                           span * w + (span - 1) * kPadKeyGap, h);
        cell += span;
    }
}

qint32 NumberPadView::styleForTag(int tag)
{
    switch (tag) {
    case kDeleteTag:
        return 1;
    case kHideTag:
        return 2;
    case kClearTag:
        return 6;
    case kSearchTag:
        return 3;
    case kLettersTag:
        return 4;
    default:
        // Digits and any unknown tag give 0, so the delegate tells digits apart only by the title.
        return 0;
    }
}

void NumberPadView::numberPadPressed(ui::Button *key)
{
    if (!key)
        return;
    // With no delegate, a press is dropped.
    if (NumberPadDelegate *d = delegate())
        d->keyboardPressedWithStyle(styleForTag(key->tag()), key->title());
}

void NumberPadView::enableSearchButton()
{
    if (_searchButton)
        _searchButton->setEnabled(true);
}

void NumberPadView::disableSearchButton()
{
    if (_searchButton)
        _searchButton->setEnabled(false);
}

ui::Button *NumberPadView::keyWithTag(int tag) const
{
    for (ui::Button *key : _keys) {
        // Returns the first match; tag 0 gives the first digit key, 1.
        if (key->tag() == tag)
            return key;
    }
    return nullptr;
}

ui::Button *NumberPadView::digitKey(const QString &title) const
{
    for (ui::Button *key : _keys) {
        if (key->tag() == 0 && key->title() == title)
            return key;
    }
    return nullptr;
}

} // namespace watchlist
