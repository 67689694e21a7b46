#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonObject>
#include <QString>

namespace headlines {

// A headline reply's envelope with the day it was made. Nothing in the app builds one;
// setting its model from a dictionary does nothing.
class HeadlineReplyRecord : public core::models::BaseRecord {
public:
    QString today;
    QJsonObject model;

    void setModelWithNSDictionary(const QJsonObject &dictionary) { Q_UNUSED(dictionary); }
};

} // namespace headlines
