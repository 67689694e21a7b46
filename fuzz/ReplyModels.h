#pragma once

#include <QJsonObject>

namespace qmfuzz {

// Maps `reply`, each object below it (a few levels down) and each element of its
// arrays to every reply model of the app, as the features' readers do with the
// replies they asked for, and (with `archive`) runs an archived GET's disk copy
// (property-list encoding and decoding) over it. A fault shows as a crash or a
// sanitizer report.
void mapThroughEveryModel(const QJsonObject &reply, bool archive = true);

} // namespace qmfuzz
