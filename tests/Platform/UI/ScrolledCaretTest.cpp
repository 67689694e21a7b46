// A focused text field or text view inside a scroll view: whatever moves the scroll view's
// content (code, the wheel, a finger), the platform is told where the caret went, so the
// input method's candidate list follows it. Qt tells it only when the focused widget itself
// moves, not content around it.
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/InputMethods.h"
#include "tests/support/Taps.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

enum class CaretHolder { Field, View };

class ScrolledCaret : public ::testing::TestWithParam<CaretHolder> {
protected:
    void SetUp() override
    {
        _window.setRootViewController(new ui::ViewController());
        _scroll = new ui::ScrollView(_window.rootViewController()->view());
        _scroll->setFrame(0, 60, 375, 300);
        _scroll->setContentSize(QSizeF(375, 1200));
        if (GetParam() == CaretHolder::Field) {
            _field = new ui::TextField(_scroll);
            _field->setFrame(10, 150, 200, 30);
            _field->setText(QStringLiteral("600519"));
        } else {
            _view = new ui::TextView(_scroll);
            _view->setFrame(10, 150, 300, 80);
            _view->setText(QStringLiteral("第一行\n第二行"));
        }
        _window.makeKeyAndVisible();
        _window.activateWindow(); // no window manager does it under Xvfb
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
        ASSERT_TRUE(_field ? _field->becomeFirstResponder() : _view->becomeFirstResponder());
    }

    // The caret as drawn, in the window.
    [[nodiscard]] QRectF drawnCaret() const
    {
        if (_view)
            return qmtest::rectInWindow(_view, _view->caretRect());
        QLineEdit *edit = _field->lineEdit();
        return qmtest::rectInWindow(edit, edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF());
    }

    void waitForRest()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !_scroll->isDragging() && !_scroll->isDecelerating(); }, 5000));
    }

    ui::Window _window;
    ui::ScrollView *_scroll = nullptr;
    ui::TextField *_field = nullptr;
    ui::TextView *_view = nullptr;
};

bool caretsMatch(const QRectF &read, const QRectF &drawn)
{
    return read.isValid() && std::abs(read.left() - drawn.left()) <= 1 && std::abs(read.top() - drawn.top()) <= 1
        && std::abs(read.width() - drawn.width()) <= 1 && std::abs(read.height() - drawn.height()) <= 1;
}

TEST_P(ScrolledCaret, ThePlatformReadsTheCaretWhereItIsDrawnAfterTheContentMoves)
{
    qmtest::InputMethodCaret platform;
    ASSERT_TRUE(caretsMatch(qmtest::InputMethodCaret::read(), drawnCaret()))
        << "read " << qmtest::describe(qmtest::InputMethodCaret::read()) << ", drawn " << qmtest::describe(drawnCaret());
    // Beside the field or view, over the scroll view's own content.
    const QPointF beside(360, 150);
    const struct {
        const char *name;
        std::function<void()> move;
    } kMoves[] = {
        {"by code", [&] { _scroll->setContentOffset(QPointF(0, 60)); }},
        {"by the wheel through the window",
         [&] {
             qmtest::wheelAt(_scroll, beside, -1);
             waitForRest();
         }},
        {"by a finger through the window",
         [&] {
             qmtest::Finger(_scroll).drag(QPointF(360, 250), QPointF(360, 210));
             waitForRest();
         }},
        {"back by code, animated",
         [&] {
             _scroll->setContentOffset(QPointF(0, 10), true);
             ASSERT_TRUE(QTest::qWaitFor([&] { return _scroll->presentationContentOffset() == QPointF(0, 10); }, 5000));
         }},
    };
    for (const auto &m : kMoves) {
        SCOPED_TRACE(m.name);
        const QRectF before = drawnCaret();
        m.move();
        const QRectF drawn = drawnCaret();
        ASSERT_NE(drawn.top(), before.top()) << "the content moved the caret";
        EXPECT_TRUE(caretsMatch(platform.lastTold(), drawn))
            << "told " << qmtest::describe(platform.lastTold()) << ", drawn " << qmtest::describe(drawn);
        EXPECT_TRUE(caretsMatch(qmtest::InputMethodCaret::read(), drawn))
            << "read " << qmtest::describe(qmtest::InputMethodCaret::read()) << ", drawn " << qmtest::describe(drawn);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ScrolledCaret, ::testing::Values(CaretHolder::Field, CaretHolder::View),
                         [](const ::testing::TestParamInfo<CaretHolder> &info) {
                             return info.param == CaretHolder::Field ? "TextField" : "TextView";
                         });

} // namespace
