#pragma once
// The document template of one page kind: the command id that opens the kind, its name, the
// class of the page view and the kind of frame that hold its pages. A template opens new pages
// and page files of its kind and knows its open documents. Page views come from their run-time
// class records: a kind whose view class is not registered opens nothing and says so.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "settings/CPageInfo.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace views {
class CZQBaseView;
}  // namespace views

namespace platform {
struct CRuntimeClass;
}  // namespace platform

namespace pages {

class CZQDoc;

// The frame class of a page kind.
enum class PageFrameKind { kPage, kSplit, kSuperStock };

// One page kind.
struct PageKind {
  std::int32_t command = 0;
  const char* name = "";
  const char* viewClass = "";
  PageFrameKind frame = PageFrameKind::kPage;
};

// Command ids the page code itself tells apart.
inline constexpr std::int32_t kDefaultPageCommand = -1;
inline constexpr std::int32_t kQuoteBoardCommand = 26201;
inline constexpr std::int32_t kStartCommand = 26203;
inline constexpr std::int32_t kSplitPageCommand = 26043;
inline constexpr std::int32_t kArbitragePageCommand = 30058;
inline constexpr std::int32_t kMainMenuPageCommand = 30121;
inline constexpr std::int32_t kIntradayTrendCommand = 30013;
// The page view a default page opens as while its own view class is not there.
inline constexpr const char* kPlainPageViewClass = "CViewCutPage";

// The twenty built-in page kinds, in their fixed order.
std::span<const PageKind> SystemPageKinds();
// The command id of a built-in kind by name (letter case aside, an extension ignored); 0 for none.
std::int32_t LookupSystemPageKind(const std::string& name);
// The name of the built-in kind of a command id; empty for none.
std::string GetSystemPageKindName(std::int32_t command);
// 1 when the name is one of the built-in kinds, else 0; with a listing, the list of their names.
int IsSystemPageKindName(std::string_view name, std::string* listing);

// Page names match without regard to letter case.
bool SamePageName(std::string_view a, std::string_view b);

// The classes a page file may name for the views inside a page view.
std::span<const char* const> PageViewClassNames();
// The run-time class of a listed page-view class; null for any other name or a class not there.
const platform::CRuntimeClass* GetPageViewClass(std::string_view className);
// A new view of a class that a page file names: only a listed page-view class that is there and
// is a view; null for any other name.
std::unique_ptr<views::CZQBaseView> CreatePageView(std::string_view className);

class CZQMultiDocTemplate {
 public:
  explicit CZQMultiDocTemplate(const PageKind& kind) : m_kind(kind) {}
  CZQMultiDocTemplate(const CZQMultiDocTemplate&) = delete;
  CZQMultiDocTemplate& operator=(const CZQMultiDocTemplate&) = delete;

  std::int32_t CommandId() const { return m_kind.command; }
  const char* Name() const { return m_kind.name; }
  const char* ViewClass() const { return m_kind.viewClass; }
  PageFrameKind FrameKind() const { return m_kind.frame; }
  // Whether the page view of the kind can be made (its class is there and is a view).
  bool IsAvailable() const;
  // The file filter of the page files this template opens.
  static std::string FileFilter() { return "页面文件 (*.qte)"; }

  // Opens a new page (empty path) or a page file in a new page of this kind, in the main frame's
  // page area when there is one; the document, or null with the reason in `error` (a kind whose view
  // class is not registered, a page file that cannot be read: then no page is left behind).
  CZQDoc* OpenDocumentFile(const std::string& path, bool makeVisible, std::string* error);
  // Opens the page file of a page record; its frame, or null with the reason in `error`.
  childframe::CZQChildFrame* OpenPageFile(const settings::CPageInfo& record, std::string* error);
  // The open documents of this template, oldest first.
  std::vector<CZQDoc*> Documents() const;

 private:
  PageKind m_kind;
};

}  // namespace pages
