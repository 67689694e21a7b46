#pragma once

#include "Platform/UI/View.h"

#include <QString>

namespace ui {

// One row of a table. Put the row's views in contentView() (or in the cell itself).
// Cells with a reuse identifier are kept by the table when they scroll out and handed
// back by TableView::dequeueReusableCell(); prepareForReuse() runs before that.
class TableViewCell : public View {
    Q_OBJECT
public:
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    [[nodiscard]] QString reuseIdentifier() const { return _reuseIdentifier; }
    [[nodiscard]] View *contentView() const { return _contentView; }

    [[nodiscard]] bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected, bool animated = false);
    [[nodiscard]] SelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(SelectionStyle style);

    virtual void prepareForReuse() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableView;
    void setSeparator(bool visible, const QColor &color);
    void placeChrome();

    QString _reuseIdentifier;
    View *_contentView = nullptr;
    View *_selectedBackground = nullptr;
    View *_separator = nullptr;
    bool _selected = false;
    SelectionStyle _selectionStyle = SelectionStyle::Default;
};

} // namespace ui
