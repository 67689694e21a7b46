#pragma once

#include "Classes/Alerts/MonitorPostRecord.h"
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextRange.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace alerts {


// A microblog post row: the medium's icon, the author, the time ("N小时前" today,
// "MM/dd" before), the text with the stock's highlight words in yellow, "来自：medium"
// and an arrow. Times are read and compared in Beijing time.
class MonitorMicroblogCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "dynamicMonitorWeiBoCell";
    // What the row adds to the measured text besides the scaled gap.
    static constexpr qreal kFixedHeight = 54 + 10;

    explicit MonitorMicroblogCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                    QWidget *parent = nullptr);

    void createSubviews() override;
    // Shows the post: the text plain white, or grey with the first occurrence of each
    // keyword in yellow when one occurs.
    void configureCell(const MonitorPostRecord &model, const QStringList &keywords);
    void setUnderLineViewHidden(bool hidden);

    // "dyn_tencent.png" for a medium naming "腾讯", else "dyn_sina.png" for "新浪", else
    // "dyn_default.png".
    [[nodiscard]] static QString iconNameOfMedia(const QString &mediaName);
    // Whole hours from the release to `now` and "小时前" when both fall on one Beijing
    // day, else the release's "MM/dd"; empty for an unreadable time.
    [[nodiscard]] static QString timeTextOf(const QString &releaseDate, const QDateTime &now);
    // The colouring of a summary: none when no word occurs (the text stays white);
    // else the whole text grey and the first occurrence of each found word yellow.
    [[nodiscard]] static std::optional<QList<ui::TextRange>> keywordRanges(const QString &summary,
                                                                           const QStringList &keywords);
    // The arrow shared by both post rows: right edge 20 in from the cell's, 5 wide,
    // centred vertically.
    [[nodiscard]] static QRectF arrowFrame(qreal cellWidth, qreal cellHeight);

    [[nodiscard]] ui::ImageView *iconImageView() const { return _iconImageView; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::Label *sourceLabel() const { return _sourceLabel; }
    [[nodiscard]] ui::ImageView *rightArrowImageView() const { return _rightArrowImageView; }
    [[nodiscard]] ui::View *underline() const { return _underline; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::ImageView> _iconImageView;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::ImageView> _rightArrowImageView;
    QPointer<ui::Label> _contentLabel;
    QPointer<ui::Label> _sourceLabel;
    QPointer<ui::View> _underline;
};

} // namespace alerts
