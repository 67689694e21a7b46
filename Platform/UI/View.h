#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QMargins>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <functional>

#include <optional>

class QMouseEvent;
class QPainter;

namespace ui {

class DrawnLabel;
class ViewController;

// A rectangle on screen with the phone platform's view model on top of QWidget:
// absolute geometry in points (setFrame), a background colour, alpha, corner radius,
// border, tag, hidden flag, layoutSubviews() and paint() overrides.
//
// Children are owned by their parent widget; `new ui::Label(this)` adds a label that is
// shown with its parent. Frames are kept exactly (0.5-point lines stay 0.5 in frame());
// on screen they are rounded to whole pixels, never below one pixel. Inside a
// ScrollView a frame is in content coordinates.
//
// As on the phone platform, a view draws past its frame unless it or an ancestor clips
// to its bounds (setClipsToBounds; scroll views, tables and grids clip): what a view's
// own drawing reaches past its bounds (inkOverhang()) and what its children reach past
// them, when it does not clip, widen its widget by "ink outsets" on each side. frame(),
// bounds(), rect(), width(), height(), size(), layout and touches keep to the frame; the
// painter of paint() has its origin at the bounds' corner, and mouse events come in
// bounds coordinates. Code that maps a view's widget coordinates (QWidget::mapTo and
// the like) maps the widget's corner, which lies inkOutsets() up and left of the
// bounds' corner.
//
// Alpha is applied while painting: each view paints with the product of its own alpha
// and its ancestors', so a fade costs no offscreen pass. Overlapping children of a
// faded view show through each other (no group opacity). Plain QWidget children of a
// faded view get a QGraphicsOpacityEffect, as they cannot be painted that way.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);
    ~View() override;

    [[nodiscard]] QRectF frame() const;
    void setFrame(const QRectF &frame);
    void setFrame(qreal x, qreal y, qreal width, qreal height) { setFrame(QRectF(x, y, width, height)); }
    [[nodiscard]] QRectF bounds() const { return {QPointF(), frame().size()}; }
    // The bounds as placed on screen, in whole pixels; these hide QWidget's, which
    // measure the widget with its ink outsets (a QWidget pointer still reaches those).
    [[nodiscard]] QRect rect() const { return {QPoint(), size()}; }
    [[nodiscard]] QSize size() const;
    [[nodiscard]] int width() const { return size().width(); }
    [[nodiscard]] int height() const { return size().height(); }
    // How far the widget reaches past the bounds on each side, in pixels, as it is placed now.
    // What a view draws past its bounds is measured once before the next paint (or pass of
    // the event loop), never while views are being made and set up; a view off screen is
    // measured after the paint. Outsets grow at once; when less reaches out than before (a
    // read-out sliding back inside), they stay a moment, so a move along an edge places
    // nothing again, and shrink at once when the view clips, resizes or a child that reached
    // out is hidden or removed.
    [[nodiscard]] QMargins inkOutsets() const { return _inkOutsets; }
    [[nodiscard]] QPointF center() const { return frame().center(); }
    void setCenter(const QPointF &center);

