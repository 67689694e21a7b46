#include "Platform/UI/TextView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ui {
namespace {
constexpr qreal kDefaultFontSize = 12;
constexpr qreal kCaretWidth = 2;
constexpr int kSelectionAlpha = 70; // of 255: the tint laid over selected text

QPointer<TextView> &current()
{
    static QPointer<TextView> view;
    return view;
}
} // namespace

// Qt's own editor, a window onto the document as large as the text view's bounds. The
// view places it and sets what part of the document shows in it; it never scrolls by
// itself (its scroll bar is put back at once) and hands the wheel to the view.
//
// As on the phone, a press waits for its release: released where it went down it is a
// tap, handed to Qt whole (the caret goes there, Shift extends the selection, a third
// click selects the paragraph); a double click selects a word; a press that moves is a
// drag, which the scroll view around takes over (it ends with a release far outside) and
// which selects nothing.
class TextView::Editor final : public QTextEdit {
public:
    Editor(TextView *owner, QWidget *parent)
        : QTextEdit(parent)
        , _owner(owner)
    {
    }

    // The owner is going: nothing more reaches it.
    void detach() { _owner = nullptr; }

    // The caret as the view draws it, in the viewport: Qt's own, with the edit's cursor
    // width of 0, has no width, and a rectangle without width is no rectangle to the
    // platform, which then places the input method's candidate list anywhere but here.
    [[nodiscard]] QRectF drawnCaret(Qt::InputMethodQuery query = Qt::ImCursorRectangle) const
    {
        const QRectF qt = QTextEdit::inputMethodQuery(query).toRectF();
        return {qt.x() - kCaretWidth / 2, qt.y(), kCaretWidth, qt.height()};
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        // A text that takes no typing takes no input method either: the platform starts no
        // composition over it.
        if (query == Qt::ImEnabled)
            return takesInputMethods();
        if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
            return drawnCaret(query);
        return QTextEdit::inputMethodQuery(query);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !_owner) {
            event->ignore();
            return;
        }
        _press.reset(event->clone());
        _doubleClicked = false;
        event->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !_owner) {
            event->ignore();
            return;
        }
        _press.reset();
        _doubleClicked = true;
        QPointer<Editor> self(this);
        _owner->takeFocusForTouch();
        if (self)
            QTextEdit::mouseDoubleClickEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() != Qt::NoButton) {
            event->accept(); // a drag is the scroll view's
            return;
        }
        QTextEdit::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !_owner) {
            event->ignore();
            return;
        }
        const std::unique_ptr<QMouseEvent> press = std::move(_press);
        if (std::exchange(_doubleClicked, false)) {
            QTextEdit::mouseReleaseEvent(event);
            return;
        }
        if (!press || QLineF(press->position(), event->position()).length() > style::kDragSlop)
            return;
        QPointer<Editor> self(this);
        _owner->takeFocusForTouch();
        if (!self)
            return;
        QTextEdit::mousePressEvent(press.get());
        QMouseEvent release(QEvent::MouseButtonRelease, press->position(), press->scenePosition(),
                            press->globalPosition(), Qt::LeftButton, Qt::NoButton, event->modifiers(),
                            event->pointingDevice());
        release.setTimestamp(event->timestamp());
        QTextEdit::mouseReleaseEvent(&release);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!_owner) {
            event->ignore();
            return;
        }
        QWheelEvent routed(_owner->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                           event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                           event->phase(), event->inverted(), event->source(), event->pointingDevice());
        routed.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(_owner, &routed);
        event->setAccepted(routed.isAccepted());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        QTextEdit::keyPressEvent(event);
        if (_owner)
            _owner->_keyLeftByEdit = event->isAccepted() ? nullptr : event;
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // A platform that composes all the same (or commits what it had) changes nothing.
        if (!takesInputMethods()) {
            event->ignore();
            return;
        }
        QTextEdit::inputMethodEvent(event);
        // A preedit changes what shows (and where the caret stands) but not the text.
        if (_owner)
            _owner->textDidChange();
    }

    void contextMenuEvent(QContextMenuEvent *event) override { event->ignore(); }

    void paintEvent(QPaintEvent *event) override
    {
        QTextEdit::paintEvent(event);
        if (!_owner || !_owner->showsCaret())
            return;
        // Qt draws its caret inverting what lies below; the view's is in its tint colour,
        // centred on the place between two characters, so a thin letter beside it ("l",
        // "i") still shows.
        QPainter painter(viewport());
        painter.fillRect(drawnCaret(), _owner->_tintColor);
    }

private:
    [[nodiscard]] bool takesInputMethods() const { return _owner && _owner->_editable && isEnabled(); }

    TextView *_owner;
    std::unique_ptr<QMouseEvent> _press;
    bool _doubleClicked = false;
};

