// Any bytes as the reply of WeChat's token fetch: what the login path reads of it.
#include "fuzz/FuzzSupport.h"

#include "Classes/Account/WeChatTokenReply.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = qmfuzz::bytes(data, size);
    const std::optional<account::WeChatTokenReply> token = account::WeChatTokenReply::read(content);
    if (token && (content.isEmpty() || content.size() > account::WeChatTokenReply::kMaxBytes))
        std::abort();
    return 0;
}
