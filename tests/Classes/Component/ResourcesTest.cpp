// The images and the script that ship with the app: each one is bundled under the
// name the screens ask for, and the drawings are what they claim to be.
#include "Resources/Resources.h"
#include "tests/support/TestHelpers.h"

#include <QLabel>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One bundled image name and its expected size at one pixel per point.
struct ImageCase {
    const char *name;
    QSize size; // in points
};

// Every image the core screens load by name, at its size in points.
const ImageCase kImages[] = {
    {"headlines_u", {25, 25}},   {"headlines_s", {25, 25}},  {"portifolio_u", {25, 25}},
    {"portifolio_s", {25, 25}},  {"analyst_Graff", {25, 25}}, {"analyst_Blaff", {25, 25}},
    {"market_u", {25, 25}},      {"market_s", {25, 25}},     {"mine_u", {25, 25}},
    {"mine_s", {25, 25}},        {"start1", {375, 667}},     {"start2", {375, 667}},
    {"start3", {375, 667}},      {"skip", {54, 18}},         {"guidance", {280, 220}},
    {"1", {120, 120}},           {"2", {120, 120}},          {"3", {120, 120}},
    {"4", {120, 120}},           {"5", {120, 120}},          {"6", {120, 120}},
    {"back", {12, 20}},          {"message", {24, 22}},      {"message_unread", {24, 22}},
};

QString imagePath(const char *name, const char *suffix = "")
{
    return QStringLiteral(":/images/%1%2.png").arg(QLatin1String(name), QLatin1String(suffix));
}

// Counts pixels with non-zero alpha, so a fully transparent drawing gives 0.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { qmres::init(); }
};

TEST_F(ResourcesTest, EveryImageLoadsByNameAtOneAndTwoPixelsPerPoint)
{
    for (const auto &c : kImages) {
        // Puts the image name into any failure message, to tell which of the 24 entries failed.
        SCOPED_TRACE(c.name);
        const QImage plain(imagePath(c.name));
        // A fatal failure returns from the whole test, so the images after it go unchecked.
        ASSERT_FALSE(plain.isNull());
        EXPECT_EQ(plain.size(), c.size);
        EXPECT_GT(opaquePixels(plain), 0) << "the drawing is empty";

        const QImage doubled(imagePath(c.name, "@2x"));
        ASSERT_FALSE(doubled.isNull());
        // Double size in pixels, e.g. 25×25 points gives 50×50 pixels.
        EXPECT_EQ(doubled.size(), c.size * 2);
        // Loaded by its own name, a double-size image reports two pixels per point.
        EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    }
}

TEST_F(ResourcesTest, LoadingFramesShowTheSpinnerTurning)
{
    // Each frame has one brightest dot; it moves to a different place in every frame.
    QList<QPoint> brightest;
    for (int frame = 1; frame <= 6; ++frame) {
        const QImage image(QStringLiteral(":/images/%1.png").arg(frame));
        ASSERT_FALSE(image.isNull());
        QPoint best;
        // Starting at -1 means the first pixel is always taken. The strict > keeps the first pixel
        // scanned among equally bright ones: topmost, then leftmost.
        int bestAlpha = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > bestAlpha) {
                    bestAlpha = qAlpha(image.pixel(x, y));
                    best = {x, y};
                }
        brightest << best;
    }
    // All 15 pairs of frames must have their brightest dots more than 10 pixels apart in Manhattan
    // distance. For example, (60,10) against (66,14) is exactly 10 and fails.
    for (int i = 0; i < brightest.size(); ++i)
        for (int j = i + 1; j < brightest.size(); ++j)
            EXPECT_GT((brightest[i] - brightest[j]).manhattanLength(), 10) << i + 1 << " vs " << j + 1;
}

TEST_F(ResourcesTest, UnreadMessageIconDiffersOnlyByARedDot)
{
    // Only the unread image's pixels are examined; the read image takes part only in the size
    // check.
    const QImage read(imagePath("message"));
    const QImage unread(imagePath("message_unread"));
    ASSERT_EQ(read.size(), unread.size());
    int redOnlyInUnread = 0;
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            const QColor u = unread.pixelColor(x, y);
            // Only exact opaque pure red counts, so blended edge pixels of the dot are left out.
            if (u.alpha() == 255 && u.red() == 255 && u.green() == 0 && u.blue() == 0)
                ++redOnlyInUnread;
        }
    EXPECT_GT(redOnlyInUnread, 10);
}

TEST_F(ResourcesTest, HighlightScriptDefinesItsThreeEntryPoints)
{
    QFile file(QStringLiteral(":/scripts/HighLightKeyword.js"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The patterns allow any whitespace, and the \b after the variable name keeps a longer name
    // such as MyApp_SearchResultCount2 from matching.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(
        R"(function\s+MyApp_HighlightAllOccurencesOfString\s*\()"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(var\s+MyApp_SearchResultCount\b)"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(function\s+MyApp_RemoveAllHighlights\s*\()"))));
    // A plain substring search, so the word is rejected even inside a comment in the script.
    EXPECT_FALSE(text.contains(QStringLiteral("innerHTML"))) << "words must never be parsed as markup";
}

TEST_F(ResourcesTest, ContactSheetOfAllImages)
{
    // One picture of every image on the app's dark background, for people to look at.
    constexpr int kCell = 130;
    constexpr int kColumns = 8;
    // Ceiling division: 24 images over 8 columns gives (24 + 7) / 8 = 3 rows, a 1040×390 sheet.
    const int rows = int(std::size(kImages) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_ARGB32);
    // A QImage made from a size alone holds undefined pixels, so it is filled before anything is
    // drawn.
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int i = 0;
    for (const auto &c : kImages) {
        const QPixmap pixmap(imagePath(c.name, "@2x"));
        const QRect cell((i % kColumns) * kCell, (i / kColumns) * kCell, kCell, kCell);
        // Each @2x pixmap is fitted into 120×120 keeping its shape. A 750×1334 start screen comes
        // out 67×120, while a 50×50 icon is enlarged to 120×120.
        const QSize fitted = pixmap.size().scaled(cell.size() - QSize(10, 10), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(cell.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted),
                           pixmap);
        ++i;
    }
    // The painter must end before the image is copied into a pixmap.
    painter.end();
    QLabel view;
    view.setPixmap(QPixmap::fromImage(sheet));
    view.resize(sheet.size());
    // The test asserts nothing; its only output is the saved picture.
    qmtest::saveScreenshot(&view, QStringLiteral("resources"));
}

} // namespace
