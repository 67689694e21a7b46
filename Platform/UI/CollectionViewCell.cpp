#include "Platform/UI/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : View(parent)
    , _reuseIdentifier(reuseIdentifier)
    , _contentView(new View(this))
{
}

void CollectionViewCell::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    _contentView->setFrame(bounds());
}

} // namespace ui
