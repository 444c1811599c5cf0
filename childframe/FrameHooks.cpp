#include "childframe/FrameHooks.h"

#include <utility>

#include "childframe/PageHooks.h"
#include "platform/MessageBox.h"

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
  BrokerSeatHook brokerSeat;
  LoginAnsweredHook loginAnswered;
  LoginSiteTestHook loginSiteTest;
  BrowserPageHook browserPage;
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

BrokerSeatHook InstallBrokerSeatHook(BrokerSeatHook hook) { return Replace(Hooks().brokerSeat, std::move(hook)); }

int OpenBrokerSeat(CZQChildFrame& frame, std::string_view seat) {
  return Hooks().brokerSeat ? Hooks().brokerSeat(frame, seat) : -1;
}

LoginAnsweredHook InstallLoginAnsweredHook(LoginAnsweredHook hook) {
  return Replace(Hooks().loginAnswered, std::move(hook));
}

void NotifyLoginAnswered(std::int32_t serverType) {
  if (Hooks().loginAnswered) Hooks().loginAnswered(serverType);
}

LoginSiteTestHook InstallLoginSiteTestHook(LoginSiteTestHook hook) {
  return Replace(Hooks().loginSiteTest, std::move(hook));
}

bool RunLoginSiteTest(CZQChildFrame& frame, std::function<void()> done) {
  return Hooks().loginSiteTest ? Hooks().loginSiteTest(frame, std::move(done)) : false;
}

BrowserPageHook InstallBrowserPageHook(BrowserPageHook hook) { return Replace(Hooks().browserPage, std::move(hook)); }

bool ShowInBrowserPage(CZQChildFrame& browserFrame, const std::string& text) {
  return Hooks().browserPage ? Hooks().browserPage(browserFrame, text) : false;
}

bool StartUpdateProgram(bool tell) {
  if (!Hooks().updateProgram) return false;
  Hooks().updateProgram(tell);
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

// The page store's hooks (PageHooks.h).
namespace {

struct PageHookSet {
  OpenNamedPageHook openNamedPage;
  PageForStockHook pageForStock;
  PublicInputHook publicInput;
};

PageHookSet& PageHooks() {
  static PageHookSet hooks;
  return hooks;
}

}  // namespace

OpenNamedPageHook InstallOpenNamedPageHook(OpenNamedPageHook hook) {
  return Replace(PageHooks().openNamedPage, std::move(hook));
}

CZQChildFrame* OpenNamedPage(const std::string& name) {
  return PageHooks().openNamedPage ? PageHooks().openNamedPage(name) : nullptr;
}

PageForStockHook InstallPageForStockHook(PageForStockHook hook) {
  return Replace(PageHooks().pageForStock, std::move(hook));
}

CZQChildFrame* OpenPageForStock(CZQChildFrame& frame, const foundation::StockCode& code) {
  return PageHooks().pageForStock ? PageHooks().pageForStock(frame, code) : nullptr;
}

PublicInputHook InstallPublicInputDialog(PublicInputHook hook) {
  return Replace(PageHooks().publicInput, std::move(hook));
}

bool RunPublicInputDialog(QWidget* parent, PublicInputRequest& request) {
  if (PageHooks().publicInput) return PageHooks().publicInput(parent, request);
  platform::MessageBox(parent, "「输入名称」暂不可用", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
  return false;
}

}  // namespace childframe
