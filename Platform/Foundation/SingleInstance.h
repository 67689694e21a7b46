#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QObject;

namespace foundation {

// One running copy of the app per home folder (QUILLMERE_HOME, or the platform's
// folders when it is unset): two copies would each rewrite the settings from
// their own memory and fight over the database.
//
// The first copy holds an advisory lock (flock) on a file in the settings folder
// and listens on a local socket named from that folder, open to its own user only.
// A later copy finds the lock taken, asks the first to come to the front, and must
// exit. The kernel drops the lock with the process that held it, so the file a copy
// that died leaves behind is simply locked again; nothing is written into it, and
// taking the lock costs no wait for the disk. Main thread only.
class SingleInstance {
public:
    // What a later copy sends; the holder answers nothing.
    static constexpr char kRaiseRequest[] = "raise\n";

    // `settingsFolder` is the home's settings folder (Config::settingsPath()).
    explicit SingleInstance(const QString &settingsFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this copy now holds the folder. False when another copy holds it;
    // that copy has then been asked to come to the front when it could be reached.
    // False also when the folder cannot be made or written in (a read-only or missing
    // home): then folderProblem() says why, and no other copy was asked anything.
    bool tryLock();
    // After a refused tryLock(): why the folder is unusable ("the folder /h/Settings
    // cannot be written in: Read-only file system"), or the empty text when the folder
    // is fine and another copy holds it.
    [[nodiscard]] QString folderProblem() const { return _folderProblem; }
    [[nodiscard]] bool isHolder() const { return _holder; }
    // After a refused tryLock(): whether the holder got the request.
    [[nodiscard]] bool raisedTheHolder() const { return _raisedHolder; }

    // Called on the holder, on the main thread, once per later copy's request.
    void setRaiseHandler(std::function<void()> handler);

    // The local socket name for a settings folder: the same for every copy.
    [[nodiscard]] static QString serverName(const QString &settingsFolder);

private:
    bool takeLock();
    void listen();
    bool askHolderToRaise() const;

    QString _settingsFolder;
    int _lockFd = -1;
    std::unique_ptr<QObject> _context;
    QLocalServer *_server = nullptr;  // child of _context
    std::function<void()> _raiseHandler;
    bool _holder = false;
    bool _raisedHolder = false;
    QString _folderProblem;
};

} // namespace foundation
