#include "pages/PageLayoutMenus.h"

#include <QtWidgets/QMenu>

#include <string>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "grids/controls/CoolTabHosts.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageStoreCommands.h"
#include "platform/PopupMenu.h"

namespace pages {
namespace {

constexpr const char* kDesignOnText = "开始设计版面";
constexpr const char* kDesignOffText = "退出设计版面";

// A system page (a page of the program's own kinds) keeps its layout: it is neither designed nor
// saved under its name.
bool IsSystemPageFrame(const childframe::CZQChildFrame& frame) {
  const CZQDoc* document = CZQDoc::OfFrame(&frame);
  return document == nullptr || IsSystemPageKindName(document->PageRecord().m_pageName, nullptr) != 0;
}

void AddItem(QMenu& menu, std::uint32_t command, const char* text, bool enabled) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  platform::SetCommandId(action, command);
  action->setEnabled(enabled);
}

// The items of the first sub-menu of 10192; those of the page's own layout need a page of the
// user's (a system page keeps its layout).
struct LayoutItem {
  std::uint32_t command;
  const char* text;
  bool ownPageOnly;
};
constexpr LayoutItem kLayoutDesignItems[] = {
    {kCommandLayoutDesign, "开始设计版面", true},
    {kCommandLayoutNew, "新建版面(&N)", false},
    {kCommandLayoutSave, "保存版面(&S)", true},
    {kCommandLayoutSaveAs, "另存版面为(&A)...", true},
    {kCommandLayoutOpen, "打开/删除版面(&O)...", false},
};

// The first sub-menu of 10192, its states against the active page frame.
void BuildLayoutDesignMenu(QMenu& bar) {
  QMenu& menu = *bar.addMenu(QStringLiteral("版面"));
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const bool own = frame != nullptr && !IsSystemPageFrame(*frame);
  const bool designing = frame != nullptr && IsLayoutDesignOn(*frame);
  for (const LayoutItem& item : kLayoutDesignItems) {
    const char* text = item.command == kCommandLayoutDesign && designing ? kDesignOffText : item.text;
    AddItem(menu, item.command, text, own || !item.ownPageOnly);
  }
  menu.addSeparator();
  menu.addAction(QStringLiteral("无"))->setEnabled(false);
}

}  // namespace

bool IsLayoutDesignOn(const childframe::CZQChildFrame& frame) {
  for (const CZQSplitViewBase* unit : frame.findChildren<CZQSplitViewBase*>()) {
    if (unit->HasViewFlag(kUnitDesignMode) != 0) return true;
  }
  return false;
}

bool RunLayoutCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  switch (command) {
    case kCommandLayoutDesign: {
      if (IsSystemPageFrame(frame)) return false;
      const bool on = !IsLayoutDesignOn(frame);
      for (CZQSplitViewBase* unit : frame.findChildren<CZQSplitViewBase*>()) {
        if (!unit->IsSplit()) unit->SetDesignMode(on);
      }
      return true;
    }
    case kCommandLayoutNew:
      NewPageWithDialog(&frame);
      return true;
    case kCommandLayoutSave:
    case kCommandLayoutSaveAs: {
      if (IsSystemPageFrame(frame)) return false;
      CZQDoc* document = CZQDoc::OfFrame(&frame);
      if (document == nullptr) return false;
      if (command == kCommandLayoutSaveAs) return SaveActivePageAs(&frame);
      return document->OnFileCommand(kCommandFileSave);
    }
    case kCommandLayoutOpen:
      OpenPageWithDialog(&frame);
      return true;
    default:
      return false;
  }
}

bool ShowPageLayoutMenu(QPoint screen) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return false;
  const bool own = !IsSystemPageFrame(*frame);
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(own ? controls::mf::kString : controls::mf::kGrayed, static_cast<int>(kCommandLayoutDesign),
                  IsLayoutDesignOn(*frame) ? kDesignOffText : kDesignOnText);
  menu.AppendMenu(own ? controls::mf::kString : controls::mf::kGrayed, static_cast<int>(kCommandLayoutSave), "版面保存");
  menu.AppendMenu(own ? controls::mf::kString : controls::mf::kGrayed, static_cast<int>(kCommandLayoutSaveAs),
                  "版面另存为...");
  menu.AppendMenu(controls::mf::kString, static_cast<int>(kCommandPageProperties), "版面设置...");
  const int chosen = menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kRightButton, screen.x(),
                                         screen.y(), frame);
  if (chosen == static_cast<int>(kCommandPageProperties)) {
    RunPageStoreCommand(kCommandPageProperties, frame);
  } else if (chosen > 0) {
    RunLayoutCommand(*frame, static_cast<std::uint32_t>(chosen));
  }
  return true;
}

void InstallPageLayoutMenus() {
  controls::RegisterMenuResource(kMenuLayoutDesign, &BuildLayoutDesignMenu);
  grids::InstallPageLayoutMenu(&ShowPageLayoutMenu);
}

}  // namespace pages
