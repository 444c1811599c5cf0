// The export file dialog "导出文件": its tabs by the kinds mask, the default names, and what OK
// makes of a typed name; and the data-path dialog's values in and out.

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>

#include "datamaint/DataMaintDialogs.h"
#include "datamaint/DataOutput.h"
#include "datamaint/DownloadData.h"
#include "foundation/ProgramPaths.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"

namespace datamaint {
namespace {

struct Outcome {
  bool closed = false;
  std::string fileName;
  int kind = -1;
  std::vector<std::string> boxes;
};

// Runs the dialog modeless: the tab chosen, the name typed, OK.
Outcome TypeAndConfirm(int mask, int tab, const std::string& typed) {
  CDataOutput dialog(nullptr, mask);
  EXPECT_TRUE(dialog.Create(kDataOutputTemplate, nullptr));
  dialog.show();
  if (tab != 0) {
    dialog.KindTabs().SetCurSel(tab);
    dialog.OnSelChangeKind();
  }
  dialog.SetDlgItemText(kOutputNameEdit, typed);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  Outcome outcome;
  outcome.closed = !dialog.isVisible();
  outcome.fileName = dialog.FileName();
  outcome.kind = dialog.KindIndex();
  outcome.boxes = boxes.Texts();
  dialog.DestroyWindow();
  return outcome;
}

TEST(DataOutputTest, TheTabsFollowTheMaskWithTheirDefaultNames) {
  const std::string app = foundation::GetAppDirectory();
  struct Case {
    int mask;
    std::vector<std::string> extensions;
    std::string shown;
  };
  const Case cases[] = {
      {7, {".txt", ".xls", ".bmp"}, app + "ZQ.txt"},
      {4, {".bmp"}, app + "ZQ.bmp"},
      {6, {".xls", ".bmp"}, app + "ZQ.xls"},
      {0, {}, app + "ZQ.bmp"},
  };
  for (const Case& c : cases) {
    CDataOutput dialog(nullptr, c.mask);
    ASSERT_TRUE(dialog.Create(kDataOutputTemplate, nullptr));
    EXPECT_EQ(dialog.Extensions(), c.extensions) << c.mask;
    EXPECT_EQ(dialog.KindTabs().GetItemCount(), static_cast<int>(c.extensions.size())) << c.mask;
    EXPECT_EQ(dialog.GetDlgItemText(kOutputNameEdit), c.shown) << c.mask;
    dialog.DestroyWindow();
  }
  CDataOutput dialog(nullptr, 7);
  ASSERT_TRUE(dialog.Create(kDataOutputTemplate, nullptr));
  controls::TabItem item;
  ASSERT_TRUE(dialog.KindTabs().GetItem(2, item));
  EXPECT_EQ(item.text, "图形文件");
  // Another tab puts its own default name in.
  dialog.KindTabs().SetCurSel(1);
  dialog.OnSelChangeKind();
  EXPECT_EQ(dialog.GetDlgItemText(kOutputNameEdit), app + "ZQ.xls");
  EXPECT_EQ(dialog.KindIndex(), 1);
  dialog.DestroyWindow();
}

TEST(DataOutputTest, WhatOkMakesOfATypedName) {
  const std::string app = foundation::GetAppDirectory();
  struct Case {
    const char* name;
    int mask;
    int tab;
    std::string typed;
    bool closed;
    std::string fileName;
    int kind;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"no dot on the text tab", 7, 0, "report", true, app + "ZQ.txt", 0, {}},
      {"no dot on the picture tab", 7, 2, "chart", true, app + "ZQ.bmp", 2, {}},
      {"a spreadsheet name on the text tab", 7, 0, "a.XLS", true, app + "a.XLS", 0, {}},
      {"another extension", 7, 0, "a.doc", false, "", 0, {kEnterValidFileNameText}},
      {"a dot with nothing after it", 7, 0, "a.", false, "", 0, {kEnterValidFileNameText}},
      {"nothing typed", 7, 0, "", false, "", 0, {kEnterFileNameText}},
      {"a full path", 7, 1, "/tmp/export/a.xls", true, "/tmp/export/a.xls", 1, {}},
      {"a drive letter", 7, 0, "D:/export/a.txt", true, "D:/export/a.txt", 0, {}},
      {"a folder below the program's", 7, 0, "export/a.bmp", true, app + "export/a.bmp", 0, {}},
      {"the picture mask", 4, 0, "", false, "", 0, {kEnterFileNameText}},
      {"the picture mask without a dot", 4, 0, "x", true, app + "ZQ.bmp", 0, {}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = TypeAndConfirm(c.mask, c.tab, c.typed);
    EXPECT_EQ(outcome.closed, c.closed) << c.name;
    if (c.closed) {
      EXPECT_EQ(outcome.fileName, c.fileName) << c.name;
      EXPECT_EQ(outcome.kind, c.kind) << c.name;
    }
    EXPECT_EQ(outcome.boxes, c.boxes) << c.name;
  }
}

TEST(DataOutputTest, BrowseChoosesAFileOfTheTabsKind) {
  CDataOutput dialog(nullptr, 7);
  ASSERT_TRUE(dialog.Create(kDataOutputTemplate, nullptr));
  dialog.KindTabs().SetCurSel(1);
  dialog.OnSelChangeKind();
  std::vector<platform::FilePickRequest> asked;
  platform::SetFilePickAnswerer([&asked](const platform::FilePickRequest& request) {
    asked.push_back(request);
    platform::FilePickReply reply;
    reply.accepted = true;
    reply.paths.push_back("/tmp/chosen.xls");
    return reply;
  });
  dialog.DispatchMessage(platform::kMsgCommand, kOutputBrowseButton, 0);
  platform::SetFilePickAnswerer({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].open);
  EXPECT_EQ(asked[0].fileName, "ZQ");
  EXPECT_EQ(asked[0].defaultExtension, "xls");
  EXPECT_EQ(asked[0].filter.rfind("Excel Files", 0), 0u) << asked[0].filter;
  EXPECT_EQ(dialog.GetDlgItemText(kOutputNameEdit), "/tmp/chosen.xls");
  EXPECT_EQ(ExportFilterOf(".txt"), "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||");
  EXPECT_EQ(ExportFilterOf(".png"), "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||");
  dialog.DestroyWindow();
}

class TestPathDialog : public CDataDownPath {
 public:
  using CDataDownPath::CDataDownPath;
  std::string folder;

