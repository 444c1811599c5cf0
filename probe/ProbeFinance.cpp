// The probe's reports of the finance graphics page and of the colour palette's desktop colours.

#include <string>

#include "childframe/CZQChildFrame.h"
#include "controls/FOSysColors.h"
#include "pages/CZQGraphicFinanceView.h"
#include "probe/ProbeReports.h"

namespace probe {

std::string FinanceReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  auto* page = frame != nullptr ? dynamic_cast<pages::CZQGraphicFinanceView*>(pages::FramePageView(*frame)) : nullptr;
  if (page == nullptr) return "finance -";
  std::string line = "finance first=" + std::to_string(page->FirstItem()) +
                     " records=" + std::to_string(page->Records().size()) + " dates=";
  for (std::size_t i = 0; i < page->Records().size(); ++i) {
    line += (i > 0 ? "," : "") + std::to_string(pages::FinanceRecordDate(page->Records()[i]));
  }
  line += " charts=";
  bool first = true;
  for (const auto& figure : page->Figures()) {
    line += first ? "" : ";";
    first = false;
    if (figure->Title().empty()) {
      line += "-";
      continue;
    }
    line += figure->Title() + ":";
    for (int i = 0; i < static_cast<int>(figure->Items().size()); ++i) {
      std::string date;
      std::string value;
      figure->GetItemTexts(i, date, value);
      line += (i > 0 ? "/" : "") + value;
    }
  }
  return line + " title=" + page->GetTitleText();
}

namespace {

std::string Rgb(controls::ColorRef c) {
  return std::to_string(controls::RedOf(c)) + "," + std::to_string(controls::GreenOf(c)) + "," +
         std::to_string(controls::BlueOf(c));
}

}  // namespace

std::string SysColorsReport() {
  const controls::CFOSysColors& c = controls::theFOSysColors;
  return "syscolors face=" + Rgb(c.face) + " shadow=" + Rgb(c.shadow) + " darkshadow=" + Rgb(c.edgeDarkShadow) +
         " edgeshadow=" + Rgb(c.edgeShadow) + " highlight=" + Rgb(c.edgeHighlight) + " light=" + Rgb(c.edgeLight) +
         " frame=" + Rgb(c.edgeFrame) + " desktopface=" + Rgb(controls::GetSysColor(controls::SysColor::ButtonFace));
}

}  // namespace probe
