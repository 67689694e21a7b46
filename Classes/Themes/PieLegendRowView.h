#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>

namespace ui {
class Label;
class View;
}

namespace themes { // namespace ui

// One legend row beside an influence pie: a colour square, the source type's name, its
// item count and its share.
class PieLegendRowView : public core::baseui::BaseView {
    Q_OBJECT
public:
    explicit PieLegendRowView(const QRectF &frame, QWidget *parent = nullptr);

    // name, count as sent, rate x 100 as "%0.2f%%".
    void setupViewWithModel(const core::models::InfluenceSourceCountRecord &model);
    // The values of "name", "count" and "rate" as they are.
    void setupViewWithData(const QVariantMap &data);
    void setIndicationColor(const QColor &color);

    [[nodiscard]] ui::View *colorIndicator() const { return _colorIndicator; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *numberLabel() const { return _numberLabel; }
    [[nodiscard]] ui::Label *percentLabel() const { return _percentLabel; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::View> _colorIndicator;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _numberLabel;
    QPointer<ui::Label> _percentLabel;
};

} // namespace themes
