#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>
#include <QStringList>

namespace ui {
class Button;
}

namespace research {

// Told of a tapped chip; the chip's tag is its index, its panel is its superview.
class SearchChipsDelegate {
public:
    virtual ~SearchChipsDelegate() = default;
    virtual void searchHotKey(ui::Button *chip) = 0;
};

// A panel of tappable chips under a title: the hot searches, or the search history (which
// also has a button that clears the stored history and its chips).
class SearchChipsView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int kKeepTag = 99;
    static constexpr char kHistoryTitle[] = "历史搜索:";
    static constexpr char kHotTitle[] = "热门搜索:";
    static constexpr char kHistoryKey[] = "historicalRecordSearch";

    SearchChipsView(const QRectF &frame, const QStringList &array, const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QString titleText() const { return _titleText; }
    [[nodiscard]] QStringList hotSearchArray() const { return _hotSearchArray; }
    [[nodiscard]] int numberLine() const { return _numberLine; }
    [[nodiscard]] QList<ui::Button *> chips() const;
    [[nodiscard]] ui::Button *deleteButton() const { return _deleteButton; }

    void setPDelegate(SearchChipsDelegate *delegate) { _pDelegate = delegate; }

private:
    void clearHistory();

    QString _titleText;
    QStringList _hotSearchArray;
    int _numberLine = 0;
    QPointer<ui::Button> _lastBtn;
    QPointer<ui::Button> _deleteButton;
    SearchChipsDelegate *_pDelegate = nullptr;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research
