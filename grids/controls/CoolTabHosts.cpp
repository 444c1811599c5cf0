#include "grids/controls/CoolTabHosts.h"

#include <QtCore/QString>

#include <array>
#include <utility>

#include "platform/MessageBox.h"

namespace grids {
namespace {

template <typename Hook>
Hook& Slot() {
  static Hook hook;
  return hook;
}

}  // namespace

void InstallInfoTabListFolder(InfoTabListFolder folder) { Slot<InfoTabListFolder>() = std::move(folder); }
void InstallTabManageDialog(TabManageDialog dialog) { Slot<TabManageDialog>() = std::move(dialog); }
void InstallBlockWizard(BlockWizardDialog dialog) { Slot<BlockWizardDialog>() = std::move(dialog); }
void InstallHtmlPageOpener(HtmlPageOpener opener) { Slot<HtmlPageOpener>() = std::move(opener); }
void InstallInfoPageOpener(InfoPageOpener opener) { Slot<InfoPageOpener>() = std::move(opener); }
void InstallPageLayoutMenu(PageLayoutMenu menu) { Slot<PageLayoutMenu>() = std::move(menu); }
void InstallOrderLinkOpener(OrderLinkOpener opener) { Slot<OrderLinkOpener>() = std::move(opener); }

const InfoTabListFolder& InfoTabListFolderSlot() { return Slot<InfoTabListFolder>(); }
const TabManageDialog& TabManageDialogSlot() { return Slot<TabManageDialog>(); }
const BlockWizardDialog& BlockWizardSlot() { return Slot<BlockWizardDialog>(); }
const HtmlPageOpener& HtmlPageOpenerSlot() { return Slot<HtmlPageOpener>(); }
const InfoPageOpener& InfoPageOpenerSlot() { return Slot<InfoPageOpener>(); }
const PageLayoutMenu& PageLayoutMenuSlot() { return Slot<PageLayoutMenu>(); }
const OrderLinkOpener& OrderLinkOpenerSlot() { return Slot<OrderLinkOpener>(); }

void SayNotAvailable(QWidget* parent, std::string_view name) {
  platform::MessageBox(parent, "「" + std::string(name) + "」暂不可用",
                       {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
}

int GetUrlOpenKind(std::string_view word) {
  static constexpr std::array<const char*, 6> kWords = {"url", "urlie", "txt", "xiadan", "urlnotBar", "urlclose"};
  const QString text = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    if (text.compare(QLatin1String(kWords[i]), Qt::CaseInsensitive) == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace grids
