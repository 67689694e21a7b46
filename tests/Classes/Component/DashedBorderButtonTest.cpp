// The "add" button: only its image, centred, no border, and one report per tap.
#include "Classes/Component/DashedBorderButton.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Label.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QColor kBackground(0, 0, 0);
const QColor kPicture(90, 150, 255);

ui::Image solidImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kPicture);
    return ui::Image(image);
}

class DashedBorderButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setFrame(0, 0, 200, 200);
        host.setBackgroundColor(kBackground);
        host.show();
        button = new component::DashedBorderButton(solidImage({40, 30}), "添加", &host);
        button->setFrame(25, 25, 125, 125);
        host.layoutIfNeeded();
    }

    ui::View host;
    component::DashedBorderButton *button = nullptr;
};

TEST_F(DashedBorderButtonTest, ShowsOnlyItsImageCentredAtItsOwnSize)
{
    EXPECT_EQ(button->imageView()->frame(), QRectF(42.5, 47.5, 40, 30));
    EXPECT_TRUE(button->findChildren<ui::Label *>().isEmpty()) << "the title is never shown";

    // Grabbed through the host, so that what lies under the button shows.
    const QImage shot = host.grab(button->geometry()).toImage();
    EXPECT_EQ(shot.pixelColor(62, 62), kPicture);
    // No border: the edges, corners and the ring where a dashed outline would run are bare.
    const QPoint bare[] = {{0, 0}, {62, 0}, {124, 62}, {62, 124}, {1, 62}, {4, 30}, {120, 120}};
    for (const QPoint &p : bare)
        EXPECT_EQ(shot.pixelColor(p), kBackground) << p.x() << "," << p.y();
    qmtest::saveScreenshot(&host, "component_dashed_border_button");
}

TEST_F(DashedBorderButtonTest, ImageStaysCentredWhenTheButtonResizes)
{
    button->setFrame(0, 0, 60, 100);
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), QRectF(10, 35, 40, 30));
}

TEST_F(DashedBorderButtonTest, EveryTapIsReportedOnceWithTheTapItself)
{
    QList<QPointF> taps;
    qmtest::ScopedSubscription subscription = button->buttonActionSignal().subscribe([&](ui::GestureRecognizer *tap) {
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(tap->view(), button);
        EXPECT_EQ(tap->state(), ui::GestureRecognizer::State::Ended);
        taps.append(tap->locationInView());
    });
    // On the picture and on the bare part of the button alike; where it landed, in the
    // button's own coordinates.
    qmtest::tapAt(&host, QPoint(87, 87));
    qmtest::tapAt(&host, QPoint(30, 30));
    EXPECT_EQ(taps, (QList<QPointF>{QPointF(62, 62), QPointF(5, 5)}));
    // Outside the button nothing is reported, nor for a touch that leaves it.
    qmtest::tapAt(&host, QPoint(190, 190));
    qmtest::pressAndReleaseAt(&host, QPoint(30, 30), QPoint(190, 190));
    EXPECT_EQ(taps.size(), 2);
    subscription.dispose();
}

} // namespace
