#pragma once

#include "Classes/Core/Models/QVNBaseModel.h"
#include "Classes/Core/RealTime/QVNWebSocketData.h"

#include <QString>

#include <optional>

// One reply of the market-data gateway, over the WebSocket or its HTTP form.
class QVNWebSocketMessage : public QVNBaseModel {
public:
    QString Qid;                    // the request id, as text even when sent as a number
    std::optional<double> Err;      // non-zero: the gateway could not serve the request
    std::optional<double> Counter;  // the gateway's reply counter
    std::optional<QVNWebSocketData> Data; // none when the reply has no "Data"

    // The body, or an empty one when the reply has none: every array reads empty.
    [[nodiscard]] const QVNWebSocketData &data() const;

    static const fnd::FieldTable<QVNWebSocketMessage> &fields();
};
