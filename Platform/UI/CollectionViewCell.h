#pragma once

#include "Platform/UI/View.h"

#include <QString>

namespace ui {

// One item of a collection view. Put the item's views in contentView() (or in the cell
// itself). Cells with a reuse identifier are kept by the collection view when they
// scroll out and handed back by CollectionView::dequeueReusableCell(); prepareForReuse()
// runs before that.
class CollectionViewCell : public View {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    [[nodiscard]] QString reuseIdentifier() const { return _reuseIdentifier; }
    [[nodiscard]] View *contentView() const { return _contentView; }

    [[nodiscard]] bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }

    virtual void prepareForReuse() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _reuseIdentifier;
    View *_contentView = nullptr;
    bool _selected = false;
};

} // namespace ui
