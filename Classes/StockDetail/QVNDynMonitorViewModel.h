#pragma once

#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

// The requests of the abnormal-move monitor. It lives with the stock screen, which
// embeds the monitor; the alerts subsystem completes it here. Holds no state.
class QVNDynMonitorViewModel : public QObject {
    Q_OBJECT
public:
    // Source types of the posts.
    static constexpr int kSourceNews = 0;  // 资讯

    explicit QVNDynMonitorViewModel(QObject *parent = nullptr);

    // GET "stocks/<code>/abnormal" on the maker's main API with "sourceType" as
    // decimal text. One value, the reply object, whose "payload" (when present) is
    // the list of posts ("title", "date", "source", "context"), or one error.
    [[nodiscard]] rx::Signal<QJsonObject> getAbnormalDptWithEcode(const QString &eCode, int sourceType) const;
};