TextView::TextView(QWidget *parent)
    : ScrollView(parent)
    , _content(new View(this))
    , _edit(new Editor(this, _content))
    , _font(Font::systemFontOfSize(kDefaultFontSize))
{
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->setAutoFillBackground(false);
    _edit->viewport()->setAutoFillBackground(false);
    _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    _edit->setContextMenuPolicy(Qt::NoContextMenu);
    _edit->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    _edit->setAcceptDrops(false);
    // A touch screen's finger comes as the mouse's (Qt makes it so when no widget takes
    // touch events): the scroll area's own touch panning would scroll the edit by itself.
    _edit->viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    _edit->viewport()->ungrabGesture(Qt::PanGesture);
    _edit->setAcceptRichText(false);
    _edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    _edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _edit->setCursorWidth(0); // the view draws its own
    // Only the first responder takes the focus, and only by a tap or by code: never by Tab
    // nor by the window's activation.
    _edit->setFocusPolicy(Qt::NoFocus);
    _edit->setFont(_font);
    _edit->document()->setDocumentMargin(0);
    applyInsets();
    applyPalette();
    _content->addSubview(_edit); // shown with the view, also when that is on screen already

    connect(_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!_settingText)
            textDidChange();
    });
    connect(_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!_settingText)
            scrollCaretIntoSight();
    });
    connect(_edit, &QTextEdit::selectionChanged, this, [this] {
        _edit->viewport()->update(); // the caret hides behind a selection
    });
    // Qt scrolls its edit to show the caret; the view does that itself.
    connect(_edit->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != _shownTop)
            _edit->verticalScrollBar()->setValue(_shownTop);
    });
    layOutText();
}

TextView::~TextView()
{
    // The edit goes with the children, after this view's own members: nothing it sends on
    // its way out may reach them.
    _edit->detach();
    _edit->disconnect(this);
    _edit->document()->disconnect(this);
    _edit->verticalScrollBar()->disconnect(this);
    if (current() == this)
        current() = nullptr;
}

QString TextView::text() const
{
    QString text = _edit->document()->toRawText();
    // Paragraphs and the lines Shift+Return breaks are both new lines to the user.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void TextView::setText(const QString &text)
{
    _settingText = true;
    QTextDocument *document = _edit->document();
    // Cleared, the document has a new root frame without the insets: they are set before
    // the text goes in, so it is laid out once.
    _edit->clear();
    applyInsets();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.insertText(text);
    document->setUndoRedoEnabled(true);
    _edit->setTextCursor(cursor);
    _settingText = false;
    layOutText();
}

void TextView::setFont(const QFont &font)
{
    _font = font;
    _edit->setFont(font);
    layOutText();
}

void TextView::setTextColor(const QColor &color)
{
    _textColor = color;
    applyPalette();
}

void TextView::setTintColor(const QColor &color)
{
    _tintColor = color;
    applyPalette();
}

void TextView::setEditable(bool editable)
{
    _editable = editable;
    _edit->setReadOnly(!editable);
    _edit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                            : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The platform asks the focused text again whether it takes input methods.
    if (_edit->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImReadOnly);
    if (!editable && isFirstResponder())
        resignFirstResponder();
    else if (editable && !isFirstResponder())
        _edit->clearFocus(); // the focus a read-only text had for its selection keys takes no typing
}

void TextView::applyPalette()
{
    QPalette palette = _edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, _textColor);
    QColor selection = _tintColor;
    selection.setAlpha(kSelectionAlpha);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, _textColor);
    _edit->setPalette(palette);
    _edit->viewport()->update();
}

void TextView::applyInsets()
{
    QTextFrame *root = _edit->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (format.topMargin() == kInsetTop && format.bottomMargin() == kInsetBottom && format.leftMargin() == kPadding
        && format.rightMargin() == kPadding)
        return;
    format.setTopMargin(kInsetTop);
    format.setBottomMargin(kInsetBottom);
    format.setLeftMargin(kPadding);
    format.setRightMargin(kPadding);
    root->setFrameFormat(format);
}

bool TextView::becomeFirstResponder()
{
    if (!_editable)
        return false;
    if (TextField *field = TextField::currentFirstResponder())
        field->resignFirstResponder();
    if (TextView *other = current(); other && other != this)
        other->resignFirstResponder();
    current() = this;
    _edit->setFocusPolicy(Qt::ClickFocus);
    _edit->setFocus(Qt::OtherFocusReason);
    _edit->viewport()->update(); // the caret
    return true;
}

bool TextView::resignFirstResponder()
{
    if (current() == this) {
        current() = nullptr;
        _edit->setFocusPolicy(Qt::NoFocus);
        // Also when the window is not active: activating it again must not give it back.
        _edit->clearFocus();
        _edit->viewport()->update();
    }
    return true;
}

void TextView::holdKeyboardFocus()
{
    if (isFirstResponder() && _edit->isVisible() && _edit->isActiveWindow() && !_edit->hasFocus())
        _edit->setFocus(Qt::OtherFocusReason);
}

void TextView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    holdKeyboardFocus();
}

bool TextView::isFirstResponder() const
{
    return current() == this;
}

TextView *TextView::currentFirstResponder()
{
    return current();
}

