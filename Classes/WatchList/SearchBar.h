#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
}

namespace watchlist { // namespace ui

class SearchBar;

// What the search bar reports. Both are optional: the defaults do nothing.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Every editing event of the field (began, changed, ended, ended on return), with the
    // field's text at that moment.
    virtual void searchBarTextDidChange(SearchBar *searchBar, const QString &text)
    {
        (void)searchBar;
        (void)text;
    }
    // The return key, before the field ends editing.
    virtual void searchBarSearchButtonClicked(SearchBar *searchBar) { (void)searchBar; }
};

// The app's dark search bar: one text field with a magnifier at its left and a clear
// button at its right. Text set by code (setText, the clear button) is not reported.
class SearchBar : public ui::View, private ui::TextFieldDelegate {
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);
    ~SearchBar() override;

    [[nodiscard]] ui::TextField *searchTextField() const { return _searchTextField; }
    [[nodiscard]] ui::View *leftView() const { return _leftView; }
    [[nodiscard]] ui::Button *cancelButton() const { return _cancelButton; }

    // Not owned; the owner clears it before it goes.
    [[nodiscard]] SearchBarDelegate *delegate() const { return _delegate; }
    void setDelegate(SearchBarDelegate *delegate) { _delegate = delegate; }

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    void setPlaceholder(const QString &placeholder);
    void setTextColor(const QColor &color);
    [[nodiscard]] QColor tinColor() const;
    void setTinColor(const QColor &color);
    void setInputView(ui::View *inputView);
    bool resignFirstResponder();

protected:
    void layoutSubviews() override;

private:
    bool shouldChangeCharacters(ui::TextField *field, int location, int length, const QString &replacement) override;
    bool shouldReturn(ui::TextField *field) override;

    QPointer<ui::TextField> _searchTextField;
    QPointer<ui::View> _leftView;
    QPointer<ui::Button> _cancelButton;
    SearchBarDelegate *_delegate = nullptr;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
