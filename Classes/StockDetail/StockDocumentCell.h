#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

namespace core::realtime { class AnnouncementRecord; }
namespace core::realtime { class ResearchReportRecord; }

namespace ui {
class ImageView;
class Label;
class View;
}

namespace stockdetail {

// An announcement or research-report row of the stock screen: the title on at most
// two lines, the date ("yyyy-MM-dd") below it, the link text "查看全文" and the
// document icon on the right, a thin line along the bottom edge.
class StockDocumentCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "gongGaoYanBaoCell";
    // The row height the stock screen gives these rows.
    static constexpr qreal kRowHeight = 85;

    // Types of configureCell(model, type).
    static constexpr int kTypeAnnouncement = 0;
    static constexpr int kTypeReport = 1;

    explicit StockDocumentCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                       QWidget *parent = nullptr);

    void createSubviews() override;
    // Type 0 takes a AnnouncementRecord ("title", "date"); any other type a
    // ResearchReportRecord ("yanBaoBiaoTi", "baoGaoRiQi"). A model of the wrong kind
    // leaves the row as it was.
    void configureCell(const QVariant &model, int type);
    void configureCell(const core::realtime::AnnouncementRecord &model);
    void configureCell(const core::realtime::ResearchReportRecord &model);

    // "yyyyMMddHHmmss" -> "yyyy-MM-dd"; empty for any other text.
    [[nodiscard]] static QString dateText(const QString &date);

    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Label *linkLabel() const { return _linkLabel; }
    [[nodiscard]] ui::ImageView *iconView() const { return _iconView; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

protected:
    void layoutSubviews() override;

private:
    void fill(const QString &title, const QString &date);

    ui::Label *_titleLabel = nullptr;
    ui::Label *_timeLabel = nullptr;
    ui::Label *_linkLabel = nullptr;
    ui::ImageView *_iconView = nullptr;
    ui::View *_underLineView = nullptr;
};

} // namespace stockdetail
