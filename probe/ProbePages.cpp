// The probe's look at the user pages: the start command the active page frame took, and the
// main-menu page with its level, entries and the points of its entries.

#include <cmath>
#include <string>

#include "charts/objects/CDrawList.h"
#include "childframe/CZQChildFrame.h"
#include "commands/FunctionCommands.h"
#include "pages/CViewMenuPage.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

const pages::CViewMenuPage* ActiveMenuPage() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return nullptr;
  return dynamic_cast<const pages::CViewMenuPage*>(platform::Window::FromHandle(frame->ActiveView()));
}

QPoint MenuScreenPoint(const pages::CViewMenuPage& page, QPoint logical) {
  const QPoint device(static_cast<int>(std::lround(logical.x() * page.logicalDpiX() / 100.0)),
                      static_cast<int>(std::lround(logical.y() * page.logicalDpiY() / 100.0)));
  return page.mapToGlobal(device);
}

}  // namespace

std::string LastFunctionReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return "lastfunction " + std::to_string(frame != nullptr ? commands::LastFunctionCommand(*frame) : 0);
}

std::string MenuPageReport() {
  const pages::CViewMenuPage* page = ActiveMenuPage();
  if (page == nullptr) return "menupage -";
  const charts::CDrawList* list = page->List();
  std::string line = "menupage " + std::to_string(page->LevelPath().size()) + " " +
                     std::to_string(page->SelectedEntry()) + " " +
                     (list != nullptr ? std::to_string(list->Columns()) + "x" + std::to_string(list->Rows()) : "-") +
                     " " + page->Title();
  for (const std::string& entry : page->Entries()) line += "|" + entry;
  return line;
}

std::optional<QPoint> MenuPagePoint(const QStringList& words) {
  const pages::CViewMenuPage* page = ActiveMenuPage();
  const charts::CDrawList* list = page != nullptr ? page->List() : nullptr;
  if (list == nullptr) return std::nullopt;
  if (words.value(1) == QStringLiteral("menuentry")) {
    // The middle of an entry's text.
    const QRect text = list->TextRect(words.value(2).toInt());
    if (text.isEmpty()) return std::nullopt;
    return MenuScreenPoint(*page, text.center());
  }
  // "menublank": beside the entries, in the list's row band left of the first entry's text.
  const QRect first = list->TextRect(0);
  if (first.isEmpty() || first.left() < 40) return std::nullopt;
  return MenuScreenPoint(*page, QPoint(first.left() / 4, first.center().y()));
}

}  // namespace probe
