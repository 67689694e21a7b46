#pragma once

#include "Platform/UI/Label.h"
#include "Platform/UI/Switch.h"
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/Reactive/Signal.h"

#include <QPointer>

namespace alerts {

// A switch row of the alert settings: grey caption, a switch (off at first) and a
// hairline.
class AlertSwitchCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("switchCell");

    explicit AlertSwitchCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // Takes a row dictionary: "name" and "on" (0 or 1).
    void configureCell(const QVariant &model) override;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Switch *switchButton() const { return _switchButton; }
    [[nodiscard]] ui::View *underline() const { return _underline; }
    // The switch's changes by the user. A data source subscribes into reuseDisposables(),
    // so a row's listener ends when the cell shows another row.
    [[nodiscard]] reactive::Signal<bool> switchSignal() const;

protected:
    void layoutSubviews() override;

private:
    void createSubviews() override;

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Switch> _switchButton;
    QPointer<ui::View> _underline;
};

} // namespace alerts
