// A view's 2D transform: the view and its children painted scaled or rotated about the
// view's centre, its frame unchanged, and the identity painting directly again.
#include "Platform/UI/Animation.h"
#include "Platform/UI/TransformEffect.h"
#include "Platform/UI/View.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

QImage paintOf(ui::View &root)
{
    QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    root.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(ViewTransform, AScaledViewPaintsItselfAndItsChildrenSmallerAboutItsCentre)
{
    ui::View root;
    root.setFrame(0, 0, 100, 100);
    root.setBackgroundColor(Qt::white);
    auto *box = new ui::View(&root);
    box->setFrame(0, 0, 100, 100);
    box->setBackgroundColor(Qt::red);
    auto *inner = new ui::View(box);
    inner->setFrame(0, 0, 50, 100);
    inner->setBackgroundColor(Qt::blue);
    root.show();

    box->setTransform(QTransform::fromScale(0.5, 0.5));
    EXPECT_EQ(box->frame(), QRectF(0, 0, 100, 100)) << "the frame stays untransformed";
    QImage image = paintOf(root);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "the corner is left bare";
    EXPECT_EQ(image.pixelColor(70, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 50), QColor(Qt::blue)) << "the child shrinks with it";
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::white));

    box->setTransform(QTransform());
    EXPECT_EQ(box->graphicsEffect(), nullptr);
    image = paintOf(root);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(95, 5), QColor(Qt::red));
}

TEST(ViewTransform, ARotatedViewReachesPastItsFrame)
{
    ui::View root;
    root.setFrame(0, 0, 100, 100);
    root.setBackgroundColor(Qt::white);
    auto *bar = new ui::View(&root);
    bar->setFrame(10, 45, 80, 10);
    bar->setBackgroundColor(Qt::red);
    root.show();
    bar->setTransform(QTransform().rotate(90));
    const QImage image = paintOf(root);
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::red)) << "above its frame";
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::white));
}

TEST(ViewTransform, ATransformSetInAnAnimationMovesThereOverTime)
{
    ui::View root;
    root.setFrame(0, 0, 100, 100);
    auto *box = new ui::View(&root);
    box->setFrame(0, 0, 100, 100);
    root.show();
    const bool wasInstant = ui::Animation::instant();
    ui::Animation::setInstant(false);
    bool done = false;
    ui::Animation::animate(&root, 1.0, [box] { box->setTransform(QTransform::fromScale(0.5, 0.5)); },
                           [&done] { done = true; });
    EXPECT_EQ(box->transform(), QTransform::fromScale(0.5, 0.5)) << "the model value changes at once";
    EXPECT_GT(ui::Animation::runningCount(), 0);
    const auto *effect = qobject_cast<ui::TransformEffect *>(box->graphicsEffect());
    EXPECT_TRUE(!effect || effect->transform().m11() > 0.5) << "what is drawn starts from the identity";
    ui::Animation::finishAll();
    ui::Animation::setInstant(wasInstant);
    EXPECT_TRUE(done);
    effect = qobject_cast<ui::TransformEffect *>(box->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform(), QTransform::fromScale(0.5, 0.5));
}

} // namespace
