#pragma once

#include <QString>

namespace gateway {

class Gateway;

// The maker's abnormal-move posts: GET "/main/stocks/<code>/abnormal?sourceType=N".
// Source type 0 (news articles) of a known stock answers {"message": "ok",
// "payload": [posts]}, each post with "title", "date" ("yyyyMMddHHmmss"),
// "source" and "context" (an address); types 4, 11, 3, 1 and 2 answer the posts of
// AbnormalPosts.h; any other type, an unknown code, or the stock below answers
// {"message": "ok"} without "payload".
void installMonitorRoutes(Gateway &gateway);

namespace monitor {

// A known stock whose replies never carry "payload".
const QString &noPayloadCode();

} // namespace monitor
} // namespace gateway
