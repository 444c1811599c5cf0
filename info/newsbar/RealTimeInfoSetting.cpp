#include "info/newsbar/RealTimeInfoSetting.h"

#include <QtWidgets/QCheckBox>

#include <charconv>
#include <string_view>
#include <utility>

#include "controls/dialogs/DialogTemplate.h"
#include "foundation/CommManager.h"
#include "foundation/CommParamsFile.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "info/service/ZQFloatWnd.h"
#include "platform/Profile.h"

namespace newsbar {

const platform::CRuntimeClass CDlgRealTimeInfoSetting::kRuntimeClass{
    "CDlgRealTimeInfoSetting", sizeof(CDlgRealTimeInfoSetting), 0, &controls::CZQPropertyPageBase::kRuntimeClass,
    nullptr};

namespace {

using controls::ItemKind;

// Check-box images, full-row selection, a click flips the image.
constexpr int kCheckListStyle = 18;

SiteNameLookup& SiteNameLookupSlot() {
  static SiteNameLookup lookup;
  return lookup;
}

void RegisterRealTimeInfoTemplate() {
  if (controls::FindDialogTemplate(kRealTimeInfoPageTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kRealTimeInfoPageTemplate;
  t.caption = "实时解盘设置";
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {kRealTimeInfoOff, ItemKind::CheckBox, "我不想被实时解盘打扰", {8, 6, 200, 12}},
      {-1, ItemKind::Static, "选择要显示的分类(&G):", {8, 24, 200, 10}},
      {kRealTimeInfoList, ItemKind::ListView, "", {8, 36, 284, 152}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::string_view TrimmedCommentaryPart(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int CommentaryNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::vector<std::string_view> SplitOnSemicolons(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = text.find(';', start);
    if (stop == std::string_view::npos) stop = text.size();
    parts.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return parts;
}

}  // namespace

bool IsCommentaryCategoryShown(int category, bool ignoreSwitch) {
  // The same rule as the floating commentary window's for its columns.
  if (category < 0 || category > 0xFFFF) return true;
  return info::CZQFloatWnd::IsColumnEnabled(static_cast<std::uint16_t>(category), ignoreSwitch);
}

SiteNameLookup InstallSiteNameLookup(SiteNameLookup lookup) { return std::exchange(SiteNameLookupSlot(), std::move(lookup)); }

std::string GetServerTypeSiteName(int kind) {
  if (const SiteNameLookup& lookup = SiteNameLookupSlot()) {
    std::string name = lookup(kind);
    return name.empty() ? std::string("未知") : name;
  }
  if (foundation::GetCommManager().FindByKind(kind) == nullptr) return "未知";
  std::string name = foundation::GetSitePublicBlock().SiteName(kind);
  return name.empty() ? std::string("未知") : name;
}

CDlgRealTimeInfoSetting::CDlgRealTimeInfoSetting(QWidget* parent)
    : controls::CZQPropertyPageBase(kRealTimeInfoPageTemplate, parent) {
  RegisterRealTimeInfoTemplate();
}

CDlgRealTimeInfoSetting::~CDlgRealTimeInfoSetting() = default;

void CDlgRealTimeInfoSetting::DoDataExchange(controls::CDataExchange& exchange) {
  controls::CZQPropertyPageBase::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kRealTimeInfoList, m_list);
}

bool CDlgRealTimeInfoSetting::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  m_list.SetListStyle(kCheckListStyle);
  m_list.setSelectionMode(QAbstractItemView::SingleSelection);
  m_list.DeleteAllItems();
  const int width = m_list.viewport()->width() > 0 ? m_list.viewport()->width() : m_list.width();
  if (m_list.GetColumnCount() < 2) {
    m_list.InsertColumn(0, "分类名称", static_cast<int>(width * 0.4));
    m_list.InsertColumn(1, "服务器", static_cast<int>(width * 0.49));
  }
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "serversetting.ini";
  for (std::size_t p = 0; p < std::size(kCommentaryServerTypes); ++p) {
    const CommentaryServerType& type = kCommentaryServerTypes[p];
    const std::string section = "实时解盘-" + std::to_string(type.serverType);
    for (const auto& [key, value] : platform::ReadProfileSection(file, section)) {
      if (value.empty()) continue;
      const int id = CommentaryNumber(TrimmedCommentaryPart(key));
      const std::vector<std::string_view> parts = SplitOnSemicolons(value);
      if (parts.empty()) continue;
      const int row = m_list.InsertItem(static_cast<int>(p), std::string(parts.front()),
                                        IsCommentaryCategoryShown(id, true) ? 1 : 0);
      if (row < 0) continue;
      m_list.SetItemData(row, id);
      m_list.SetItemText(row, 1, GetServerTypeSiteName(type.connectionKind));
    }
  }
  const bool open = platform::ReadProfileInt(frame::AppProfilePath(), kUserDataSection, kRealtimeInfoOpenKey, 1) != 0;
  if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kRealTimeInfoOff))) box->setChecked(!open);
  m_list.setEnabled(open);
  return true;
}

void CDlgRealTimeInfoSetting::FollowSwitch() {
  const auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kRealTimeInfoOff));
  m_list.setEnabled(box == nullptr || !box->isChecked());
}

bool CDlgRealTimeInfoSetting::OnCommand(std::uint32_t id) {
  if (static_cast<int>(id) == kRealTimeInfoOff) {
    FollowSwitch();
    return true;
  }
  return controls::CZQPropertyPageBase::OnCommand(id);
}

void CDlgRealTimeInfoSetting::OnOK() {
  std::string hidden;
  bool anyShown = false;
  const int rows = m_list.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    int image = 0;
    m_list.GetItemImage(row, image);
    if (image == 0) {
      if (!hidden.empty()) hidden += ";";
      hidden += std::to_string(static_cast<int>(m_list.GetItemData(row)));
    } else {
      anyShown = true;
    }
  }
  const std::string path = frame::AppProfilePath();
  platform::WriteProfileString(path, kUserDataSection, kHiddenCategoriesKey, hidden);
  const auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kRealTimeInfoOff));
  const bool off = (rows > 0 && !anyShown) || (box != nullptr && box->isChecked());
  platform::WriteProfileString(path, kUserDataSection, kRealtimeInfoOpenKey, off ? "0" : "1");
}

}  // namespace newsbar
