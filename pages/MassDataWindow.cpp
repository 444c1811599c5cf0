#include "pages/MassDataWindow.h"

#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"

namespace pages {
namespace {

MassDataWindowMaker& Maker() {
  static MassDataWindowMaker maker;
  return maker;
}

}  // namespace

MassDataWindowMaker InstallMassDataWindow(MassDataWindowMaker maker) {
  MassDataWindowMaker before = std::move(Maker());
  Maker() = std::move(maker);
  return before;
}

bool ShowMassDataDialog(CViewCutPage& page) {
  if (!Maker()) {
    platform::MessageBox(&page, "「大单」暂不可用");
    return false;
  }
  return Maker()(&page);
}

}  // namespace pages