void TextView::takeFocusForTouch()
{
    if (_editable) {
        becomeFirstResponder();
        return;
    }
    // Selecting text in a read-only view takes the keyboard from whatever held it, as on
    // the phone; the view gets the focus for the selection keys, not for typing.
    if (TextField *field = TextField::currentFirstResponder())
        field->resignFirstResponder();
    if (TextView *other = current())
        other->resignFirstResponder();
    _edit->setFocus(Qt::MouseFocusReason);
}

void TextView::insertText(const QString &text)
{
    if (text.isEmpty())
        return;
    _edit->insertPlainText(text);
    textDidChange();
}

void TextView::deleteBackward()
{
    QTextCursor cursor = _edit->textCursor();
    // A selection goes whole; otherwise the character before the caret (both halves of a
    // character outside the basic plane).
    cursor.deletePreviousChar();
    _edit->setTextCursor(cursor);
    textDidChange();
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    if (std::exchange(_keyLeftByEdit, nullptr) == event || !_editable || !isFirstResponder()) {
        ScrollView::keyPressEvent(event);
        return;
    }
    QCoreApplication::sendEvent(_edit, event);
    // Whatever the edit left has gone on to the parents from there already.
    event->accept();
}

void TextView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    layOutText();
}

void TextView::contentOffsetDidChange()
{
    placeEditor();
}

void TextView::textDidChange()
{
    layOutText();
    scrollCaretIntoSight();
}

void TextView::layOutText()
{
    applyInsets(); // clearing the document (select all, delete, undo) keeps the root frame, but be sure
    const qreal width = frame().width();
    const int wrapWidth = std::max(1, int(std::lround(width)));
    if (_edit->lineWrapColumnOrWidth() != wrapWidth)
        _edit->setLineWrapColumnOrWidth(wrapWidth);
    const QTextDocument *document = _edit->document();
    // The whole document is laid out here (a megabyte takes a few hundred milliseconds, once).
    const qreal height = document->isEmpty() ? kInsetTop + kInsetBottom : std::ceil(document->size().height());
    const QSizeF size(width, height);
    setContentSize(size);
    _contentSize.set(size);
    // Text that got shorter (or a wider view) must not leave the view scrolled past its end;
    // a finger holding the content keeps it where it is.
    if (!isDragging() && !isDecelerating()) {
        const QPointF offset = contentOffset();
        const qreal most = maximumContentOffset().y();
        if (offset.y() > most)
            setContentOffset(QPointF(offset.x(), most));
    }
    placeEditor();
}

void TextView::placeEditor()
{
    const QSizeF size = bounds().size();
    const qreal most = std::max<qreal>(0, contentSize().height() - size.height());
    // Past the text's ends (a bounce) the edit goes with the content, showing its end.
    const int top = int(std::lround(std::clamp(presentationContentOffset().y(), 0.0, most)));
    const QRectF area(0, top, size.width(), size.height());
    if (_content->frame() != area)
        _content->setFrame(area);
    const QSize editSize = _content->rect().size();
    if (_edit->size() != editSize)
        _edit->resize(editSize);
    _shownTop = top;
    QScrollBar *bar = _edit->verticalScrollBar();
    if (bar->maximum() < top)
        bar->setMaximum(top); // the edit's own measure may lag behind the view's
    bar->setValue(top);
}

bool TextView::showsCaret() const
{
    return _editable && isFirstResponder() && !_edit->textCursor().hasSelection();
}

QRectF TextView::caretInContent() const
{
    // With a preedit, at the place its cursor gives.
    return _edit->drawnCaret().translated(0, _edit->verticalScrollBar()->value());
}

QRectF TextView::caretRect() const
{
    return caretInContent().translated(-presentationContentOffset());
}

int TextView::lineCount() const
{
    const QTextDocument *document = _edit->document();
    if (document->isEmpty())
        return 0;
    document->documentLayout()->documentSize(); // lays out what is not yet
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount();
    return count;
}

QRectF TextView::lineRect(int index) const
{
    const QTextDocument *document = _edit->document();
    if (index < 0 || document->isEmpty())
        return {};
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->documentSize();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (index >= lines->lineCount()) {
            index -= lines->lineCount();
            continue;
        }
        // The block's rectangle starts where its first line does.
        const qreal top = layout->blockBoundingRect(block).top() - lines->boundingRect().top();
        const QTextLine line = lines->lineAt(index);
        return QRectF(kPadding, top + line.y(), frame().width() - 2 * kPadding, line.height())
            .translated(-presentationContentOffset());
    }
    return {};
}

void TextView::scrollCaretIntoSight()
{
    const QRectF caret = caretInContent();
    const qreal top = std::floor(caret.top() - kInsetTop);
    const qreal bottom = std::ceil(caret.bottom() + kInsetBottom);
    const QPointF offset = contentOffset();
    qreal y = offset.y();
    if (bottom > y + bounds().height())
        y = bottom - bounds().height();
    if (top < y)
        y = top;
    y = std::clamp(y, minimumContentOffset().y(), std::max(minimumContentOffset().y(), maximumContentOffset().y()));
    if (y != offset.y())
        setContentOffset(QPointF(offset.x(), y));
}

} // namespace ui
