#pragma once
// The document manager: the page templates, the map from command ids to templates, opening or
// re-activating the page of a command, opening pages by name and the start pages, and the
// page-file dialogs. One per process (InstallDocManager, from shell/Startup.cpp); the page store
// and the frames' page switch reach it through hooks that their own parts install. User-interface
// thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/CPageInfo.h"

class QWidget;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace pages {

class CZQDoc;
class CZQMultiDocTemplate;
struct PageKind;

// The page store's operations that opening pages needs (InstallPageStoreServices installs them at
// start-up). Without a store only the built-in page kinds open by name and no page record is
// written.
struct PageStoreHooks {
  // Fills the record of a page name: -1 a built-in kind, 1 a user page with a page file, 0 none.
  std::function<int(const std::string& name, settings::CPageInfo& record)> loadPageRecord;
  // Writes a page record back (a page that closes).
  std::function<bool(const settings::CPageInfo& record)> writePageRecord;
  // The name of the page to open when none is named.
  std::function<std::string()> defaultPageName;
};
void InstallPageStore(PageStoreHooks hooks);
// Whether a page store is installed: without one, a page name that is no built-in kind cannot be
// resolved (it may well be a user page of the store to come).
bool HasPageStore();
bool WritePageRecordToStore(const settings::CPageInfo& record);
// The record of a page name as the store has it (without a store, the built-in kinds): -1 a
// built-in kind, 1 a user page, 0 none.
int LoadPageRecordFromStore(const std::string& name, settings::CPageInfo& record);

// A frame's page switch: shows the page of a page command (in/out, may be null) and a value in
// the frame. Installed with the page views; until then a frame keeps the page it has.
using PageSwitchHook = std::function<bool(childframe::CZQChildFrame& frame, std::int32_t* pageCommand, int value)>;
void InstallPageSwitch(PageSwitchHook hook);

// The section and keys of the start pages in "FilterMenu.cfg".
inline constexpr const char* kStartPageSection = "启动首页";
inline constexpr const char* kStartPageNameKey = "定制页面";
inline constexpr const char* kStartMarketKey = "报价类别";
// The path of "FilterMenu.cfg" in the settings folder.
std::string GetFilterMenuCfgPath();

// The page-file dialog: true when the user chose a file (its path in `name`).
bool PromptPageFileName(bool open, std::string& name, const CZQMultiDocTemplate* pageTemplate, QWidget* parent);

class CZQDocManager {
 public:
  CZQDocManager();
  ~CZQDocManager();
  CZQDocManager(const CZQDocManager&) = delete;
  CZQDocManager& operator=(const CZQDocManager&) = delete;

  // Registers a template under its command id (the first registered is the fallback template).
  CZQMultiDocTemplate* AddDocTemplate(const PageKind& kind);
  // Registers the twenty built-in page kinds.
  void RegisterSystemTemplates();
  const std::vector<std::unique_ptr<CZQMultiDocTemplate>>& Templates() const { return m_templates; }
  void SetCommandTemplate(std::int32_t command, CZQMultiDocTemplate* pageTemplate);
  CZQMultiDocTemplate* FindCommandTemplate(std::int32_t command) const;

  // Opens a page file through the template of the split page kind; "LastOpenDoc" gets the
  // argument as given. The document, or null with LastError.
  CZQDoc* OpenDocumentFile(const std::string& path);
  // The same without touching "LastOpenDoc" (a page file of the program's own).
  CZQDoc* OpenPageFile(const std::string& path);
  // Opens or activates the page of a command; its frame or null (LastError says why).
  childframe::CZQChildFrame* OpenCommandPage(std::int32_t command, bool activate, int value, std::int32_t* pageCommand);
  childframe::CZQChildFrame* OpenTemplatePage(CZQMultiDocTemplate* pageTemplate, std::int32_t command, bool activate,
                                              int value, std::int32_t* pageCommand);
  // Opens a page by its name; false with LastError when it does not open. A user page whose file
  // cannot be read is reported and kept in the page store.
  bool OpenPageByName(const std::string& name, childframe::CZQChildFrame** frame);
  // The start pages: the page named under "定制页面", else the quote board with the start command
  // and the market of "报价类别". The frame shown, or null with LastError.
  childframe::CZQChildFrame* OpenStartPages();
  // The new-page command: the start pages; a message when none opens.
  void OnFileNew(QWidget* parent);
  // The open command: the page-file dialog, then the chosen file; a message when it fails.
  void OnFileOpen(QWidget* parent);
  // The page folder.
  std::string GetPageDirectory() const;

  // While deferred, opening a page does not run the frame's first-show step (the start-up runs it
  // once the program's data are up).
  void SetFirstShowDeferred(bool deferred) { m_firstShowDeferred = deferred; }
  const std::string& LastError() const { return m_lastError; }

 private:
  childframe::CZQChildFrame* NewPage(CZQMultiDocTemplate* pageTemplate);
  void RunFirstShow(childframe::CZQChildFrame& frame);
  bool Fail(std::string text);

  std::vector<std::unique_ptr<CZQMultiDocTemplate>> m_templates;
  std::map<std::int32_t, CZQMultiDocTemplate*> m_commandTemplates;
  bool m_firstShowDeferred = false;
  std::string m_lastError;
};

// The process's document manager (null before one is installed); the caller keeps it alive.
void InstallDocManager(CZQDocManager* manager);
CZQDocManager* GetDocManager();

// Opens or activates the page of a command id through the document manager; the frame, or null.
// Command -1 opens the default page kind, 30121 the main-menu page.
childframe::CZQChildFrame* OpenPageByCommand(std::int32_t command, bool activate, int value,
                                             std::int32_t* pageCommand);

// The page commands of the main frame for the active page: the page store's commands (new page,
// open page, save as, page properties, page-file picker, work spaces; PageStoreCommands.h), the
// split page, close and save; false for another command.
bool RunPageFileCommand(std::uint32_t command, QWidget* parent);

}  // namespace pages
