#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace ui {
class Button;
class Label;
class View;
}

namespace themes { // namespace ui

// One related theme of a headline: name, shown code, influence, live change and the
// follow button.
class RelatedThemeCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("themeCell");

    explicit RelatedThemeCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    // Name, shown code, the follow image of `hasAdd`; with a point, its influence.
    void configureCellWithTopicModel(const core::models::ThemeRecord &topic, const std::optional<core::models::InfluenceRecord> &power);
    // The change (percent) read in single precision: 0 or more "+%0.2f%%" red, else
    // "%0.2f%%" green; with a point, its influence.
    void setRealTimeChange(const QString &change, const std::optional<core::models::InfluenceRecord> &power);

    // Taps on the follow button; the list subscribes per row in the cell's reuseDisposables().
    [[nodiscard]] reactive::Signal<reactive::Unit> addSignal() const;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Label *influenceLabel() const { return _influenceLabel; }
    [[nodiscard]] ui::Label *priceRateLabel() const { return _priceRateLabel; }
    [[nodiscard]] ui::Button *addButton() const { return _addButton; }
    // The image the follow button shows: "search_del.png" or "search_add.png".
    [[nodiscard]] QString addImageName() const { return _addImageName; }

protected:
    void layoutSubviews() override;

private:
    void setInfluence(const std::optional<core::models::InfluenceRecord> &power);

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Label> _influenceLabel;
    QPointer<ui::Label> _priceRateLabel;
    QPointer<ui::Button> _addButton;
    QPointer<ui::View> _underLineView;
    QString _addImageName;
};

} // namespace themes
