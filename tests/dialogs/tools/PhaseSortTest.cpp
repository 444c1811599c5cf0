// The phase-sort dialog "阶段排序" (dates, sort kinds, range list, the request handed to the page
// frame) and the wait window "请等待..." (progress, details, stop by kind).

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QRadioButton>
#include <dlfcn.h>

#include <filesystem>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/FrameGlobals.h"
#include "childframe/ProgressPrompt.h"
#include "dialogs/tools/DateRangeDlg.h"
#include "dialogs/tools/ProcessingPromptDlg.h"
#include "frame/RegisteredMessages.h"
#include "grids/reports/AnalysisReports.h"
#include "formula/compiler/CExpression.h"
#include "foundation/OutsideLibraries.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace dr = date_range;

TEST(PhaseSortRequest, KindsNameTheirSortCommands) {
  const std::pair<int, std::int32_t> cases[] = {{0, 29913}, {1, 29916}, {2, 29914}, {3, 29915}, {4, 29913}, {5, 29917}};
  for (const auto& [kind, command] : cases) EXPECT_EQ(PhaseSortCommand(kind), command) << kind;
  EXPECT_EQ(PhaseSortRangeText({}), "目前空，请选择");
  EXPECT_EQ(PhaseSortRangeText({{"上证A股", 0x1101}, {"自选股", -1}}), "上证A股,自选股");
}

class PhaseSortDialog : public testing::Test {
 protected:
  void SetUp() override {
    m_frame = std::make_unique<childframe::CZQChildFrame>();
    m_frame->NoteActivated();
  }
  static QDateEdit* Picker(CDateRangeDlg& dialog, int id) { return qobject_cast<QDateEdit*>(dialog.GetDlgItem(id)); }
  static void Click(CDateRangeDlg& dialog, int id) { qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click(); }

  std::unique_ptr<childframe::CZQChildFrame> m_frame;
};

TEST_F(PhaseSortDialog, AnEndBeforeTheStartIsRefusedAndTheDialogStays) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDateRangeDlg dialog(nullptr);
  dialog.SetDates(20240301, 20240201);
  ASSERT_TRUE(dialog.Create(kDateRangeTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "阶段排序");
  EXPECT_EQ(Picker(dialog, dr::kStartDate)->date(), QDate(2024, 3, 1));
  EXPECT_EQ(Picker(dialog, dr::kEndDate)->displayFormat().toStdString(), "yyyy年MM月dd日");
  EXPECT_NE(dialog.GetDlgItemText(dr::kRangeText), kPhaseSortEmptyRange) << "no instrument: the two A-share markets";
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"起始时间设置错误"});
  EXPECT_EQ(dialog.ModalResult(), -1) << "the dialog stays open";
  Picker(dialog, dr::kEndDate)->setDate(QDate(2024, 3, 29));
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_TRUE(PhaseSortRange().empty()) << "the range list is emptied once handed over";
}

TEST_F(PhaseSortDialog, CancellingTheUserIndicatorKeepsThePreviousKind) {
  CDateRangeDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kDateRangeTemplate));
  dialog.OnSortKind(2);
  EXPECT_EQ(dialog.SortKind(), 2);
  // Without the formula library the chooser opens nothing, as when the user cancels it.
  qobject_cast<QRadioButton*>(dialog.GetDlgItem(dr::kKindButtons[5]))->setChecked(true);
  dialog.OnSortKind(5);
  EXPECT_EQ(dialog.SortKind(), 2);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(dr::kKindButtons[2]))->isChecked());
  EXPECT_FALSE(dialog.GetDlgItem(dr::kUserIndicator)->isEnabled());
}

TEST_F(PhaseSortDialog, TheFramesRangeReplacesTheList) {
  CDateRangeDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kDateRangeTemplate));
  const std::vector<settings::ObjectPair> chosen = {{"自选股", -1}, {"创业板", -1}};
  platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), dr::kRangeChosen,
                        reinterpret_cast<platform::LParam>(&chosen));
  EXPECT_EQ(dialog.GetDlgItemText(dr::kRangeText), "自选股,创业板");
  const auto answered = platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), dr::kRangeWanted, 0);
  const auto* list = reinterpret_cast<const std::vector<settings::ObjectPair>*>(answered);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 2u);
  platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), dr::kRangeChosen, 0);
  EXPECT_TRUE(PhaseSortRange().empty()) << "an answer without a list empties it";
}