    // An invalid colour is clear (the default).
    [[nodiscard]] QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Applies to the view and everything inside it (when painting). Below 0.01 the view
    // takes no touches.
    [[nodiscard]] qreal alpha() const { return _alpha; }
    void setAlpha(qreal alpha);
    // A 2D transform (scale, rotation, translation) about the view's centre, applied to
    // the view and everything inside it when painting; frame() stays the untransformed
    // rectangle, which also takes the touches. The identity (the default) paints directly.
    // Set inside an Animation block, it moves there over the block's duration.
    [[nodiscard]] QTransform transform() const { return _transform; }
    void setTransform(const QTransform &transform);
    [[nodiscard]] qreal cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal borderWidth() const { return _borderWidth; }
    void setBorderWidth(qreal width);
    [[nodiscard]] QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor &color);
    // With a corner radius, also clips the children to the rounded shape.
    [[nodiscard]] bool clipsToBounds() const { return _clipsToBounds; }
    void setClipsToBounds(bool clips);
    // When off, touches go through the view and its children to what lies below.
    [[nodiscard]] bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
    // How far past its bounds the view takes touches (Qt order: left, top, right, bottom),
    // as a bar's item takes those up to the bar's edges. Only the view itself: its
    // children are looked for inside its bounds. None by default.
    [[nodiscard]] QMarginsF touchOutsets() const { return _touchOutsets; }
    void setTouchOutsets(const QMarginsF &outsets) { _touchOutsets = outsets; }
    // Where the view takes touches, in its bounds' coordinates: the bounds grown by
    // touchOutsets().
    [[nodiscard]] QRectF touchArea() const { return QRectF(rect()) + _touchOutsets; }

    [[nodiscard]] int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // This view or the first descendant (depth first) with the tag.
    [[nodiscard]] View *viewWithTag(int tag);

    // Makes `view` a child, shown unless it was hidden on purpose, on top of the others.
    void addSubview(QWidget *view);
    // As addSubview, stacked at `index` (0 is the bottom).
    void insertSubview(QWidget *view, int index);
    // Children in stacking order, bottom first.
    [[nodiscard]] QList<QWidget *> subviews() const;
    [[nodiscard]] View *superview() const;
    // Takes the view off screen and deletes it (its parent owned it). Safe to call from
    // the view's own event handlers.
    void removeFromSuperview();
    // `rect`, given in this view's coordinates, in the coordinates of `view` (a view of
    // the same window, an ancestor such as the window itself included; a widget that is
    // not a view, in its own).
    [[nodiscard]] QRectF convertRect(const QRectF &rect, const QWidget *view) const;
    [[nodiscard]] QPointF convertPoint(const QPointF &point, const QWidget *view) const;
    // What a touch at `point` (in the bounds) lands on: the deepest shown widget inside
    // this view that takes touches and whose bounds hold the point, else this view; null
    // when the point is outside the bounds or the view takes no touches.
    [[nodiscard]] QWidget *hitTest(const QPointF &point);
    // Where the frame's corner lies from the corner of the pixels the view is placed on:
    // a hairline's partial coverage starts there.
    [[nodiscard]] QPointF pixelOffset() const;

    // layoutSubviews() runs once per event-loop pass after a size change or a request;
    // layoutIfNeeded() runs pending layouts of this view and its descendants now.
    void setNeedsLayout();
    void layoutIfNeeded();
    // The view's own drawing is out of date, all of it or the part in `rect` (points);
    // only that part is painted again. A layer-cached view redraws exactly that part.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const QRectF &rect);

    // Whether the view's background, paint() and border are antialiased (on by default).
    [[nodiscard]] bool isAntialiased() const { return _antialiased; }
    void setAntialiased(bool antialiased);

    // Drawing without a subclass: runs after paint(), before the border.
    void setPaintHandler(std::function<void(QPainter &)> handler);

    // A child made on first use that covers the bounds, stays above every other child
    // and takes no touches. It draws what its paint handler draws (a crosshair, a
    // selection); with the layer cached, repainting it never runs this view's paint().
    [[nodiscard]] View *overlayView();

    // Keeps the view's own drawing (background, paint(), paint handler, border) in an
    // image at the screen's pixel ratio. Repaints from children, the overlay, scrolling
    // or a fade copy from it; it is drawn again only after a resize, setNeedsDisplay(),
    // setNeedsDisplayInRect() (that part only) or a change of the view's properties.
    [[nodiscard]] bool isLayerCached() const { return _layerCached; }
    void setLayerCached(bool cached);

    // The size that suits the view within `size`; the default is the current size.
    [[nodiscard]] virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();

    // The controller whose root view this is, if any.
    [[nodiscard]] ViewController *viewController() const { return _viewController; }

