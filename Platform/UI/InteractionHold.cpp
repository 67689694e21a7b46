/*
 * Keeps one program-wide count of live holds: construction adds one, and the first of end(),
 * destruction or the owner's destruction takes it back.
 */
#include "Platform/UI/InteractionHold.h"

#include <QObject>

namespace ui {

namespace {

int &holds()
{
    static int count = 0;
    return count;
}

} // namespace

InteractionHold::InteractionHold(QObject *owner)
{
    ++holds();
    if (owner)
        _ownerGone = QObject::connect(owner, &QObject::destroyed, [this] { end(); });
}

InteractionHold::~InteractionHold()
{
    end();
}

void InteractionHold::end()
{
    // Later calls do nothing, so the count drops once per hold.
    if (!_held)
        return;
    _held = false;
    --holds();
    QObject::disconnect(_ownerGone);
}

bool InteractionHold::isHeld()
{
    return holds() > 0;
}

} // namespace ui
