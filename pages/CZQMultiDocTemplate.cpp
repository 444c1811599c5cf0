#include "pages/CZQMultiDocTemplate.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

#include "pages/FrameBarHost.h"
#include "pages/HtmlMainMenu.h"

#include <array>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "pages/CChildFrameSplit.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/PageFile.h"
#include "platform/RuntimeClass.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"

namespace pages {
namespace {

// The built-in page kinds with the view class and the frame of their pages.
constexpr std::array<PageKind, 20> kSystemPageKinds = {{
    {kDefaultPageCommand, "技术分析", "CViewQuote", PageFrameKind::kPage},
    {kQuoteBoardCommand, "动态显示牌", "CViewReport", PageFrameKind::kPage},
    {29856, "多图组合", "CViewMulti", PageFrameKind::kPage},
    {kMainMenuPageCommand, "主菜单", "CViewMenuPage", PageFrameKind::kPage},
    {28491, "资料浏览", "CViewInfo", PageFrameKind::kPage},
    {28691, "浏览器", "CZQHtmlManView", PageFrameKind::kPage},
    {26040, "特色资料浏览", "CViewSpecial", PageFrameKind::kPage},
    {26023, "明细表", "CViewDetail", PageFrameKind::kPage},
    {26024, "报表分析", "CViewReportAnalysis", PageFrameKind::kPage},
    {26025, "财务分析", "CViewFinanceAnalysis", PageFrameKind::kPage},
    {26041, "数据搜索页面", "CViewSearch", PageFrameKind::kPage},
    {kSplitPageCommand, "拆分页面", "CZQSplitViewBase", PageFrameKind::kSplit},
    {30649, "财务图示", "CZQGraphicFinanceView", PageFrameKind::kPage},
    {29899, "两股对比", "CViewCompare", PageFrameKind::kPage},
    {28496, "信息树浏览", "CInfoTreeDisp", PageFrameKind::kPage},
    {28497, "新拆分框架", "CZQSplitViewBase", PageFrameKind::kSplit},
    {28791, "板块热点追踪", "CViewBlockSortReport", PageFrameKind::kPage},
    {kArbitragePageCommand, "套利分析", "CViewTLFX", PageFrameKind::kPage},
    {29902, "LEVEL2走势", "CViewLevel2Quote", PageFrameKind::kPage},
    {28495, "锐进股票池", "CZQSplitViewBase", PageFrameKind::kSuperStock},
}};

constexpr std::array<const char*, 22> kPageViewClassNames = {
    "CViewCutPage",    "CViewQuote",      "CViewReport",         "CViewMulti",           "CViewMenuPage",    "CViewInfo",
    "CViewSpecial",    "CViewDetail",         "CViewReportAnalysis",  "CViewFinanceAnalysis",
    "CViewSearch",     "CZQSplitViewBase",    "CViewRight",           "CViewInfoIndex",   "CViewTopPage",
    "CViewSortReport", "CViewBlockSortReport", "CViewExternExePage", "CViewLevel2Quote", "CViewTLFX",
    "CViewGraphAnalyse", "CInfoTreeDisp"};

std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

childframe::CZQChildFrame* MakeFrame(PageFrameKind kind) {
  switch (kind) {
    case PageFrameKind::kSplit:
      return new CChildFrameSplit;
    case PageFrameKind::kSuperStock:
      return new CChildFrameSuperStock;
    case PageFrameKind::kPage:
      break;
  }
  return new childframe::CZQChildFrame;
}

// A new view of the class, only when the class is a view.
std::unique_ptr<views::CZQBaseView> MakeView(const char* className) {
  std::unique_ptr<platform::CObject> object =
      platform::CreateObjectByName(className, &views::CZQBaseView::kRuntimeClass);
  auto* view = dynamic_cast<views::CZQBaseView*>(object.get());
  if (view == nullptr) return nullptr;
  object.release();
  return std::unique_ptr<views::CZQBaseView>(view);
}

// The record of the user page whose own page file the path is (its name the file's stem, opened
// with this kind of page); false for a file that is no user page's.
bool StoredRecordOfFile(const std::string& path, std::int32_t command, settings::CPageInfo& record) {
  const QFileInfo file(QString::fromStdString(path));
  const std::string stem = file.completeBaseName().toStdString();
  settings::CPageInfo stored;
  if (stem.empty() || LoadPageRecordFromStore(stem, stored) != 1 || stored.m_pageId != command) return false;
  if (QFileInfo(QString::fromStdString(PageFilePathOf(stem))).absoluteFilePath() != file.absoluteFilePath()) return false;
  record = stored;
  return true;
}

}  // namespace

bool SamePageName(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

std::span<const PageKind> SystemPageKinds() { return kSystemPageKinds; }

std::span<const char* const> PageViewClassNames() { return kPageViewClassNames; }

const platform::CRuntimeClass* GetPageViewClass(std::string_view className) {
  for (const char* listed : kPageViewClassNames) {
    if (className == listed) return platform::FindRuntimeClass(listed);
  }
  return nullptr;
}

std::unique_ptr<views::CZQBaseView> CreatePageView(std::string_view className) {
  for (const char* listed : kPageViewClassNames) {
    if (className == listed) return MakeView(listed);
  }
  return nullptr;
}

std::int32_t LookupSystemPageKind(const std::string& name) {
  const std::string bare = WithoutExtension(name);
  for (const PageKind& kind : kSystemPageKinds) {
    if (SamePageName(bare, kind.name)) return kind.command;
  }
  return 0;
}

std::string GetSystemPageKindName(std::int32_t command) {
  for (const PageKind& kind : kSystemPageKinds) {
    if (kind.command == command) return kind.name;
  }
  return {};
}

int IsSystemPageKindName(std::string_view name, std::string* listing) {
  int found = 0;
  if (listing != nullptr) listing->assign("以下为系统页面名称:\r\n");
  int number = 0;
  for (const PageKind& kind : kSystemPageKinds) {
    if (listing != nullptr) {
      listing->append(QStringLiteral("   (%1)、%2\r\n").arg(++number, 2).arg(QString::fromUtf8(kind.name)).toStdString());
    }
    if (found == 0 && SamePageName(std::string(name), kind.name)) {
      found = 1;
      if (listing == nullptr) break;
    }
  }
  return found;
}

bool CZQMultiDocTemplate::IsAvailable() const {
  const platform::CRuntimeClass* record = platform::FindRuntimeClass(m_kind.viewClass);
  if (record == nullptr && m_kind.command == kDefaultPageCommand) record = platform::FindRuntimeClass(kPlainPageViewClass);
  return record != nullptr && record->create != nullptr && record->IsDerivedFrom(&views::CZQBaseView::kRuntimeClass);
}

CZQDoc* CZQMultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible, std::string* error) {
  // A file that no page can take is refused before a page is made for it.
  if (!path.empty() && !CheckPageFile(path, error)) return nullptr;
  std::unique_ptr<views::CZQBaseView> view = IsAvailable() ? MakeView(m_kind.viewClass) : nullptr;
  // The main menu shows the HTML home page when one is there, else the keyboard menu.
  if (m_kind.command == kMainMenuPageCommand && UseHtmlMainMenu()) {
    if (std::unique_ptr<views::CZQBaseView> htmlView = MakeView(kHtmlMainMenuViewClass)) view = std::move(htmlView);
  }
  // The default page opens as a plain page view until its own page view is there.
  if (view == nullptr && IsAvailable()) view = MakeView(kPlainPageViewClass);
  if (view == nullptr) {
    if (error != nullptr) *error = std::string("「") + m_kind.name + "」页面暂不可用";
    return nullptr;
  }
  childframe::CZQChildFrame* frame = MakeFrame(m_kind.frame);
  frame->setWindowTitle(QString::fromUtf8(m_kind.name));
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  views::CZQBaseView* pageView = view.release();
  layout->addWidget(pageView);
  frame->AddView(pageView);
  frame->SetActiveView(pageView);
  // The bars of the page's own kind beside it (docked in the frame).
  CreatePageControlBars(*frame, *pageView);
  CZQDoc* document = CZQDoc::Attach(*frame, {pageView}, this);
  // A user page's own file comes back as that page: under its name, with what the page store keeps
  // for it (the links between its units, its tables' fields).
  settings::CPageInfo record;
  record.m_pageName = m_kind.name;
  record.m_pageId = m_kind.command;
  const bool stored = !path.empty() && StoredRecordOfFile(path, m_kind.command, record);
  document->SetPageRecord(record, stored);
  if (stored) frame->setWindowTitle(QString::fromStdString(record.m_pageName));

  // The page that was active before, to become active again when the file is refused.
  const QPointer<childframe::CZQChildFrame> activeBefore = childframe::GetActiveChildFrame();
  QPointer<QMdiSubWindow> subBefore;
  QMdiSubWindow* sub = nullptr;
  if (CMainFrame* main = CMainFrame::Instance(); main != nullptr && makeVisible) {
    if (main->MdiArea() != nullptr) subBefore = main->MdiArea()->activeSubWindow();
    sub = main->AddPageFrame(frame);
  }
  pageView->OnActivateView(true);
  if (!path.empty() && !document->OnOpenDocument(path)) {
    if (error != nullptr) *error = document->LastError();
    // The page made for the file goes again; nothing else was touched.
    if (sub != nullptr) {
      sub->setAttribute(Qt::WA_DeleteOnClose, false);
      delete sub;
    } else {
      delete frame;
    }
    if (CMainFrame* main = CMainFrame::Instance(); main != nullptr && main->MdiArea() != nullptr && !subBefore.isNull()) {
      main->MdiArea()->setActiveSubWindow(subBefore);
    }
    if (!activeBefore.isNull()) activeBefore->NoteActivated();
    return nullptr;
  }
  return document;
}

childframe::CZQChildFrame* CZQMultiDocTemplate::OpenPageFile(const settings::CPageInfo& record, std::string* error) {
  const std::string path = PageFilePathOf(record.m_pageName);
  if (path.empty()) {
    if (error != nullptr) *error = "页面名称无效";
    return nullptr;
  }
  CZQDoc* document = OpenDocumentFile(path, true, error);
  return document != nullptr ? document->Frame() : nullptr;
}

std::vector<CZQDoc*> CZQMultiDocTemplate::Documents() const {
  std::vector<CZQDoc*> documents;
  for (CZQDoc* document : CZQDoc::AllDocuments()) {
    if (document->Template() == this) documents.push_back(document);
  }
  return documents;
}

}  // namespace pages
