#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

#include <QPointer>

namespace core::baseui {

// A placeholder row: a centred text ("数据载入中..." until set) 30 points below the top.
// The text is white on a white cell; its user colours the row as it appears.
class LoadingCell : public BaseListCell {
    Q_OBJECT
public:
    static constexpr char kDefaultText[] = "数据载入中...";

    explicit LoadingCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void createSubviews() override;
    void setCellText(const QString &text);
    [[nodiscard]] ui::Label *loadingLabel() const { return _loadingLabel; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _loadingLabel;
};

} // namespace core::baseui
