// The administration windows with the switch off: "用户指标分配(仅当日有效)" (command 27195) shows
// empty controls and every way out ends it without effect; the launch pad's buttons do nothing and
// its sending window is one; the frame's routines answer as the switch demands.

#include <gtest/gtest.h>

#include <algorithm>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "childframe/CommDataWindows.h"
#include "commands/CommandTargets.h"
#include "datamaint/DataDownloadDialog.h"
#include "datamaint/DataDownloadThread.h"
#include "datamaint/ServerAdminDialogs.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ServerAdmin.h"
#include "platform/Profile.h"
#include "platform/MessageBox.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/platform/EventPump.h"

namespace datamaint {
namespace {

using settingstest::WhenWindowShows;
namespace ut = user_tech_ids;

TEST(UserTechDistribute, ShowsEmptyControlsAndEveryWayOutEndsItWithoutEffect) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  enum class Way { kAssign, kCancel, kCloseBox };
  for (const Way way : {Way::kAssign, Way::kCancel, Way::kCloseBox}) {
    bool checked = false;
    WhenWindowShows<CUserTechDistribute>([&](CUserTechDistribute& dialog) {
      EXPECT_EQ(dialog.windowTitle().toStdString(), kUserTechDistributeCaption);
      auto* account = qobject_cast<QLineEdit*>(dialog.GetDlgItem(ut::kAccount));
      auto* group = qobject_cast<QComboBox*>(dialog.GetDlgItem(ut::kGroup));
      auto* note = qobject_cast<QLineEdit*>(dialog.GetDlgItem(ut::kNote));
      ASSERT_NE(account, nullptr);
      ASSERT_NE(group, nullptr);
      ASSERT_NE(note, nullptr);
      EXPECT_TRUE(account->text().isEmpty());
      EXPECT_EQ(group->count(), 0);
      EXPECT_TRUE(note->text().isEmpty());
      EXPECT_TRUE(note->isReadOnly());
      EXPECT_EQ(dialog.GetDlgItemText(controls::kIdOk), "分配");
      EXPECT_EQ(dialog.GetDlgItemText(controls::kIdCancel), "取消");
      checked = true;
      switch (way) {
        case Way::kAssign: settingstest::Click(dialog, controls::kIdOk); break;
        case Way::kCancel: settingstest::Click(dialog, controls::kIdCancel); break;
        case Way::kCloseBox: dialog.close(); break;
      }
    });
    EXPECT_EQ(RunUserTechDistribute(nullptr), controls::kIdCancel);
    EXPECT_TRUE(checked);
  }
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST(UserTechDistribute, IsTheWorkOfCommand27195OnceInstalled) {
  EXPECT_FALSE(commands::HasCommandTarget(kCommandUserTechDistribute));
  InstallServerAdminCommands();
  EXPECT_TRUE(commands::HasCommandTarget(kCommandUserTechDistribute));
  RemoveServerAdminCommands();
  EXPECT_FALSE(commands::HasCommandTarget(kCommandUserTechDistribute));
}

TEST(SrvManager, ItsButtonsDoNothingAndItKeepsOneSendingWindow) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  auto* manager = new CSrvManager(nullptr);
  ASSERT_TRUE(manager->Create(kSrvManagerTemplate, nullptr));
  manager->ShowDialog(controls::sw::kShow);
  EXPECT_EQ(manager->windowTitle().toStdString(), "后台系统管理/操作");
  const std::size_t before = childframe::CommDataWindowCount();
  childframe::AddCommDataWindow(manager);
  for (const int id : {10070, 10065, 10066, 10067, 10068, 10069, 10352, 10064, 28693, 28694, 10071, 10072, 28860, 10074,
                       10073, 10075, 10076, controls::kIdOk, controls::kIdCancel}) {
    ASSERT_NE(manager->GetDlgItem(id), nullptr) << id;
    settingstest::Click(*manager, id);
  }
  EXPECT_TRUE(manager->isVisible());
  EXPECT_TRUE(boxes.Texts().empty());
  manager->OnLoginRefresh();

  CDlgSendNotice* notice = manager->OpenSendNoticeWindow();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(manager->OpenSendNoticeWindow(), notice);
  EXPECT_EQ(CSrvManager::SendNoticeWindow(), notice);
  notice->DestroyWindow();
  EXPECT_EQ(CSrvManager::SendNoticeWindow(), nullptr);

  manager->DestroyWindow();
  delete manager;
  EXPECT_EQ(childframe::CommDataWindowCount(), before);
  testpump::PumpFor(20);
}

TEST(ServerAdmin, TheSwitchIsOffAndTheFramesRoutinesChangeNothing) {
  EXPECT_FALSE(foundation::IsServerAdminMode());
  EXPECT_EQ(ListedOperationCodes(), (std::vector<int>{102, 103, 110}));
  // The operator's settings switch it on: every operation, the groups parted by separators.
  const std::string profile = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FennoStar.ini";
  for (const auto& [value, on] : {std::pair{"1", true}, std::pair{"2", false}, std::pair{"0", false}}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(platform::WriteProfileString(profile, foundation::kServerAdminSection, foundation::kServerAdminKey, value));
    EXPECT_EQ(foundation::IsServerAdminMode(), on);
  }
  ASSERT_TRUE(platform::WriteProfileString(profile, foundation::kServerAdminSection, foundation::kServerAdminKey, "1"));
  const std::vector<int> all = ListedOperationCodes();
  ASSERT_EQ(all.size(), 36u);
  EXPECT_EQ(all.front(), 100);
  EXPECT_EQ(all[1], 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), 0), 10);
  EXPECT_EQ(all.back(), 128);
  ASSERT_TRUE(platform::WriteProfileString(profile, foundation::kServerAdminSection, foundation::kServerAdminKey, "0"));
  EXPECT_FALSE(foundation::IsServerAdminMode());
  EXPECT_EQ(foundation::AllowReconnectAll(), 1);
  EXPECT_EQ(foundation::OnServerFunctionCommand(0, 1, 30911), 0);
  const std::byte answer[20] = {std::byte{0x0D}, std::byte{0x08}};
  foundation::OnServerMonitorAnswer(answer);
  CJiaoYiMonitor monitor(0, nullptr);
  EXPECT_EQ(monitor.OnSpareVirtual(7), 0);
}

}  // namespace
}  // namespace datamaint
