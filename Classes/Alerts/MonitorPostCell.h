#pragma once

#include "Classes/Alerts/MonitorPostRecord.h"
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QPointer>

namespace alerts {


// A post row of 微信, 博客, BBS and 股吧: the title, the text, "time 来自：medium" and an
// arrow.
class MonitorPostCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "dynamicMonitorBoKeCell";
    // What the row adds to the measured text: the title line, the gaps and the time line.
    static constexpr qreal kFixedHeight = 82;

    explicit MonitorPostCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                   QWidget *parent = nullptr);

    void createSubviews() override;
    void configureCell(const MonitorPostRecord &model);
    void setUnderLineViewHidden(bool hidden);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::ImageView *rightArrowImageView() const { return _rightArrowImageView; }
    [[nodiscard]] ui::View *underline() const { return _underline; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::ImageView> _rightArrowImageView;
    QPointer<ui::Label> _contentLabel;
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::View> _underline;
};

} // namespace alerts
