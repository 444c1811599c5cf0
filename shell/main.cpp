// The terminal's entry point: the application object, the main frame and the first page frame,
// and the start-up wiring of the upper layers into the hooks that the lower layers declare.

#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/LocalStoreBinding.h"
#include "childframe/MemBlock.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "controls/ControlServices.h"
#include "formula/compiler/CZQDataSource.h"
#include "foundation/CommManager.h"
#include "foundation/HostAllocator.h"
#include "foundation/ProcessTools.h"
#include "foundation/WindowRecords.h"
#include "marketdata/CDataInitThread.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/MarketRequest.h"
#include "settings/SectorCodes.h"
#include "shell/AppProfile.h"
#include "shell/CMainFrame.h"
#include "views/CZQBaseView.h"
#include "views/FrameCodeList.h"

namespace {

QString IndicatorText(double value) {
  if (value < 0.0) return QStringLiteral("连接失败");
  if (value == 0.0) return QStringLiteral("正在发送请求...");
  if (value >= 1.0) return QStringLiteral("就绪");
  return QStringLiteral("正在接收数据 %1%").arg(static_cast<int>(value * 100.0));
}

void InstallRequestRoad() {
  settings::MarketRequestSender sender;
  sender.advanceTag = [] { return static_cast<std::uint8_t>(childframe::AdvanceRequestTag(1)); };
  sender.send = [](std::uint8_t tag, std::span<const std::byte> packet) {
    static const int owner = 0;
    childframe::RequestList requests;
    requests.emplace_back(packet.begin(), packet.end());
    childframe::SendRequestBatch(static_cast<std::int8_t>(tag), requests, {},
                                 childframe::send_flag::kAlsoLocal, &owner);
  };
  settings::InstallMarketRequestSender(std::move(sender));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("FennoStar"));
  shell::InitApplicationProfile();
  settings::SetProfileFilePath(shell::AppProfilePath());
  foundation::InstallProcessServices();
  controls::InstallControlServices();

  CMainFrame frame;
  childframe::InstallMemBlockHooks(foundation::HostAllocate, foundation::HostFree);
  settings::SetMainWindowHandle(frame.MessageHandle());
  foundation::CWindowRecordPublisher publisher(frame.MessageWindow(), "CMainFrame");
  childframe::SetConnectionIndicatorSink(
      [&frame](double value) { frame.SetStatusText(IndicatorText(value)); });
  InstallRequestRoad();
  // The formula functions over sectors read the members from the sector files.
  formula::InstallSectorCodeReader(&settings::ReadSectorMemberCodes);

  auto* page = new childframe::CZQChildFrame;
  auto* view = new views::CZQBaseView(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  page->AddView(view);
  page->SetActiveView(view);
  // The view steps through the instrument lists of its page frame and edits while it is active.
  const auto codeList = std::make_unique<views::CFrameCodeList>(*page);
  view->SetCodeListProvider(codeList.get());
  view->OnActivateView(true);
  frame.AddPageFrame(page);
  frame.show();
  page->StartUp();

  const int status = app.exec();
  childframe::DiscardPendingBatches();
  marketdata::CDataInitThread::Stop();
  foundation::GetCommManager().CloseAll();
  childframe::GetLocalStoreBinding().Close();
  childframe::SetConnectionIndicatorSink({});
  formula::InstallSectorCodeReader({});
  controls::ShutDownControlServices();
  return status;
}
