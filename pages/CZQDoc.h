#pragma once
// The page document: one page frame with its views, saved to and loaded from a page file
// (".qte": the view count, the version, each view's own data in view order, then the frame's
// window placement). Loading is all or nothing: a page file that does not fit the page, is cut
// short or malformed is refused with a reason, and the views keep what they showed before.
// Saving writes the whole file beside the old one and renames it into place. The document lives
// as long as its frame. User-interface thread only.

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/PageFile.h"
#include "settings/CPageInfo.h"

namespace platform {
class Archive;
}  // namespace platform

namespace views {
class CZQBaseView;
class CFrameCodeList;
class CCodeListProvider;
}  // namespace views

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace pages {

class CZQMultiDocTemplate;

// Commands of the document.
inline constexpr std::uint32_t kCommandFileNew = 57600;
inline constexpr std::uint32_t kCommandFileOpen = 57601;
inline constexpr std::uint32_t kCommandFileClose = 57602;
inline constexpr std::uint32_t kCommandFileSave = 57603;
inline constexpr std::uint32_t kCommandFileSaveAs = 57604;

// Actions of CZQDoc::OpenPageInfo.
inline constexpr int kPageActionSave = 1;
inline constexpr int kPageActionSaveAlways = 2;
inline constexpr int kPageActionClose = 4;

class CZQDoc {
 public:
  // Makes the document of a frame and its views; the frame owns it from then on (it goes when the
  // frame goes). `pageTemplate` may be null for a page that no template opened.
  static CZQDoc* Attach(childframe::CZQChildFrame& frame, std::vector<views::CZQBaseView*> views,
                        CZQMultiDocTemplate* pageTemplate);
  // The document of a frame; null when the frame has none.
  static CZQDoc* OfFrame(const QWidget* frame);
  // Every live document, oldest first.
  static std::vector<CZQDoc*> AllDocuments();
  ~CZQDoc();
  CZQDoc(const CZQDoc&) = delete;
  CZQDoc& operator=(const CZQDoc&) = delete;

  CZQMultiDocTemplate* Template() const { return m_template; }
  childframe::CZQChildFrame* Frame() const { return m_frame.data(); }
  // The live views of the page, in view order.
  std::vector<views::CZQBaseView*> Views() const;
  // The view that shows the page: the first view, or the chart pane inside it that the frame took
  // as its page when the view split off a side pane; null for a page without views.
  views::CZQBaseView* ShownPageView() const;
  // The instrument lists of the page frame that the page's views step through.
  views::CCodeListProvider* CodeList() const;

  // The page file layout; false (with LastError) when a load does not fit or is cut short. A load
  // reads into the views as it goes: OnOpenDocument is what keeps them whole on failure.
  bool Serialize(platform::Archive& archive);
  // Loads a page file into the page. A file of length 0 leaves the page as it is. On failure the
  // views are as before, nothing else changed, and LastError says why.
  bool OnOpenDocument(const std::string& path);
  // Writes the page to a file (whole, through a temporary file); false with LastError.
  bool OnSaveDocument(const std::string& path);
  // Closes the page unless it is the last page while the program runs; false when refused.
  bool OnCloseDocument();
  // Saves or closes the page for a page record (the file is the page folder + name + ".qte").
  bool OpenPageInfo(const settings::CPageInfo* record, int action);
  // The file commands 57602 (close), 57603 (save) and 57604 (save as); false for other ids.
  bool OnFileCommand(std::uint32_t command);

  // The page record the page was opened by. A page opened by its name is valid: it is written
  // back to its page file when it closes.
  const settings::CPageInfo& PageRecord() const { return m_record; }
  bool IsPageRecordValid() const { return m_recordValid; }
  void SetPageRecord(const settings::CPageInfo& record, bool valid);
  // The page-save question of a valid named page before it closes (CPageInfo::ConfirmSave over its
  // frame): a refusal keeps its stored page as it was. 0 for a page without a valid record.
  int ConfirmSave();

  const std::string& PathName() const { return m_path; }
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }
  // 1 until a page file did not fit the page.
  int LoadResult() const { return m_loadResult; }
  const std::string& LastError() const { return m_lastError; }

  // Runs when the frame is asked to close: false (the frame stays) for the last page while the
  // program runs; otherwise writes a valid named page back to its file and answers true.
  bool PrepareClose();

 private:
  CZQDoc(childframe::CZQChildFrame& frame, std::vector<views::CZQBaseView*> views, CZQMultiDocTemplate* pageTemplate);
  bool Fail(std::string text);
  // Saves to the path through the save dialog when it is empty; false when cancelled or failed.
  bool DoSave(std::string path, bool replaceName);

  CZQMultiDocTemplate* m_template;
  QPointer<childframe::CZQChildFrame> m_frame;
  std::vector<QPointer<views::CZQBaseView>> m_views;
  std::unique_ptr<views::CFrameCodeList> m_codeList;
  settings::CPageInfo m_record;
  bool m_recordValid = false;
  std::string m_path;
  bool m_modified = false;
  int m_loadResult = 1;
  std::string m_lastError;
  // The placement a load read, applied once the whole file has been read.
  bool m_hasReadPlacement = false;
  WindowPlacement m_readPlacement;
};

// Runs after a page file has loaded into a page, with dispatching on again: the frame asks for its
// page's data anew and makes its view current. Installed with the frame's data requests; until
// then a loaded page asks for nothing by itself.
using PageLoadedHook = std::function<void(childframe::CZQChildFrame& frame)>;
void InstallPageLoadedHook(PageLoadedHook hook);

// The profile value "LastOpenDoc" of the section "System": the last page file opened or saved.
void SetLastOpenDocument(const std::string& path);
std::string LastOpenDocument();

// The shutdown flag, set once the main frame closes: then the last page may close too.
void SetShuttingDown(bool on);
bool IsShuttingDown();
// Whether a page frame may close now: while shutting down, while every page is being closed, or
// when another page frame is open.
bool CanClosePage(const QWidget* frame);

// Closes every page frame but the one to keep (every one for null); while it runs the closing
// flag is on. The number of frames that closed.
int CloseAllPages(const QWidget* keep);
bool IsClosingAllPages();
// The page frames open in the main frame's page area, in their order there.
std::vector<childframe::CZQChildFrame*> OpenPageFrames();

}  // namespace pages
