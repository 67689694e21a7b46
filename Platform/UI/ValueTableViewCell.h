#pragma once

#include "Platform/UI/TableViewCell.h"

namespace ui {

class Label;

// The platform's title-left, detail-right row with a disclosure arrow at the right.
class ValueTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit ValueTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    [[nodiscard]] Label *textLabel() const { return _textLabel; }
    [[nodiscard]] Label *detailTextLabel() const { return _detailTextLabel; }

protected:
    void layoutSubviews() override;

private:
    Label *_textLabel = nullptr;
    Label *_detailTextLabel = nullptr;
    View *_arrow = nullptr;
};

} // namespace ui
