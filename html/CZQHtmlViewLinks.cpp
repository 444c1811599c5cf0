// The code links of the main HTML view ("kind;parameter"), the application's code-link addresses
// and the add-user form of the HTML dialog.

#include <QFileInfo>
#include <QUrl>

#include <string>
#include <string_view>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQHtmlView.h"
#include "html/LinkCommands.h"
#include "marketdata/StockLookup.h"
#include "platform/FileBytes.h"
#include "platform/WebLinks.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace html {
namespace {

constexpr std::uint16_t kChooseInstrumentMode = 0x800;
constexpr std::uint16_t kChooseListMode = 0x1000;
constexpr foundation::MarketType kShanghaiAShares = 0x1101;
constexpr std::int32_t kListOption = 0x8000;
constexpr std::int32_t kOtherMarketOption = 0x100;
constexpr std::int32_t kOtherMarketDefault = 0x140;
constexpr int kMultiChartMark = 'J';
constexpr int kFirstIndexKind = 16;
constexpr int kLastIndexKind = 34;
constexpr std::string_view kInfoLinkName = "ORV_GET_ORVMAIN";

ContractChooser& Chooser() {
  static ContractChooser chooser;
  return chooser;
}

bool ChooseContract(std::uint16_t mode, settings::CodeRecord& record) {
  return Chooser() ? Chooser()(mode, record) : false;
}

}  // namespace

ContractChooser InstallContractChooser(ContractChooser chooser) {
  ContractChooser before = std::move(Chooser());
  Chooser() = std::move(chooser);
  return before;
}

bool CZQHtmlView::OpenCodeLink(const std::string& text) {
  const LinkServices& services = GetLinkServices();
  if (text.empty() || !services.hasActiveFrame || !services.hasActiveFrame()) return false;
  const std::size_t split = text.find(';');
  const int kind = LeadingNumber(std::string_view(text).substr(0, split));
  const bool hasParameter = split != std::string::npos && split + 1 < text.size();
  const std::int32_t parameter = hasParameter ? LeadingNumber(std::string_view(text).substr(split + 1)) : 0;

  settings::CodeRecord record;
  record.Clear();
  record.kind = kind;
  bool taken = false;
  std::int32_t pageCommand = 0;
  switch (kind) {
    case 36:
    case 96:
    case kTechKind:
      record.flags = hasParameter ? (parameter & 0xFFFF) : kTrendOption;
      taken = ChooseContract(kChooseInstrumentMode, record);
      break;
    case kReportKind:
      record.flags = hasParameter ? (parameter | kListOption) : kMarketListOption;
      record.code.marketType = kShanghaiAShares;
      taken = ChooseContract(kChooseListMode, record);
      pageCommand = kReportPageCommand;
      break;
    case 256:
      record.flags = hasParameter ? (parameter | kListOption) : kMarketListOption;
      record.code.marketType = kShanghaiAShares;
      taken = ChooseContract(kChooseListMode, record);
      record.code.code.fill('\0');
      pageCommand = kMultiChartPageCommand;
      break;
    case 272:
      record.flags = hasParameter ? (parameter | kOtherMarketOption) : kOtherMarketDefault;
      record.code.marketType = kShanghaiAShares;
      taken = ChooseContract(kChooseListMode, record);
      pageCommand = (record.flags & 0xFF) == kMultiChartMark ? kMultiChartPageCommand : kReportPageCommand;
      break;
    case 80:
      record.flags = parameter;
      taken = hasParameter;
      break;
    default: break;
  }
  if (!taken && kind >= kFirstIndexKind && kind <= kLastIndexKind) {
    if (const foundation::CStockRecord* index = marketdata::GetIndexStock(kind)) {
      record.code = index->Code();
      taken = true;
    }
  }
  if (!taken) return false;
  m_codeRecord = record;
  views::CZQView* view = nullptr;
  if (pageCommand != 0 && services.openPageView) {
    view = services.openPageView(pageCommand);
    // The multi-chart page shows nothing without its page view.
    if (view == nullptr && pageCommand == kMultiChartPageCommand) return false;
  }
  if (view == nullptr && services.openPageView) view = services.openPageView(kDefaultPageCommand);
  if (view == nullptr) return false;
  if (services.showRecord) services.showRecord(view, record);
  return true;
}

bool IsInfoLinkAddress(std::string_view address) {
  const std::size_t mark = address.find('?');
  if (mark == std::string_view::npos || mark < kInfoLinkName.size()) return false;
  const std::string_view name = address.substr(mark - kInfoLinkName.size(), kInfoLinkName.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != kInfoLinkName[i]) return false;
  }
  return true;
}

bool OpenInfoLink(const std::string& address) {
  if (!IsInfoLinkAddress(address)) return false;
  childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(kMainMenuPageCommand);
  auto* view = frame != nullptr ? dynamic_cast<CZQHtmlView*>(platform::Window::FromHandle(frame->ActiveView())) : nullptr;
  if (view == nullptr) return false;
  return view->OpenCodeLink(address.substr(address.find('?') + 1));
}

void InstallHtmlLinkTargets() {
  childframe::InstallBrowserPageHook([](childframe::CZQChildFrame& frame, const std::string& text) {
    auto* page = dynamic_cast<CZQHtmlManView*>(platform::Window::FromHandle(frame.ActiveView()));
    if (page == nullptr) return false;
    // The browser page shows web addresses and local files, nothing else (no other scheme).
    std::string address;
    if (platform::IsWebLink(text)) {
      address = text;
    } else if (QFileInfo(QString::fromStdString(text)).isAbsolute() && platform::IsRegularFile(text)) {
      address = QUrl::fromLocalFile(QString::fromStdString(text)).toString().toStdString();
    } else if (const QUrl url(QString::fromStdString(text));
               url.isLocalFile() && platform::IsRegularFile(url.toLocalFile().toStdString())) {
      // A local file's address (a favourite or a visited local page).
      address = text;
    } else {
      return false;
    }
    page->OpenUrl(address);
    return true;
  });
}

const char* AddUserFormResource() {
  // The form's fields reach only the view's own navigation hook, which cancels the navigation:
  // the query with the password is never sent anywhere nor kept in the page's history.
  return R"form(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>添加用户</title>
<script>
function check(f){
  if(!f.user.value){alert("请输入用户名！");return false;}
  if(!f.password.value){alert("请输入密码！");return false;}
  if(!f.checkpassword.value){alert("请输入确认密码！");return false;}
  if(f.password.value!=f.checkpassword.value){alert("两次输入的密码不一致！");return false;}
  if(!f.limit.value){alert("请输入权限！");return false;}
  if(!f.overtime.value){alert("请输入超时时间！");return false;}
  return true;}
</script></head>
<body><form action="adduser.htm" method="get" onsubmit="return check(this)">
<select name="OrvAddUsrCommand"><option value="1">营业部1</option><option value="2">营业部2</option><option value="3">营业部3</option></select><br>
用户名<input name="user" type="text"><br>
密码<input name="password" type="password"><br>
确认密码<input name="checkpassword" type="password"><br>
权限<input name="limit" type="text" maxlength="2"><br>
超时<input name="overtime" type="text" maxlength="3"><br>
备注<input name="comment" type="text"><br>
<input type="submit" value="添加">
</form></body></html>
)form";
}

}  // namespace html
