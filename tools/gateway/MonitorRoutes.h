#pragma once

#include <QString>

#include <optional>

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

// What the page of a post shows ("/m/page?post=<id>", MakerRoutes.h): the title and the
// text of the post `postId` names, "<code>-<n>" for the news posts above (n from 1) and
// "<code>-<sourceType>-<i>" for those of AbnormalPosts.h (i from 0, the text its summary).
// Nothing for an id that names no post.
struct PostText {
    QString title;
    QString text;
};
[[nodiscard]] std::optional<PostText> postText(const Gateway &gateway, const QString &postId);

} // namespace monitor
} // namespace gateway
