// A view's 2D transform: the view and its children painted scaled or rotated about the
// view's centre, its frame unchanged, and the identity painting directly again.
#include "Platform/UI/Animation.h"
#include "Platform/UI/TransformEffect.h"
#include "Platform/UI/View.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

constexpr int kTransformPaintWaitMs = 2000;
// Stands for pixels that nothing painted.
const QColor kUnpainted(255, 0, 255);

QImage paintOf(ui::View &root, const QColor &ground = Qt::white)
{
    QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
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

// A page pushed back: a transparent view over a black ground, shrunk to half about its
// centre, holding white opaque rows across its top and bottom (a card's row lines) and a
// white block (a read-out).
struct PushedBackPage {
    PushedBackPage()
    {
        root.setFrame(0, 0, 100, 100);
        root.setBackgroundColor(Qt::black);
        page = new ui::View(&root);
        page->setFrame(0, 0, 100, 100);
        top = new ui::View(page);
        top->setFrame(0, 0, 100, 10);
        top->setBackgroundColor(Qt::white);
        bottom = new ui::View(page);
        bottom->setFrame(0, 90, 100, 10);
        bottom->setBackgroundColor(Qt::white);
        block = new ui::View(page);
        block->setFrame(70, 40, 30, 20);
        block->setBackgroundColor(Qt::white);
        page->setTransform(QTransform::fromScale(0.5, 0.5));
    }

    // The pixels outside the shrunk page (25..75 both ways) that are not the black ground.
    static std::string strayAround(const QImage &image)
    {
        QStringList stray;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (x >= 24 && x <= 75 && y >= 24 && y <= 75)
                    continue;
                const QColor c = image.pixelColor(x, y);
                if (c != QColor(Qt::black))
                    stray.append(QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(c.name()));
            }
        }
        if (stray.size() > 5)
            stray = stray.mid(0, 5) << QStringLiteral("... %1 in all").arg(stray.size());
        return stray.join(QStringLiteral(", ")).toStdString();
    }

    ui::View root;
    ui::View *page = nullptr;
    ui::View *top = nullptr;
    ui::View *bottom = nullptr;
    ui::View *block = nullptr;
};

TEST(ViewTransform, AShrunkViewIsDrawnOnlyShrunkAndTheGroundAroundItIsPaintedWhole)
{
    PushedBackPage scene;
    scene.root.show();
    const QImage image = paintOf(scene.root, kUnpainted);
    EXPECT_EQ(PushedBackPage::strayAround(image), "") << "neither holes nor unscaled rows";
    EXPECT_EQ(image.pixelColor(50, 27), QColor(Qt::white)) << "the top row, shrunk";
    EXPECT_EQ(image.pixelColor(50, 72), QColor(Qt::white)) << "the bottom row, shrunk";
    EXPECT_EQ(image.pixelColor(65, 50), QColor(Qt::white)) << "the block, shrunk";
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black)) << "the page itself is clear";
}

TEST(ViewTransform, ARowInsideAShrunkViewRepaintsShrunkOnScreen)
{
    PushedBackPage scene;
    scene.root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.root));
    // What the window shows, as flushed to the screen.
    const auto onScreen = [&scene] {
        return QGuiApplication::primaryScreen()->grabWindow(scene.root.winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen().pixelColor(50, 27) == QColor(Qt::white); }, kTransformPaintWaitMs));

    // Each row repaints itself alone, as a row does when its text or colour changes.
    scene.top->setBackgroundColor(Qt::red);
    scene.block->setBackgroundColor(Qt::green);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage image = onScreen();
            return image.pixelColor(50, 27) == QColor(Qt::red) && image.pixelColor(65, 50) == QColor(Qt::green);
        },
        kTransformPaintWaitMs))
        << "the rows' new colours drawn shrunk";
    const QImage image = onScreen();
    EXPECT_EQ(PushedBackPage::strayAround(image), "") << "no row drawn unscaled beside the page";
    EXPECT_EQ(image.pixelColor(50, 72), QColor(Qt::white));
}

} // namespace
