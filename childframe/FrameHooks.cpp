#include "childframe/FrameHooks.h"

#include <utility>

namespace childframe {
namespace {

struct FrameHookSet {
  PageViewHooks pageViews;
  OpenPageHook openPage;
  FrameCommandHook frameCommand;
  UpdateProgramHook updateProgram;
  InfoPromptWindowHook infoPrompt;
  GradeDialogHook gradeDialog;
  AllMenuHook allMenu;
  SectorListHook sectorList;
  ColumnTableHooks columnTable;
  bool closingPages = false;
};

FrameHookSet& Hooks() {
  static FrameHookSet hooks;
  return hooks;
}

template <typename Hook>
Hook Replace(Hook& slot, Hook hook) {
  Hook before = std::move(slot);
  slot = std::move(hook);
  return before;
}

}  // namespace

void InstallColumnTableHooks(ColumnTableHooks hooks) { Hooks().columnTable = std::move(hooks); }

void BuildColumnTable() {
  if (Hooks().columnTable.build) Hooks().columnTable.build();
}

void DestroyColumnTable() {
  if (Hooks().columnTable.destroy) Hooks().columnTable.destroy();
}

void InstallPageViewHooks(PageViewHooks hooks) { Hooks().pageViews = std::move(hooks); }
const PageViewHooks& GetPageViewHooks() { return Hooks().pageViews; }

OpenPageHook InstallOpenPageHook(OpenPageHook hook) { return Replace(Hooks().openPage, std::move(hook)); }

CZQChildFrame* OpenPageByCommand(std::int32_t command) {
  return Hooks().openPage ? Hooks().openPage(command) : nullptr;
}

FrameCommandHook InstallFrameCommandHook(FrameCommandHook hook) {
  return Replace(Hooks().frameCommand, std::move(hook));
}

bool RouteFrameCommand(CZQChildFrame& frame, std::uint32_t command) {
  return Hooks().frameCommand ? Hooks().frameCommand(frame, command) : false;
}

UpdateProgramHook InstallUpdateProgramHook(UpdateProgramHook hook) {
  return Replace(Hooks().updateProgram, std::move(hook));
}

InfoPromptWindowHook InstallInfoPromptWindowHook(InfoPromptWindowHook hook) {
  return Replace(Hooks().infoPrompt, std::move(hook));
}

GradeDialogHook InstallGradeDialogHook(GradeDialogHook hook) {
  return Replace(Hooks().gradeDialog, std::move(hook));
}

AllMenuHook InstallAllMenuHook(AllMenuHook hook) { return Replace(Hooks().allMenu, std::move(hook)); }

int RunAllMenuChoice(CZQChildFrame& frame, std::uint32_t command, std::string_view text) {
  return Hooks().allMenu ? Hooks().allMenu(frame, command, text) : 0;
}

SectorListHook InstallSectorListHook(SectorListHook hook) { return Replace(Hooks().sectorList, std::move(hook)); }

bool OpenSectorList(CZQChildFrame& frame, const settings::ViewRequestBlock& block) {
  return Hooks().sectorList ? Hooks().sectorList(frame, block) : false;
}

bool StartUpdateProgram() {
  if (!Hooks().updateProgram) return false;
  Hooks().updateProgram();
  return true;
}

bool ShowInfoPromptWindow(const std::string& description, const std::string& address, int value) {
  if (!Hooks().infoPrompt) return false;
  Hooks().infoPrompt(description, address, value);
  return true;
}

bool RunGradeDialog(int mode, int value) {
  if (!Hooks().gradeDialog) return false;
  Hooks().gradeDialog(mode, value);
  return true;
}

void SetClosingPages(bool on) { Hooks().closingPages = on; }
bool IsClosingPages() { return Hooks().closingPages; }

}  // namespace childframe
