#pragma once

#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QPointer>

namespace alerts {

// A threshold row of the alert settings: caption, a text field and its unit, on the
// dark settings rows.
class ThresholdInputCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("inputCell");

    explicit ThresholdInputCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // Takes a row dictionary: "name", "defaultValue", "unit".
    void configureCell(const QVariant &model) override;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::TextField *inputField() const { return _inputField; }
    [[nodiscard]] ui::Label *unitLabel() const { return _unitLabel; }
    // The field's text after each edit by the user.
    [[nodiscard]] reactive::Signal<QString> inputSignal() const { return _input.signal(); }

protected:
    void layoutSubviews() override;

private:
    void createSubviews() override;

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::TextField> _inputField;
    QPointer<ui::Label> _unitLabel;
    reactive::Subject<QString> _input;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace alerts
