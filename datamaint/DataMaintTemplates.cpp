#include "datamaint/DataMaintTemplates.h"

#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/DataBuildPage.h"
#include "datamaint/DataOutput.h"
#include "datamaint/DataSetupPage.h"
#include "datamaint/DownloadData.h"

namespace datamaint {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace item_style = controls::item_style;

DialogTemplate BuildPageTemplate() {
  DialogTemplate t;
  t.id = kDataBuildTemplate;
  t.caption = "生成数据";
  t.size = {300, 220};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {kBuildHiddenText, ItemKind::Static, "", {7, 8, 10, 8}, item_style::kHidden},
      {-1, ItemKind::Static, "选择品种(可勾选):", {7, 13, 140, 8}},
      {kBuildTypeList, ItemKind::ListView, "", {7, 24, 140, 148}},
      {kAddStockButton, ItemKind::PushButton, "加入个股(&A)", {155, 158, 64, 14}},
      {kResetButton, ItemKind::PushButton, "重置(&R)", {227, 158, 64, 14}},
      {-1, ItemKind::GroupBox, "数据周期", {155, 13, 138, 28}},
      {kDailyRadio, ItemKind::RadioButton, "日线", {163, 25, 44, 10}},
      {kFiveMinuteRadio, ItemKind::RadioButton, "5分钟线", {215, 25, 60, 10}},
      {-1, ItemKind::GroupBox, "数据范围", {155, 46, 138, 106}},
      {kRangeModeRadio, ItemKind::RadioButton, "数据时段", {163, 58, 60, 10}},
      {kDaysModeRadio, ItemKind::RadioButton, "数据天数", {227, 58, 60, 10}},
      {kStartLabel, ItemKind::Static, "起始:", {163, 76, 24, 8}},
      {kStartPicker, ItemKind::Custom, "", {190, 74, 95, 13}},
      {kEndLabel, ItemKind::Static, "终止:", {163, 94, 24, 8}},
      {kEndPicker, ItemKind::Custom, "", {190, 92, 95, 13}},
      {kDayCountEdit, ItemKind::Edit, "", {163, 74, 60, 13}},
      {kDayCountNote, ItemKind::Static, "填入整数N，大于0表示即日起N天历史数据；0(或不填)表示全部历史数据。",
       {163, 92, 124, 56}},
      {-1, ItemKind::Static, "输出文件:", {7, 182, 40, 8}},
      {kOutputPathEdit, ItemKind::Edit, "", {48, 180, 178, 13}, item_style::kAutoHScroll},
      {kBrowseButton, ItemKind::PushButton, "浏览(&B)...", {233, 179, 60, 14}},
      {kOtherFormatButton, ItemKind::PushButton, "输出数据到稷羽", {7, 200, 70, 14}, item_style::kHidden},
      {kRunButton, ItemKind::PushButton, "执行生成(&T)...", {223, 200, 70, 14}},
  };
  return t;
}

DialogTemplate SetupPageTemplate() {
  DialogTemplate t;
  t.id = kDataSetupTemplate;
  t.caption = "安装数据";
  t.size = {300, 214};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {kSetupNote, ItemKind::Static,
       "    系统将根据您查找的文件名或                              路径名,自动采用最佳安装方式。", {20, 20, 260, 24}},
      {-1, ItemKind::Static, "数据格式:", {20, 62, 50, 8}},
      {kKindList, ItemKind::ComboBox, "", {74, 60, 140, 60}},
      {-1, ItemKind::Static, "文件或路径:", {20, 88, 50, 8}},
      {kSetupPathEdit, ItemKind::Edit, "", {74, 86, 150, 13}, item_style::kAutoHScroll},
      {kSetupBrowseButton, ItemKind::PushButton, "浏览(&B)...", {230, 85, 60, 14}},
      {kInstallButton, ItemKind::PushButton, "执行安装(&T)...", {220, 194, 70, 14}},
  };
  return t;
}

DialogTemplate OutputTemplate() {
  DialogTemplate t;
  t.id = kDataOutputTemplate;
  t.caption = "导出文件";
  t.size = {260, 132};
  t.items = {
      {kKindTabs, ItemKind::TabControl, "", {7, 7, 246, 18}},
      {kOutputNote, ItemKind::Static,
       "将当前屏幕数据导出到一个格式化文本文件中，可以在其它排版软件或统计软件(如Excel)中进行处理。",
       {14, 34, 232, 26}},
      {-1, ItemKind::Static, "文件名:", {14, 72, 34, 8}},
      {kOutputNameEdit, ItemKind::Edit, "", {50, 70, 150, 13}, item_style::kAutoHScroll},
      {kOutputBrowseButton, ItemKind::PushButton, "浏览...", {204, 69, 44, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {144, 108, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {200, 108, 50, 14}},
  };
  return t;
}

DialogTemplate DataPathTemplate() {
  DialogTemplate t;
  t.id = kDataDownPathTemplate;
  t.caption = "数据路径";
  t.size = {260, 150};
  t.items = {
      {-1, ItemKind::Static, "当日数据：", {10, 12, 44, 8}},
      {kTodayDirEdit, ItemKind::Edit, "", {56, 10, 150, 13}, item_style::kReadOnly | item_style::kAutoHScroll},
      {kChooseTodayButton, ItemKind::PushButton, "选择", {210, 9, 40, 14}},
      {-1, ItemKind::Static, "盘后数据：", {10, 32, 44, 8}},
      {kHistoryDirEdit, ItemKind::Edit, "", {56, 30, 150, 13}, item_style::kReadOnly | item_style::kAutoHScroll},
      {kChooseHistoryButton, ItemKind::PushButton, "选择", {210, 29, 40, 14}},
      {kForwardCheck, ItemKind::CheckBox, "同时将数据转发到另一台服务器", {10, 52, 200, 10}},
      {kNoTodayFillCheck, ItemKind::CheckBox, "不补充当日数据", {10, 66, 200, 10}},
      {kTicksCheck, ItemKind::CheckBox, "下载分笔数据", {10, 80, 200, 10}},
      {kOtherLayoutCheck, ItemKind::CheckBox, "转换到 SUN-Linux 数据结构", {10, 94, 200, 10}},
      {kLargeHistoryCheck, ItemKind::CheckBox, "历史分时数据使用大结构", {10, 108, 200, 10}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {144, 128, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {200, 128, 50, 14}},
  };
  return t;
}

}  // namespace

void RegisterDataMaintTemplates() {
  for (DialogTemplate (*make)() : {&BuildPageTemplate, &SetupPageTemplate, &OutputTemplate, &DataPathTemplate}) {
    DialogTemplate t = make();
    if (controls::FindDialogTemplate(t.id) == nullptr) controls::RegisterDialogTemplate(std::move(t));
  }
}

}  // namespace datamaint
