#pragma once

namespace gateway {

class Gateway;

// The account's own corner of the maker's API:
//   POST /main/feedbacks                   "mobile", "name", "content" in the form (kept in the
//                                          request log); {"message":"ok"}
//   GET  /main/api/users/getUserNewsInfo   the saved headlines as a bare JSON list: the ones
//                                          added with "api/users/news/add" and not deleted, the
//                                          latest first, else the feed's first three; 401
//                                          without a login token
// A failing feedback is one setNextReply("/main/feedbacks", 500, ...).
void installMineRoutes(Gateway &gateway);

} // namespace gateway
