// Any bytes as a file the app reads back from disk: the settings file (read through
// every numbered setting), and a keyed archive (the disk copy of an archived GET:
// the headline and list caches shown at start-up before the network answers),
// mapped through every reply model.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ReplyModels.h"

#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdlib>

namespace {

volatile qsizetype gSink = 0;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// Every numbered setting, read the way the app reads it at start-up.
void readEverySetting()
{
    gSink = gSink + core::storage::SettingsStore::getLoginToken().size() + core::storage::SettingsStore::getGatewayAccessToken().size();
    gSink = gSink + core::storage::SettingsStore::isFirstLaunch() + core::storage::SettingsStore::shouldRefreshHeadline();
    gSink = gSink + core::storage::SettingsStore::getOldDBVersion() + core::storage::SettingsStore::getGlobalMarketVersion();
    gSink = gSink + core::storage::SettingsStore::getHeadlineDragCount();
    for (int key = core::storage::SettingsStore::kGlobalMarketOtherKey; key <= core::storage::SettingsStore::kGlobalMarketHQKey; ++key)
        gSink = gSink + core::storage::SettingsStore::getGlobalMarketInfoByMarket(key).size();
    if (const auto user = core::storage::SettingsStore::getUserInfoModel())
        gSink = gSink + 1;
    for (int key = 0; key <= core::storage::SettingsStore::kGlobalMarketVersionKey; ++key) {
        gSink = gSink + core::storage::SettingsStore::boolForKey(key) + core::storage::SettingsStore::integerForKey(key);
        gSink = gSink + core::storage::SettingsStore::valueForKey(key).toString().size();
    }
}

void settingsFile(const QByteArray &bytes)
{
    foundation::UserDefaults &store = foundation::UserDefaults::standard();
    const QString path = store.filePath();
    writeFile(path, bytes);
    foundation::UserDefaults::resetStandard();
    readEverySetting();

    // A file that decodes is kept whole: a change of one setting writes every other
    // value back as it was read.
    const std::optional<QVariant> decoded = foundation::PropertyList::decode(bytes);
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap values = decoded->toMap();
    core::storage::SettingsStore::setInteger(7, core::storage::SettingsStore::kDBVersionKey);
    if (!store.synchronize())
        std::abort();
    foundation::UserDefaults::resetStandard();
    const QString changedKey = core::storage::SettingsStore::getRealKeyForKey(core::storage::SettingsStore::kDBVersionKey);
    // Compared as written, so that a stored NaN (never equal to itself) counts as kept.
    const auto written = [](const QVariant &value) { return foundation::PropertyList::encode(value); };
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() != changedKey && written(store.value(it.key())) != written(it.value()))
            std::abort();
    }
}

void archiveFile(const QByteArray &bytes)
{
    const QString path = QDir(foundation::Config::cachesPath()).filePath(QStringLiteral("archiveFile_1"));
    writeFile(path, bytes);
    const QVariant stored = foundation::KeyedArchive::unarchiveObjectWithFile(path);
    // What the request client does with a stored copy before its subscribers see it.
    if (stored.typeId() == QMetaType::QVariantMap)
        qmfuzz::mapThroughEveryModel(QJsonObject::fromVariantMap(stored.toMap()));
}

// Seeds for scripts/fuzz-seeds, written by the app's own writers: a settings file
// with every kind of stored value, and the archive of each recorded reply.
void makeSeeds(const QString &folder, const QString &replies)
{
    QDir().mkpath(folder);
    {
        foundation::UserDefaults store(QDir(folder).filePath(QStringLiteral("settings.cbor")));
        const auto key = [](int number) { return core::storage::SettingsStore::getRealKeyForKey(number); };
        store.setValue(key(core::storage::SettingsStore::kLoginTokenKey), QStringLiteral("login-token"));
        store.setValue(key(core::storage::SettingsStore::kGatewayAccessTokenKey), QStringLiteral("gateway-token"));
        store.setValue(key(core::storage::SettingsStore::kDeviceTokenKey), QByteArray::fromHex("00ff10ab"));
        store.setValue(key(core::storage::SettingsStore::kHasLaunchKey), true);
        store.setValue(key(core::storage::SettingsStore::kDBVersionKey), qint64(3));
        store.setValue(key(core::storage::SettingsStore::kUserInfoKey),
                       QVariantMap{{QStringLiteral("nickName"), QStringLiteral("用户")},
                                   {QStringLiteral("mobile"), QStringLiteral("13800000000")},
                                   {QStringLiteral("score"), 1.5}});
        store.setValue(key(core::storage::SettingsStore::kHeadlineDragCountKey), qint64(2));
        store.setValue(key(core::storage::SettingsStore::kGlobalMarketUSKey),
                       QVariantMap{{QStringLiteral("DJ"),
                                    QVariantList{QVariantMap{{QStringLiteral("obj"), QStringLiteral("DJI")},
                                                             {QStringLiteral("name"), QStringLiteral("道琼斯")}}}}});
        store.setValue(key(core::storage::SettingsStore::kGlobalMarketVersionKey), qint64(7));
        store.setValue(QStringLiteral("history"), QStringList{QStringLiteral("银行"), QStringLiteral("600000")});
        if (!store.synchronize())
            std::abort();
    }
    const auto files = QDir(replies).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        QFile reply(file.filePath());
        if (!reply.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(reply.readAll());
        if (!document.isObject())
            continue;
        foundation::KeyedArchive::archiveRootObject(document.object().toVariantMap(),
                                             QDir(folder).filePath(QStringLiteral("archive-") + file.baseName()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    if (const QString folder = qEnvironmentVariable("QM_FUZZ_MAKE_SEEDS"); !folder.isEmpty()) {
        makeSeeds(folder, qEnvironmentVariable("QM_FUZZ_REPLY_SEEDS"));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qmfuzz::bytes(data, size);
    settingsFile(bytes);
    archiveFile(bytes);
    // Nothing of one input is left for the next: no pending write, no moved-aside
    // copies, no caches.
    foundation::UserDefaults::standard().synchronize();
    qmfuzz::clearHome();
    foundation::UserDefaults::resetStandard();
    return 0;
}
