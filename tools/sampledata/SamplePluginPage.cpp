#include "tools/sampledata/SamplePluginPage.h"

#include <filesystem>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "pages/CViewExternDllPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "settings/CurrentStock.h"

namespace sampledata {
namespace {

namespace fs = std::filesystem;

// The instrument the plug-in page starts with.
constexpr foundation::MarketType kShanghaiStocks = 0x1101;
constexpr const char* kStartCode = "600000";

bool WritePage(const std::string& path, std::string* error) {
  pages::RegisterSplitPageViews();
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
  views::CZQBaseView* view = unit != nullptr ? unit->AddTab("CViewExternDllPage", "插件示例", 0) : nullptr;
  auto* plugin = dynamic_cast<pages::CViewExternDllPage*>(view);
  if (plugin == nullptr || !plugin->SetPluginFile(kSamplePluginFile)) {
    *error = "no plug-in page";
    return false;
  }
  settings::CodeRecord code;
  code.code = foundation::StockCode(kShanghaiStocks, kStartCode);
  plugin->AssignCodeRecord(code);
  // The page opens filling the page area.
  frame->setWindowState(Qt::WindowMaximized);
  if (!document->OnSaveDocument(path)) {
    *error = document->LastError();
    return false;
  }
  return true;
}

}  // namespace

bool InstallExternLibrary(const std::string& libraryFolder, const std::string& file, std::string* error) {
  std::error_code ec;
  const fs::path library = fs::path(libraryFolder) / file;
  const fs::path plugins(foundation::GetPathByKind(foundation::path_kind::kExternDll));
  if (!fs::is_regular_file(library, ec)) return true;
  // Copied beside and renamed into place: a terminal that has the old copy loaded keeps it whole.
  const fs::path installed = plugins / file;
  const fs::path partial = plugins / (file + ".new");
  fs::create_directories(plugins, ec);
  if (!ec) fs::copy_file(library, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, installed, ec);
  if (ec) {
    *error = "cannot install " + library.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool InstallSamplePlugin(const std::string& libraryFolder, bool force, std::string* error) {
  std::error_code ec;
  if (!InstallExternLibrary(libraryFolder, kSamplePluginFile, error)) return false;
  const fs::path pageFolder(foundation::GetPathByKind(foundation::path_kind::kSelfDir));
  const fs::path page = pageFolder / kSamplePluginPageFile;
  if (!force && fs::exists(page, ec)) return true;
  fs::create_directories(pageFolder, ec);
  return WritePage(page.string(), error);
}

}  // namespace sampledata
