#pragma once

#include "Classes/Core/RealTime/StockDocumentFields.h"

namespace core::realtime {

// One news item of a stock ("RepDataXinWenXinXiOutput" -> Data); its context is the
// address of the full text.
class StockNewsRecord : public StockDocumentFields<StockNewsRecord> {};

} // namespace core::realtime