// The chooser of 用户自定义 answers with a formula in the request's second pointer (as it answers
// every settings dialog); the dialog shows it and ranks by it. Was: the dialog handed the chooser a
// slot of its own and read the answer as a condition, so a chosen formula was never ranked by.
TEST_F(PhaseSortDialog, TheUserIndicatorIsTheFormulaTheChooserAnswers) {
  const std::string path = platform::ProgramFolder() + "Teskel.so";
  std::filesystem::copy_file(CHOOSER_STANDIN, path, std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(childframe::GetFormulaLibrary().Bind(), 1);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  auto* choose = reinterpret_cast<void (*)(void*)>(dlsym(module, "StandInChoose"));
  auto* asked = reinterpret_cast<const char* (*)()>(dlsym(module, "StandInAsked"));
  ASSERT_NE(choose, nullptr);
  formula::CExpression rsi;
  rsi.SetName("RSI");
  rsi.SetDescription("相对强弱指标");
  choose(&rsi);
  grids::IntervalParameters handed;
  std::string indicator;
  childframe::InstallReportHostHook([&](childframe::CZQChildFrame&, std::int32_t command, std::intptr_t argument) {
    if (command == childframe::kHostIntervalParameters) {
      handed = *reinterpret_cast<const grids::IntervalParameters*>(argument);
      indicator = handed.indicator != nullptr ? handed.indicator->GetFormulaName() : "-";
    }
    return std::intptr_t{1};
  });
  {
    CDateRangeDlg dialog(nullptr);
    dialog.SetDates(20240101, 20240301);
    ASSERT_TRUE(dialog.Create(kDateRangeTemplate));
    qobject_cast<QRadioButton*>(dialog.GetDlgItem(dr::kKindButtons[5]))->setChecked(true);
    dialog.OnSortKind(5);
    EXPECT_EQ(std::string(asked()), "2049 ");
    EXPECT_EQ(dialog.SortKind(), 5);
    EXPECT_EQ(dialog.GetDlgItemText(dr::kUserIndicator), "RSI-相对强弱指标");
    EXPECT_TRUE(dialog.GetDlgItem(dr::kUserIndicator)->isEnabled());
    Click(dialog, controls::kIdOk);
    EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  }
  EXPECT_EQ(indicator, "RSI");
  EXPECT_EQ(handed.command, 29917);
  // Nothing chosen: the kind before comes back.
  choose(nullptr);
  {
    CDateRangeDlg dialog(nullptr);
    ASSERT_TRUE(dialog.Create(kDateRangeTemplate));
    dialog.OnSortKind(1);
    dialog.OnSortKind(5);
    EXPECT_EQ(dialog.SortKind(), 1);
  }
  childframe::InstallReportHostHook({});
}

// ---- The wait window ----

TEST(ProcessingPrompt, ReportsMoveTheBarAndKeepEveryMessage) {
  CProcessingPromptDlg prompt(0, {}, nullptr, true);
  ASSERT_TRUE(prompt.IsCreated());
  EXPECT_EQ(prompt.windowTitle().toStdString(), "请等待...");
  EXPECT_EQ(prompt.GetDlgItemText(controls::kIdCancel), "关闭");
  EXPECT_EQ(prompt.Sink().Report(50, 200, false, "正在刷新板块数据..."), 1);
  EXPECT_EQ(prompt.ProgressValue(), 250) << "a quarter";
  EXPECT_EQ(prompt.GetDlgItemText(prompt_ids::kMessage), "正在刷新板块数据...");
  prompt.Sink().Report(5, 0, false, "");
  EXPECT_EQ(prompt.ProgressValue(), 250) << "no total leaves the bar";
  prompt.Sink().Report(0, 0, true, "完成");
  EXPECT_EQ(prompt.ProgressValue(), 0);
  EXPECT_EQ(prompt.GetDlgItemText(prompt_ids::kDetails), "正在刷新板块数据...\n完成\n");
  const int shut = prompt.height();
  prompt.OnToggleDetails();
  EXPECT_GT(prompt.height(), shut);
  prompt.OnToggleDetails();
  EXPECT_LT(prompt.height(), prompt.GetDlgItem(prompt_ids::kDetails)->geometry().top());
  std::vector<std::byte> answer(8, std::byte{0});
  answer[0] = std::byte{0x01};
  answer[1] = std::byte{0x02};
  EXPECT_FALSE(prompt.IsTrackedAnswer(answer));
  prompt.SetTracking(true);
  EXPECT_TRUE(prompt.IsTrackedAnswer(answer));
  answer[1] = std::byte{0x03};
  EXPECT_FALSE(prompt.IsTrackedAnswer(answer));
}

TEST(ProcessingPrompt, StopDependsOnTheKind) {
  MessageBoxRecorder boxes(MessageBoxAnswer::No);
  const struct {
    int kind;
    int busy;
    bool gone;
    std::size_t questions;
  } cases[] = {
      {999, 0, false, 0},                           // only hidden
      {4, 0, true, 0},                              // nothing running: closes without a question
      {4, 1, false, 1},                             // running: asks, No keeps it
      {5, 0, true, 0},
      {6, 0, false, 1},                             // asks before the calculation stops
      {1, 0, true, 0},
  };
  for (const auto& c : cases) {
    ProcessingBusyFlag().store(c.busy);
    bool gone = false;
    auto* prompt = new CProcessingPromptDlg(0, [&gone] { gone = true; }, nullptr, false);
    prompt->SetMode(c.kind);
    prompt->Show();
    const std::size_t before = boxes.Texts().size();
    prompt->OnStop();
    EXPECT_EQ(gone, c.gone) << "kind " << c.kind;
    EXPECT_EQ(boxes.Texts().size() - before, c.questions) << "kind " << c.kind;
    EXPECT_EQ(prompt->IsCancelled(), c.gone);
    if (c.kind == 999) {
      EXPECT_TRUE(prompt->isHidden());
      prompt->Show();
      EXPECT_FALSE(prompt->isHidden()) << "the opener shows it again";
    }
    if (!gone) delete prompt;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Yes stops a running task and clears its flag.
  boxes.SetAnswer(MessageBoxAnswer::Yes);
  ProcessingBusyFlag().store(1);
  bool gone = false;
  auto* prompt = new CProcessingPromptDlg(0, [&gone] { gone = true; }, nullptr, false);
  prompt->SetMode(4);
  prompt->OnStop();
  EXPECT_TRUE(gone);
  EXPECT_EQ(ProcessingBusyFlag().load(), 0);
  // Without the close button nothing stops it.
  auto locked = std::make_unique<CProcessingPromptDlg>(0, [] {}, nullptr, false);
  locked->ShowCloseButton(false);
  locked->OnStop();
  EXPECT_FALSE(locked->IsCancelled());
}

TEST(ProcessingPrompt, IsThePageFramesPrompt) {
  InstallProcessingPrompt();
  childframe::CProgressPrompt* prompt = childframe::EnsureProgressPrompt(nullptr);
  ASSERT_NE(dynamic_cast<CProcessingPromptDlg*>(prompt), nullptr);
  prompt->SetMode(childframe::kPromptModeTask);
  prompt->SetProgress(0.5F);
  EXPECT_EQ(dynamic_cast<CProcessingPromptDlg*>(prompt)->ProgressValue(), 500);
  // Stopped by the user it leaves the frames' slot.
  ProcessingBusyFlag().store(0);
  dynamic_cast<CProcessingPromptDlg*>(prompt)->OnStop();
  EXPECT_EQ(childframe::GetProgressPrompt(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  childframe::EnsureProgressPrompt(nullptr);
  childframe::DestroyProgressPrompt();
  RemoveProcessingPrompt();
  EXPECT_EQ(childframe::EnsureProgressPrompt(nullptr), nullptr);
}

}  // namespace
