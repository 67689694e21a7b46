#include "Resources/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBundledResources()
{
    Q_INIT_RESOURCE(qm_images);
    Q_INIT_RESOURCE(qm_scripts);
}

namespace qmres {

void init()
{
    initBundledResources();
}

} // namespace qmres
