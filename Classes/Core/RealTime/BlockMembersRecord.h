#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QStringList>

// One element of "RepDataBlockObjOutput": the member codes of a block.
class QVNBlockComponentModel : public QVNBaseModel {
public:
    QStringList obj;

    static const fnd::FieldTable<QVNBlockComponentModel> &fields();
};
