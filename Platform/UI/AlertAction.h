#pragma once

#include <QString>

#include <functional>

namespace ui {

// One button of an alert or action sheet and what it does once the alert is gone.
class AlertAction {
public:
    enum class Style { Default, Cancel, Destructive };

    explicit AlertAction(QString title, Style style = Style::Default, std::function<void()> handler = {})
        : _title(std::move(title))
        , _style(style)
        , _handler(std::move(handler))
    {
    }

    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] Style style() const { return _style; }
    [[nodiscard]] const std::function<void()> &handler() const { return _handler; }

private:
    QString _title;
    Style _style;
    std::function<void()> _handler;
};

} // namespace ui
