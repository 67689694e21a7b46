#pragma once

#include "Classes/Core/RealTime/QVNWebSocketMessage.h"
#include "Platform/Reactive/Signal.h"

#include <QString>

// The stock search's requests. Holds no state of its own.
class QVNPortifolioSearchViewModel {
public:
    // The market-data request id of the code lookup.
    static constexpr int kSearchQid = 5;

    QVNPortifolioSearchViewModel() = default;

    // Cancels the lookup in flight and looks `key` up as typed. The signal is the
    // client's shared lookup channel: it delivers every later lookup reply, whoever
    // asked, and never fails; nothing comes while the socket is not open.
    [[nodiscard]] rx::Signal<QVNWebSocketMessage> searchStockWithKey(const QString &key) const;
};
