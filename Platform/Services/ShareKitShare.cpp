/*
 * Records each share and answers it later with a state that a test or an environment setting
 * chooses. The three parameter builders only fill key-value maps. share() and showShareEditor()
 * both go through answerLater() and differ only in the throughEditor flag. A file-local Record
 * holds the shares and an optional answer from setAnswer(). When no answer is set, each share
 * reads the setting again. reset() empties both.
 */
#include "Platform/Services/ShareKitShare.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <optional>

namespace services {
namespace {

constexpr char kStateSetting[] = "QUILLMERE_SHARE_STATE";
// Only failures carry this description; success and cancel report an empty error.
constexpr char kDefaultError[] = "分享被拒绝";

struct Answer {
    int state = ShareKitShare::StateSuccess;
    QString error;
};

// Reads the environment on every call, and any value that is not an integer from 1 to 3 leaves
// success. For example, a setting of 2 gives StateFail with the default error, while 0
// (StateBegin) or 7 falls back to 1.
Answer settingAnswer()
{
    Answer answer;
    bool ok = false;
    const int state = qEnvironmentVariableIntValue(kStateSetting, &ok);
    if (ok && state >= ShareKitShare::StateSuccess && state <= ShareKitShare::StateCancel)
        answer.state = state;
    if (answer.state == ShareKitShare::StateFail)
        answer.error = QString::fromUtf8(kDefaultError);
    return answer;
}

struct Record {
    QList<ShareKitShare::Share> shares;
    std::optional<Answer> answer;
};

// Shared by all the static methods for the whole run and created on first use.
Record &record()
{
    static Record instance;
    return instance;
}

void answerLater(const ShareKitShare::Share &share, ShareKitShare::StateHandler handler)
{
    record().shares.append(share);
    // An answer from setAnswer() wins. value_or still evaluates settingAnswer() each time, because
    // its argument is built before the call.
    const Answer answer = record().answer.value_or(settingAnswer());
    // The share is recorded even when no handler is given.
    if (!handler)
        return;
    // A zero-length timer runs the handler on a later pass of the event loop, never inside
    // share(). The answer is captured by value, so a later setAnswer() does not change it.
    QTimer::singleShot(0, QCoreApplication::instance(), [handler = std::move(handler), answer] {
        handler(answer.state, answer.error);
    });
}

} // namespace

QVariantMap ShareKitShare::generalParameters(const QString &text, const QVariantList &images, const QString &url,
                                             const QString &title, int type)
{
    return {{kTextKey, text}, {kImagesKey, images}, {kUrlKey, url}, {kTitleKey, title}, {kTypeKey, type}};
}

QVariantMap ShareKitShare::smsParameters(const QString &text, const QString &title, const QVariantList &images,
                                         const QVariantList &attachments, const QStringList &recipients, int type)
{
    return {{kTextKey, text},           {kTitleKey, title},
            {kImagesKey, images},       {kAttachmentsKey, attachments},
            {kRecipientsKey, recipients}, {kTypeKey, type}};
}

QVariantMap ShareKitShare::weiboParameters(const QString &text, const QString &title, const QVariant &image,
                                           const QString &url, double latitude, double longitude,
                                           const QString &objectId, int type)
{
    return {{kTextKey, text},         {kTitleKey, title},         {kImagesKey, image},
            {kUrlKey, url},           {kLatitudeKey, latitude},   {kLongitudeKey, longitude},
            {kObjectIdKey, objectId}, {kTypeKey, type}};
}

void ShareKitShare::share(int platform, const QVariantMap &parameters, StateHandler handler)
{
    answerLater(Share{platform, parameters, false}, std::move(handler));
}

void ShareKitShare::showShareEditor(int platform, const QVariantMap &parameters, StateHandler handler)
{
    answerLater(Share{platform, parameters, true}, std::move(handler));
}

QList<ShareKitShare::Share> ShareKitShare::shares()
{
    return record().shares;
}

void ShareKitShare::setAnswer(int state, const QString &error)
{
    // Used by every later share until reset(). Unlike the setting, the state is not limited to
    // 1..3 here.
    record().answer = Answer{state, error};
}

void ShareKitShare::reset()
{
    record() = Record();
}

} // namespace services