 protected:
  std::string ChooseFolder() override { return folder; }
};

// The values go in before and come out only on OK; forwarding starts unticked every time; an
// empty choice leaves the folder.
TEST(DataDownPathTest, TheValuesComeBackOnlyOnOk) {
  TestPathDialog dialog(nullptr);
  dialog.m_todayDirectory = "/data/today/";
  dialog.m_historyDirectory = "/data/history/";
  dialog.m_forward = 1;
  dialog.m_ticks = 1;
  dialog.m_largeHistory = 1;
  ASSERT_TRUE(dialog.Create(kDataDownPathTemplate, nullptr));
  EXPECT_EQ(dialog.GetDlgItemText(kTodayDirEdit), "/data/today/");
  const auto box = [&dialog](int id) { return qobject_cast<QCheckBox*>(dialog.GetDlgItem(id)); };
  EXPECT_FALSE(box(kForwardCheck)->isChecked());
  EXPECT_TRUE(box(kTicksCheck)->isChecked());
  EXPECT_TRUE(box(kLargeHistoryCheck)->isChecked());
  dialog.folder = "/data/new/";
  dialog.OnChooseHistoryDir();
  dialog.folder.clear();
  dialog.OnChooseTodayDir();
  EXPECT_EQ(dialog.GetDlgItemText(kTodayDirEdit), "/data/today/");
  box(kForwardCheck)->setChecked(true);
  box(kOtherLayoutCheck)->setChecked(true);
  box(kLargeHistoryCheck)->setChecked(false);
  // Cancel first: nothing taken back.
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_EQ(dialog.m_historyDirectory, "/data/history/");
  EXPECT_EQ(dialog.m_otherLayout, 0);
  dialog.DestroyWindow();
  ASSERT_TRUE(dialog.Create(kDataDownPathTemplate, nullptr));
  EXPECT_FALSE(box(kForwardCheck)->isChecked());
  dialog.folder = "/data/new/";
  dialog.OnChooseHistoryDir();
  box(kForwardCheck)->setChecked(true);
  box(kOtherLayoutCheck)->setChecked(true);
  box(kLargeHistoryCheck)->setChecked(false);
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(dialog.m_historyDirectory, "/data/new/");
  EXPECT_EQ(dialog.m_todayDirectory, "/data/today/");
  EXPECT_EQ(dialog.m_forward, 1);
  EXPECT_EQ(dialog.m_otherLayout, 1);
  EXPECT_EQ(dialog.m_ticks, 1);
  EXPECT_EQ(dialog.m_largeHistory, 0);
  dialog.DestroyWindow();
}

// The choose buttons ask the desktop's folder chooser for a folder under "请选择目录。"; the folder
// comes back with a trailing '/', and a cancelled chooser leaves the edit.
TEST(DataDownPathTest, TheChooseButtonsAskForAFolder) {
  CDataDownPath dialog(nullptr);
  dialog.m_historyDirectory = "/data/history/";
  ASSERT_TRUE(dialog.Create(kDataDownPathTemplate, nullptr));
  std::vector<platform::FilePickRequest> asked;
  std::string answer = "/data/today";
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    asked.push_back(request);
    platform::FilePickReply reply;
    reply.accepted = !answer.empty();
    if (reply.accepted) reply.paths.push_back(answer);
    return reply;
  });
  dialog.DispatchMessage(platform::kMsgCommand, kChooseTodayButton, 0);
  answer.clear();
  dialog.DispatchMessage(platform::kMsgCommand, kChooseHistoryButton, 0);
  platform::SetFilePickAnswerer({});
  ASSERT_EQ(asked.size(), 2u);
  for (const platform::FilePickRequest& request : asked) {
    EXPECT_EQ(request.title, "请选择目录。");
    EXPECT_TRUE(request.open && request.pickFolder);
  }
  EXPECT_EQ(dialog.GetDlgItemText(kTodayDirEdit), "/data/today/");
  EXPECT_EQ(dialog.GetDlgItemText(kHistoryDirEdit), "/data/history/");
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace datamaint
