#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace services {

// The share kit's sharing: fills the parameter dictionaries of its three content forms,
// shares to one platform directly or through the kit's edit-before-share screen, and
// reports the outcome to a state callback. Here nothing leaves the device: every share
// is recorded (platform, parameters, which way) and answered with the state that a test
// or the setting QUILLMERE_SHARE_STATE picks (1 success by default, 2 failure with an
// error, 3 cancelled). The answer comes on a later pass of the event loop, as it would
// when the user comes back from the other app.
class ShareKitShare {
public:
    enum State : int { StateBegin = 0, StateSuccess = 1, StateFail = 2, StateCancel = 3 };
    enum ContentType : int { ContentTypeAuto = 0, ContentTypeText = 1, ContentTypeImage = 2, ContentTypeWebPage = 3 };

    // Keys of a parameter dictionary.
    static constexpr char kTextKey[] = "text";
    static constexpr char kTitleKey[] = "title";
    static constexpr char kImagesKey[] = "images";
    static constexpr char kUrlKey[] = "url";
    static constexpr char kTypeKey[] = "type";
    static constexpr char kAttachmentsKey[] = "attachments";
    static constexpr char kRecipientsKey[] = "recipients";
    static constexpr char kLatitudeKey[] = "lat";
    static constexpr char kLongitudeKey[] = "long";
    static constexpr char kObjectIdKey[] = "object_id";

    // state, the error's description (failures only).
    using StateHandler = std::function<void(int state, const QString &error)>;

    struct Share {
        int platform = 0;
        QVariantMap parameters;
        bool throughEditor = false;
    };

    ShareKitShare() = delete;

    // The general form (text, images, link, title, content type).
    [[nodiscard]] static QVariantMap generalParameters(const QString &text, const QVariantList &images,
                                                       const QString &url, const QString &title, int type);
    // The SMS form.
    [[nodiscard]] static QVariantMap smsParameters(const QString &text, const QString &title,
                                                   const QVariantList &images, const QVariantList &attachments,
                                                   const QStringList &recipients, int type);
    // The Weibo form.
    [[nodiscard]] static QVariantMap weiboParameters(const QString &text, const QString &title, const QVariant &image,
                                                     const QString &url, double latitude, double longitude,
                                                     const QString &objectId, int type);

    static void share(int platform, const QVariantMap &parameters, StateHandler handler);
    static void showShareEditor(int platform, const QVariantMap &parameters, StateHandler handler);

    // Every share of this run, oldest first.
    [[nodiscard]] static QList<Share> shares();
    // The state the next shares report (and the error's description with 2).
    static void setAnswer(int state, const QString &error = QString());
    // Forgets the shares and goes back to the setting's answer (tests).
    static void reset();
};

} // namespace services
