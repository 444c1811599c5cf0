#include "tools/sampledata/SampleHomePage.h"

#include <filesystem>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "pages/CFLHomeView.h"
#include "pages/CPageConfigStore.h"
#include "pages/CViewSortReport.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "settings/CPageInfo.h"

namespace sampledata {
namespace {

namespace fs = std::filesystem;

bool WriteHomePageFile(const std::string& path, std::string* error) {
  pages::RegisterSplitPageViews();
  pages::RegisterRankingPageViews();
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
  views::CZQBaseView* view = unit != nullptr ? unit->AddTab(pages::kHomeViewClass, kSampleHomePageName, 0) : nullptr;
  if (dynamic_cast<pages::CFLHomeView*>(view) == nullptr) {
    *error = "no home view";
    return false;
  }
  // The page opens filling the page area.
  frame->setWindowState(Qt::WindowMaximized);
  if (!document->OnSaveDocument(path)) {
    *error = document->LastError();
    return false;
  }
  return true;
}

}  // namespace

bool WriteSampleHomePage(bool force, std::string* error) {
  const std::string path = pages::PageFilePathOf(kSampleHomePageName);
  std::error_code ec;
  if (!force && fs::exists(path, ec)) return true;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (!WriteHomePageFile(path, error)) return false;
  settings::CPageInfo record;
  record.m_pageName = kSampleHomePageName;
  record.m_pageId = pages::kSplitPageCommand;
  record.m_description = "板块指数、成份股与分时走势";
  if (pages::GetPageConfigStore().WritePageRecord(&record, 1) == 0) {
    *error = "cannot write the record of " + std::string(kSampleHomePageName);
    return false;
  }
  return true;
}

}  // namespace sampledata
