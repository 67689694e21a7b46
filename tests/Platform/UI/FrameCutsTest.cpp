// The whole-app frame check against labels built to show each fault it must see: glyphs
// clipped at the frame (read from the label's pixels), a line wider than its frame, styled
// runs cut, a styled line cut with its mark though it fits at its floor, a view's own text cut
// by drawText at a rectangle shorter than its line; and the same drawn whole, which it must pass.
#include "tests/support/FrameCuts.h"

#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace {

// A label that paints its text into an image of its frame and draws that: its glyphs end at
// the frame, as they would under a clip there.
class FrameClippedLabel : public ui::Label {
public:
    using ui::Label::Label;

protected:
    void paint(QPainter &painter) override
    {
        QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        {
            QPainter inner(&frame);
            ui::Label::paint(inner);
        }
        painter.drawImage(QPointF(0, 0), frame);
    }
};

const QString kStyled = QStringLiteral("01月03日 融资余额 1012.00亿 增长：+0.84%");

// The styled headline's ranges: its change in red, its page word larger.
QList<ui::TextRange> headlineRanges(const QFont &base)
{
    ui::TextRange change = ui::TextRange::of(kStyled, QStringLiteral("+0.84%"));
    change.color = Qt::red;
    ui::TextRange word = ui::TextRange::of(kStyled, QStringLiteral("融资"));
    QFont larger = base;
    larger.setPixelSize(base.pixelSize() + 1);
    word.font = larger;
    return {change, word};
}

struct Case {
    const char *name;
    std::function<ui::Label *(ui::View *)> make;
    // What a failure's text holds; empty: the check passes.
    const char *found;
};

TEST(FrameCutsCheck, SeesEachCutAndPassesWhatShowsWhole)
{
    QFont font = ui::Label().font();
    font.setPixelSize(16);
    const qreal styledWidth = [&] {
        qreal width = 0;
        for (const ui::TextRun &run : ui::textRuns(kStyled, font, Qt::black, headlineRanges(font)))
            width += ui::Label::widthOfText(run.text, run.font);
        return width;
    }();
    const auto styled = [&](ui::View *host, qreal width, bool adjusts, ui::Label::LineBreakMode mode) {
        auto *label = new ui::Label(host);
        label->setFont(font);
        label->setFrame(10, 100, width, 40);
        label->setLineBreakMode(mode);
        label->setAdjustsFontSizeToFitWidth(adjusts);
        label->setText(kStyled, headlineRanges(font));
        return label;
    };
    // Descenders below a frame lower than the font: whole unless the frame clips them.
    const auto lowFrame = [&](ui::Label *label) {
        label->setFont(font);
        label->setFrame(10, 100, 300, 12);
        label->setText(QStringLiteral("加微信 qelvor 即可领取红包"));
        return label;
    };
    const Case cases[] = {
        {"descenders below a low frame", [&](ui::View *host) { return lowFrame(new ui::Label(host)); }, nullptr},
        {"descenders clipped at the frame", [&](ui::View *host) { return lowFrame(new FrameClippedLabel(host)); },
         "pixels of \"加微信 qelvor"},
        {"a plain line wider than its frame",
         [&](ui::View *host) {
             auto *label = new ui::Label(host);
             label->setFont(font);
             label->setFrame(10, 100, 60, 20);
             label->setLineBreakMode(ui::Label::LineBreakMode::Clip);
             label->setText(QStringLiteral("23989900"));
             return label;
         },
         "label \"23989900\" in ui::Label"},
        {"styled runs wider than their frame", [&](ui::View *host) {
             return styled(host, std::floor(styledWidth * 0.9), false, ui::Label::LineBreakMode::Clip);
         },
         "shown only in"},
        {"styled runs clipped at the frame", [&](ui::View *host) {
             return styled(host, std::floor(styledWidth * 0.9), false, ui::Label::LineBreakMode::Clip);
         },
         "pixels of \"01月03日"},
        {"styled runs cut with the mark though they fit at the floor", [&](ui::View *host) {
             return styled(host, std::floor(styledWidth * 0.9), false, ui::Label::LineBreakMode::TruncateTail);
         },
         "it fits at its smallest size"},
        {"styled runs shrunk to fit", [&](ui::View *host) {
             return styled(host, std::floor(styledWidth * 0.9), true, ui::Label::LineBreakMode::TruncateTail);
         },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::View window;
        window.setFrame(0, 0, 375, 667);
        window.setBackgroundColor(Qt::white);
        ui::Label *label = c.make(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(label->isVisible());
        const QStringList found = qmtest::framesCutWhatThePhoneShows(&window);
        if (!c.found) {
            EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
            continue;
        }
        EXPECT_TRUE(found.join("\n").contains(QString::fromUtf8(c.found))) << found.join("\n").toStdString();
    }
}

// A view that draws one text top-aligned into a rectangle of its own, by Qt's drawText (cut at
// the rectangle) or by the layer's (whole).
class TextCard : public ui::View {
public:
    TextCard(ui::View *parent, const QString &text, const QRectF &rect, bool whole)
        : ui::View(parent)
        , _text(text)
        , _rect(rect)
        , _whole(whole)
    {
        setBackgroundColor(Qt::white);
    }

protected:
    void paint(QPainter &painter) override
    {
        painter.setFont(ui::Font::systemFontOfSize(20));
        painter.setPen(Qt::black);
        const int flags = Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine;
        if (_whole)
            ui::drawText(painter, _rect, flags, _text);
        else
            painter.drawText(_rect, flags, _text);
    }

private:
    QString _text;
    QRectF _rect;
    bool _whole;
};

TEST(FrameCutsCheck, SeesAViewsTextCutAtAShortRectangle)
{
    struct TextCase {
        const char *name;
        QString text;
        QRectF rect;
        bool whole;
        bool clips; // the card clips to its rounded bounds, as the phone does
        const char *found;
    };
    const TextCase cases[] = {
        {"drawText cuts the line at a rectangle shorter than it", "周五", QRectF(0, 70, 108, 22), false, false,
         "text \"周五\" drawn by"},
        {"the line drawn whole", "周五", QRectF(0, 70, 108, 22), true, false, nullptr},
        {"a rectangle as tall as the line", "周五", QRectF(0, 40, 108, 40), false, false, nullptr},
        {"a text wider than its rectangle, cut at its sides", "周一周二周三周四", QRectF(0, 40, 50, 40), true,
         false, nullptr},
        {"the card's own rounded clip cuts the rest", "周五", QRectF(0, 90, 108, 22), true, true, nullptr},
        {"drawText's cut lies past the card's rounded clip", "周五", QRectF(0, 90, 108, 22), false, true, nullptr},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        ui::View window;
        window.setFrame(0, 0, 375, 667);
        window.setBackgroundColor(Qt::white);
        auto *card = new TextCard(&window, c.text, c.rect, c.whole);
        card->setFrame(10, 100, 355, 100);
        if (c.clips) {
            card->setCornerRadius(4);
            card->setClipsToBounds(true);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList found = qmtest::framesCutWhatThePhoneShows(&window);
        if (!c.found) {
            EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
            continue;
        }
        EXPECT_TRUE(found.join("\n").contains(QString::fromUtf8(c.found))) << found.join("\n").toStdString();
    }
}

} // namespace
