#include "tools/sampledata/SampleBrowserUnitPage.h"

#include <filesystem>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "html/CZQHtmlManView.h"
#include "pages/CPageConfigStore.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "settings/CPageInfo.h"
#include "tools/sampledata/HtmlPages.h"

namespace sampledata {
namespace {

namespace fs = std::filesystem;

bool WriteBrowserUnitPageFile(const std::string& path, std::string* error) {
  pages::RegisterSplitPageViews();
  html::RegisterHtmlManView();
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
  views::CZQBaseView* view = unit != nullptr ? unit->AddTab("CZQHtmlManView", kSampleRelationName, 0) : nullptr;
  auto* browser = dynamic_cast<html::CZQHtmlManView*>(view);
  if (browser == nullptr) {
    *error = "no browser page";
    return false;
  }
  const std::string sample = "file://" + foundation::GetPathByKind(foundation::path_kind::kSelfMenu) +
                             kBrowserSampleFileName + "?code=%s";
  browser->SetRelation(kSampleRelationName, sample);
  // The page opens filling the page area.
  frame->setWindowState(Qt::WindowMaximized);
  if (!document->OnSaveDocument(path)) {
    *error = document->LastError();
    return false;
  }
  return true;
}

}  // namespace

bool WriteSampleBrowserUnitPage(bool force, std::string* error) {
  const std::string path = pages::PageFilePathOf(kSampleBrowserUnitPageName);
  std::error_code ec;
  if (!force && fs::exists(path, ec)) return true;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (!WriteBrowserUnitPageFile(path, error)) return false;
  settings::CPageInfo record;
  record.m_pageName = kSampleBrowserUnitPageName;
  record.m_pageId = pages::kSplitPageCommand;
  record.m_description = "浏览器单元与关联字串";
  if (pages::GetPageConfigStore().WritePageRecord(&record, 1) == 0) {
    *error = "cannot write the record of " + std::string(kSampleBrowserUnitPageName);
    return false;
  }
  return true;
}

}  // namespace sampledata
