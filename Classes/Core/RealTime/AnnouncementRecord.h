#pragma once

#include "Classes/Core/RealTime/StockDocumentFields.h"

namespace core::realtime {

// One announcement of a stock ("RepDataGongGaoXinXiOutput" -> Data); its context is the
// address of the document.
class AnnouncementRecord : public StockDocumentFields<AnnouncementRecord> {};

} // namespace core::realtime
