#pragma once

#include "Classes/Research/AnalystFields.h"

namespace research {

// One analyst of the first-version ranking: the fields both rankings share, no more.
class LegacyAnalystRecord : public AnalystFields {
public:
    static const foundation::FieldTable<LegacyAnalystRecord> &fields();
};

} // namespace research