protected:
    virtual void layoutSubviews() {}
    // Draws the view's own content, after the background and before the border.
    virtual void paint(QPainter &painter);
    // Where the children's coordinate space starts: a scroll view's content offset.
    [[nodiscard]] virtual QPointF boundsOrigin() const { return {}; }
    // How far the view's own drawing reaches past its bounds on each side, in points; none
    // by default. A subclass whose drawing can reach out calls setNeedsInkUpdate() when
    // what this returns may have changed; a resize asks again by itself. It is asked once
    // before the view is painted, however often the view was marked.
    [[nodiscard]] virtual QMarginsF inkOverhang() const { return {}; }
    void setNeedsInkUpdate();

    // The product of this view's alpha (as shown, mid-animation) and its ancestors'.
    [[nodiscard]] qreal effectiveAlpha() const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class Animation;
    friend class ScrollView;
    friend class ViewController;
    // Tests read what a view draws (its drawn labels) through this class of the test
    // support code; the product has no use for it.
    friend class ViewTestAccess;
    friend class InkSchedule;

    [[nodiscard]] QPointF superviewOrigin() const;
    // Places the widget for the frame shown; the ink outsets are measured again (before the
    // next paint) after a resize, or when `recomputeInk` asks.
    void applyFrame(bool recomputeInk = false);
    void setPresentationFrame(const QRectF &frame);
    void clearPresentationFrame();
    void setPresentationAlpha(qreal alpha);
    void clearPresentationAlpha();
    void applyAlpha(qreal alpha);
    void setPresentationTransform(const QTransform &transform);
    void clearPresentationTransform();
    void applyTransform(const QTransform &transform);
    void fadeForeignWidgets();
    void paintContent(QPainter &painter);
    void drawLayer(QPainter &painter, const QRegion &region);
    void updateMouseTransparency();
    // Tells Qt whether the view covers its rectangle with opaque pixels, so that nothing
    // below it is painted where it lies.
    void updateOpaquePainting();
    // Whether the view covers its bounds with opaque pixels (whatever it draws past them).
    [[nodiscard]] bool coversBounds() const;
    void updateMask();
    void runLayout();
    // Sets the widget's geometry from the bounds' place and the ink outsets; moves the
    // children when the outsets' top-left corner moved, and tells the superview.
    void placeWidget();
    // The widget's top-left corner's offset from the bounds' corner, as the children's
    // geometry and painting are placed.
    [[nodiscard]] QPoint inkOrigin() const { return {_inkOutsets.left(), _inkOutsets.top()}; }
    // How far `child`'s widget reaches past this view's bounds.
    [[nodiscard]] QMargins spillOf(const View *child) const;
    void childExtentChanged(const View *child);
    void updateChildrenInk();
    // Places the widget for the outsets the measured ink asks for (see inkOutsets()).
    void updateInkOutsets();
    // Asks for the view's ink to be measured before the next paint.
    void queueInkUpdate();
    // Measures what was marked stale and places the widget for it.
    void refreshInk();
    // Whether any of the widget is inside the window's area now, through every ancestor.
    [[nodiscard]] bool widgetOnScreen() const;
    [[nodiscard]] QMargins inkOutsetsNow() const;
    // What the view's own drawing reaches past its bounds: its inkOverhang() and its drawn labels'.
    [[nodiscard]] QMargins ownInk() const;
    // Hands a mouse event on in bounds coordinates; a press past the bounds goes to the parent.
    bool mouseInBounds(QMouseEvent *event);
    // A child that is not a view (a line edit, a web view) is placed by its owner in this
    // view's bounds: while it is there, the widget's corner stays at the bounds' corner.
    void watchForeignChild(QObject *child);
    // `outsets` without their left and top while a child that is not a view is there.
    [[nodiscard]] QMargins atBoundsCorner(QMargins outsets) const;

    QRectF _frame;
    QRect _appliedGeometry;
    QRect _boundsGeometry; // the frame in whole pixels, in the superview's bounds coordinates
    QMargins _inkOutsets;
    QMargins _ownInk;
    QMargins _childrenInk;
    QMargins _placedOutsets; // the outsets as the widget was last placed
    bool _ownInkStale = false;
    bool _childrenInkStale = false;
    bool _inkQueued = false;
    bool _inkTrimQueued = false;
    bool _shrinkInkNow = false;    // the next update may shrink the outsets at once
    bool _placingChildren = false; // moving the children for new outsets: they keep their spill
    bool _childMayHaveOutsets = false;
    QSize _laidOutSize;            // the bounds' size the last resize was handled for
    std::optional<QRectF> _presentationFrame;
    int _frameGeneration = 0;
    QColor _backgroundColor;
    qreal _alpha = 1;
    std::optional<qreal> _presentationAlpha;
    int _alphaGeneration = 0;
    QTransform _transform;
    std::optional<QTransform> _presentationTransform;
    int _transformGeneration = 0;
    qreal _cornerRadius = 0;
    qreal _borderWidth = 0;
    QColor _borderColor{0, 0, 0};
    bool _clipsToBounds = false;
    bool _antialiased = true;
    bool _layerCached = false;
    QImage _layer;
    QSize _layerBounds;   // the bounds' size the layer was drawn for
    QMargins _layerMargin; // how far it reaches past them
    QRegion _layerDirty;
    QPointer<View> _overlay;
    std::function<void(QPainter &)> _paintHandler;
    bool _userInteractionEnabled = true;
    QMarginsF _touchOutsets;
    bool _needsLayout = false;
    bool _layoutQueued = false;
    bool _layingOut = false;
    int _tag = 0;
    ViewController *_viewController = nullptr;
    QList<const DrawnLabel *> _drawnLabels; // each adds and removes itself
    friend class DrawnLabel;
};

// A container whose layout pass is a function of its owner: the root view of a
// controller whose children are placed by the controller.
class LayoutView : public View {
public:
    explicit LayoutView(std::function<void()> layout, QWidget *parent = nullptr);

protected:
    void layoutSubviews() override;

private:
    std::function<void()> _layout;
};

} // namespace ui
