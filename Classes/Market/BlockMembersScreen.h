#pragma once

#include "Classes/Market/BlockMembersRequests.h"
#include "Classes/Market/SortedListScreen.h"

#include <memory>

namespace market {

// The member stocks of one named block with live quotes: the members by name (id 21),
// then their quotes in the header's order (id 22, pushed).
class BlockMembersScreen : public SortedListScreen {
    Q_OBJECT
public:
    explicit BlockMembersScreen(QObject *parent = nullptr);
    ~BlockMembersScreen() override;

    [[nodiscard]] QString blockName() const { return _blockName; }
    void setBlockName(const QString &blockName) { _blockName = blockName; }

    void loadDataSource() override;
    void didReceiveMemoryWarning() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void bindSubscribers();
    void dispose();

    QString _blockName;
    std::unique_ptr<BlockMembersRequests> _viewModel;
    reactive::SerialDisposable _blockComponentDisposable;
    reactive::SerialDisposable _detailInfoDisposable; // keep last
};

} // namespace market
