/*
 * Builds the login form's text field and enforces its edit rules. The constructor puts the named
 * image in a white box as the left view and installs a paint handler on the overlay view that
 * draws the underline. setShowUnderLine flips the flag and asks the overlay to repaint.
 * shouldChangeCharacters, reached because the field is its own delegate, checks each edit against
 * the digits and length limits.
 */
#include "Classes/Account/LoginTextField.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NumberPad.h"

#include <QPainter>

namespace account {

namespace {

const QColor kUnderLineColor(160, 160, 160);

} // namespace

LoginTextField::LoginTextField(const QString &leftImageName, QWidget *parent)
    : ui::TextField(parent)
{
    const ui::Image image = ui::Image::named(leftImageName);
    const QSizeF size = image.size();
    auto *box = new ui::View();
    box->setBackgroundColor(Qt::white);
    // The box is twice the image in each direction, and the icon is centred in it: a 20×20 image
    // gives a 40×40 box with the icon at (10, 10).
    box->setFrame(0, 0, 2 * size.width(), 2 * size.height());
    auto *icon = new ui::ImageView(image, box);
    icon->setFrame((box->frame().width() - size.width()) / 2, (box->frame().height() - size.height()) / 2, size.width(),
                   size.height());
    setLeftView(box);
    setDelegate(this);
    // Drawn above the line edit, which would cover a line drawn by the field itself.
    overlayView()->setPaintHandler([this](QPainter &painter) {
        if (!_showUnderLine)
            return;
        // The line is centred on y with a width of 0.5, so it stays inside the field's bottom
        // edge.
        const qreal y = frame().height() - kUnderLineWidth;
        painter.setPen(QPen(kUnderLineColor, kUnderLineWidth));
        painter.drawLine(QPointF(0, y), QPointF(frame().width(), y));
    });
}

void LoginTextField::setShowUnderLine(bool show)
{
    _showUnderLine = show;
    overlayView()->setNeedsDisplay();
}

bool LoginTextField::shouldChangeCharacters(ui::TextField *field, int, int length, const QString &replacement)
{
    if (_digitsOnly && !ui::NumberPad::isDigits(replacement))
        return false;
    // The new length is the old one, minus the replaced range, plus the replacement. With a limit
    // of 11 and 10 characters, typing "12" over nothing gives 12 and is refused. A limit of 0 or
    // less means no limit.
    return _maxLength <= 0 || field->text().size() - length + replacement.size() <= _maxLength;
}

} // namespace account
