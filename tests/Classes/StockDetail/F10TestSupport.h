#pragma once

#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/F10Tab.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <memory>

namespace f10_test {

constexpr int kWaitMs = 10000;
const QString kCode = QStringLiteral("SH600003");

// A screen whose table shows the F10 tab's two rows, as the stock screen hosts them:
// every table question goes to the tab, a pull-to-refresh asks the tab for its
// page again, and the tab's replies reload the table.
class F10Host : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit F10Host(const QString &code)
        : tab(new stockdetail::F10Tab(this))
    {
        tab->setSCode(code);
        tab->setReloadHandler([this] {
            ++reloads;
            if (table)
                table->reloadData();
        });
    }
    ~F10Host() override
    {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }

    int numberOfRowsInSection(ui::TableView *, int) override { return tab->numberOfRows(); }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override
    {
        return tab->cellForRow(*tableView, indexPath.row);
    }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath) override
    {
        return tab->heightForRow(indexPath.row);
    }

    stockdetail::F10Tab *tab;
    QPointer<ui::TableView> table;
    QPointer<ui::RefreshHeader> header;
    int reloads = 0;

protected:
    void loadView() override
    {
        table = new ui::TableView(ui::TableView::Style::Plain);
        table->setBackgroundColor(QColor(40, 40, 40));
        table->setDataSource(this);
        table->setDelegate(this);
        header = new ui::RefreshHeader(table);
        _disposables += header->refreshRequests().subscribe([this](const reactive::Unit &) {
            tab->getF10();
            header->endRefreshing();
        });
        setView(table);
    }

private:
    reactive::CompositeDisposable _disposables;  // keep last
};

// A window on show with an F10 host for kCode, its market-data token stored.
class F10Test : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        qmtest::AppTest::SetUp();
        qmres::init();
        core::storage::SettingsStore::setValue(gateway().issueAccessToken(), core::storage::SettingsStore::kGatewayAccessTokenKey);
        _window = std::make_unique<ui::Window>(ui::style::kDefaultScreenSize);
        _window->makeKeyAndVisible();
        show(kCode);
    }

    void TearDown() override
    {
        _window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qmtest::AppTest::TearDown();
    }

    void show(const QString &code)
    {
        host = new F10Host(code);
        _window->setRootViewController(host);
        QCoreApplication::processEvents();
        gateway().clearLog();
    }

    ui::Window &window() { return *_window; }

    // The F10 paths the gateway was asked for since the last clearLog(), in order.
    QStringList f10Paths()
    {
        QStringList paths;
        for (const gateway::LoggedRequest &request : gateway().requests()) {
            if (request.path.startsWith(QLatin1String("/f10/")))
                paths.append(request.path);
        }
        return paths;
    }

    // Waits until `count` F10 requests were answered and the table reloaded for each.
    [[nodiscard]] bool waitForReplies(int count)
    {
        const int start = host->reloads;
        return QTest::qWaitFor([&] { return host->reloads - start >= count; }, kWaitMs);
    }

    QPointer<F10Host> host;

private:
    std::unique_ptr<ui::Window> _window;
};

} // namespace f10_test
