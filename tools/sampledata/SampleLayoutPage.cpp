#include "tools/sampledata/SampleLayoutPage.h"

#include <filesystem>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "pages/CViewGraphAnalyse.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"

namespace sampledata {
namespace {

namespace fs = std::filesystem;

bool WriteLayoutFile(const std::string& path, std::string* error) {
  pages::RegisterSplitPageViews();
  pages::RegisterQuotePageViews();
  const pages::PageKind* splitKind = nullptr;
  for (const pages::PageKind& kind : pages::SystemPageKinds()) {
    if (kind.command == pages::kSplitPageCommand) splitKind = &kind;
  }
  if (splitKind == nullptr) {
    *error = "no split page kind";
    return false;
  }
  pages::CZQMultiDocTemplate splitPages(*splitKind);
  std::string reason;
  pages::CZQDoc* document = splitPages.OpenDocumentFile({}, false, &reason);
  if (document == nullptr) {
    *error = "split page: " + reason;
    return false;
  }
  // The frame owns the document and its views.
  std::unique_ptr<childframe::CZQChildFrame> frame(document->Frame());
  auto* unit = dynamic_cast<pages::CZQSplitViewBase*>(document->Views().front());
  if (unit == nullptr || !unit->InsertUnit(pages::UnitSplit::kColumns, false)) {
    *error = "the layout's unit does not split";
    return false;
  }
  for (pages::CZQSplitViewBase* leaf : unit->LeafUnits()) {
    if (leaf->AddTab("CViewQuote", "分时走势", 0) == nullptr) {
      *error = "no quote page in a unit";
      return false;
    }
  }
  frame->setWindowState(Qt::WindowMaximized);
  if (!document->OnSaveDocument(path)) {
    *error = document->LastError();
    return false;
  }
  return true;
}

}  // namespace

bool WriteSampleLayoutPage(bool force, std::string* error) {
  const std::string path =
      foundation::GetPathByKind(foundation::path_kind::kSplitStockPoolDir) + kSampleLayoutFileName;
  std::error_code ec;
  if (!force && fs::exists(path, ec)) return true;
  fs::create_directories(fs::path(path).parent_path(), ec);
  return WriteLayoutFile(path, error);
}

}  // namespace sampledata
