#pragma once

#include "Platform/UI/ViewController.h"

#include <QStringList>

// A screen that writes each life-cycle call it gets into a shared log as "name:call".
class RecordingController : public ui::ViewController {
public:
    RecordingController(QString name, QStringList *log)
        : _name(std::move(name))
        , _log(log)
    {
    }

    int loads = 0;
    int memoryWarnings = 0;

    void didReceiveMemoryWarning() override { ++memoryWarnings; }

protected:
    void viewDidLoad() override
    {
        ++loads;
        record("load");
    }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }

private:
    void record(const char *call) { _log->append(_name + u':' + QLatin1String(call)); }

    QString _name;
    QStringList *_log;
};
