#include "tools/sampledata/SampleBrowserUnitPage.h"

#include <cstdint>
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

// The unit numbers of the page's two units, which the page record links.
struct UnitNumbers {
  int content = 0;
  int browser = 0;
};

bool WriteBrowserUnitPageFile(const std::string& path, UnitNumbers& numbers, std::string* error) {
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
  auto* top = dynamic_cast<pages::CZQSplitViewBase*>(document->Views().front());
  // Two units side by side: an empty one on the left for the user's content, the browser on the
  // right.
  if (top == nullptr || !top->InsertUnit(pages::UnitSplit::kColumns, false) || top->LeafUnits().size() != 2) {
    *error = "cannot split the page";
    return false;
  }
  pages::CZQSplitViewBase* unit = top->LeafUnits()[1];
  numbers.content = top->LeafUnits()[0]->GetUnitNumber();
  numbers.browser = unit->GetUnitNumber();
  views::CZQBaseView* view = unit->AddTab("CZQHtmlManView", kSampleRelationName, 0);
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
  UnitNumbers numbers;
  if (!WriteBrowserUnitPageFile(path, numbers, error)) return false;
  settings::CPageInfo record;
  record.m_pageName = kSampleBrowserUnitPageName;
  record.m_pageId = pages::kSplitPageCommand;
  record.m_description = "浏览器单元与关联字串";
  // The units are linked both ways (the page numbers its units anew when it opens, in an order of
  // its own): the left unit's instrument goes on to the browser.
  pages::CPageConfigStore& store = pages::GetPageConfigStore();
  if (store.WritePageRecord(&record, 1) == 0 ||
      store.WriteLinkedUnits(static_cast<std::uint16_t>(numbers.content), {numbers.browser}, &record) == 0 ||
      store.WriteLinkedUnits(static_cast<std::uint16_t>(numbers.browser), {numbers.content}, &record) == 0) {
    *error = "cannot write the record of " + std::string(kSampleBrowserUnitPageName);
    return false;
  }
  return true;
}

}  // namespace sampledata
