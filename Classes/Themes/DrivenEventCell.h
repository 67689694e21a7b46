#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

namespace headlines { class HeadlineRecord; }

namespace ui {
class Label;
class View;
}

namespace themes {

// A driven event of the theme screen: its title (two lines at most), its day and its
// source, under a faint line.
class DrivenEventCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "drivenEventCell";

    explicit DrivenEventCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                QWidget *parent = nullptr);

    void configureCell(const QVariant &model) override;
    void configureCell(const headlines::HeadlineRecord &headline);

    // "yyyy-MM-dd" of a "publishedAt" stamp (UTC) as Beijing sees it; empty for a stamp
    // that does not parse.
    [[nodiscard]] static QString dayText(const QString &publishedAt);

    [[nodiscard]] ui::Label *title() const { return _title; }
    [[nodiscard]] ui::Label *time() const { return _time; }
    [[nodiscard]] ui::Label *source() const { return _source; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    ui::Label *_title = nullptr;
    ui::Label *_time = nullptr;
    ui::Label *_source = nullptr;
    ui::View *_underline = nullptr;
};

} // namespace themes
