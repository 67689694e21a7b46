#pragma once

#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

#include <QFont>
#include <QHash>
#include <QMarginsF>

#include <functional>
#include <optional>

namespace ui {

// A tappable title and image with a look per state. A state without its own title,
// colour or image uses the normal state's. Edge insets follow the phone platform: the
// content is placed inside the bounds less contentEdgeInsets, then the image and the
// title are each shifted by their own insets.
class Button : public View {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Selected, Disabled };

    explicit Button(QWidget *parent = nullptr);

    void setTitle(const QString &title, State state = State::Normal);
    [[nodiscard]] QString title(State state = State::Normal) const;
    [[nodiscard]] QString currentTitle() const { return title(currentState()); }
    void setTitleColor(const QColor &color, State state = State::Normal);
    [[nodiscard]] QColor titleColor(State state = State::Normal) const;
    void setImage(const Image &image, State state = State::Normal);
    [[nodiscard]] Image image(State state = State::Normal) const;
    [[nodiscard]] Image currentImage() const { return image(currentState()); }
    void setBackgroundImage(const Image &image, State state = State::Normal);
    [[nodiscard]] Image backgroundImage(State state = State::Normal) const;
    void setTitleFont(const QFont &font);
    [[nodiscard]] QFont titleFont() const { return _titleFont; }

    void setContentEdgeInsets(const QMarginsF &insets);
    [[nodiscard]] QMarginsF contentEdgeInsets() const { return _contentInsets; }
    void setImageEdgeInsets(const QMarginsF &insets);
    [[nodiscard]] QMarginsF imageEdgeInsets() const { return _imageInsets; }
    void setTitleEdgeInsets(const QMarginsF &insets);
    [[nodiscard]] QMarginsF titleEdgeInsets() const { return _titleInsets; }
    // Qt::AlignLeft, Qt::AlignHCenter (default) or Qt::AlignRight.
    void setContentHorizontalAlignment(Qt::Alignment alignment);

    [[nodiscard]] bool isSelected() const { return _selected; }
    // Stores the state, then runs the selected-look hook (when one is installed), so
    // every button of the app takes the app's selected colours. A screen that wants
    // other colours sets them after changing the state.
    void setSelected(bool selected);
    using SelectedLookHook = std::function<void(Button &button, bool selected)>;
    // Installed once by the app at launch (tests install it too); empty removes it.
    static void setSelectedLookHook(SelectedLookHook hook);
    [[nodiscard]] static bool hasSelectedLookHook();
    [[nodiscard]] bool isHighlighted() const { return _highlighted; }
    [[nodiscard]] State currentState() const;

    // Where the title and the image are drawn, in the button's coordinates.
    [[nodiscard]] QRectF titleRect() const;
    [[nodiscard]] QRectF imageRect() const;

    // Each tap that ends inside the button while it is enabled.
    [[nodiscard]] reactive::Signal<reactive::Unit> clicks() const { return _clicks.signal(); }
    // What a finished tap does; a disabled button ignores it.
    void sendActionsForTap();

    [[nodiscard]] QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void paint(QPainter &painter) override;
    [[nodiscard]] QMarginsF inkOverhang() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout {
        QRectF image;
        QRectF title;
    };
    // With `exactTitle` false the title takes all the room across that it may have, so its
    // text is not measured: where it lies across then differs, but not what leaves the content.
    [[nodiscard]] Layout layoutContent(const QRectF &bounds, bool exactTitle = true) const;
    // How far the insets move the title or the image across, for the alignment.
    [[nodiscard]] qreal acrossShift(const QMarginsF &insets) const;
    // Whether the title stays inside the bounds across whatever its width: no inset moves
    // it or the image across, and the content is no wider than the bounds.
    [[nodiscard]] bool titleInsideAcross() const;
    // The title's advance in the title font, measured once per title and font: a button
    // that a moving line crosses is painted again and again with the same title.
    [[nodiscard]] qreal titleAdvance(const QString &text) const;
    void setHighlighted(bool highlighted);

    QHash<State, QString> _titles;
    QHash<State, QColor> _titleColors;
    QHash<State, Image> _images;
    QHash<State, Image> _backgroundImages;
    QFont _titleFont;
    struct Measured {
        QString text;
        QFont font;
        qreal advance = 0;
    };
    mutable std::optional<Measured> _measured;
    QMarginsF _contentInsets;
    QMarginsF _imageInsets;
    QMarginsF _titleInsets;
    Qt::Alignment _horizontalAlignment = Qt::AlignHCenter;
    bool _selected = false;
    bool _highlighted = false;
    reactive::Subject<reactive::Unit> _clicks;
};

} // namespace ui
