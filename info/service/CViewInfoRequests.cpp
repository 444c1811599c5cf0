// What the information page asks for and how it takes the answers: the provider's value for the
// page kind and market (a web address template or an information path), user items of
// "userdefinfo.ini", the title tabs and the provider menu of "配置^".
#include <QtCore/QStringDecoder>
#include <QtGui/QCursor>

#include <algorithm>
#include <string>
#include <string_view>

#include "charts/kline/KLineShared.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "childframe/RequestTag.h"
#include "controls/OrvMenu.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "info/service/CViewInfo.h"
#include "info/service/InfoBrowserPane.h"
#include "info/service/InfoProviderSettings.h"
#include "info/service/InfoTextCtrl.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"

namespace info {
namespace {

namespace iv = info_view;

std::string InfoRequestSettingsFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

std::string FormatInfoKey(const std::string& keyFormat, const std::string& market) {
  std::string key = keyFormat;
  if (const std::size_t at = key.find("%s"); at != std::string::npos) key.replace(at, 2, market);
  return key;
}

std::string TrimmedCodeText(const foundation::StockCode& code) {
  std::string text = code.GetCodeText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The text of an answer in the code page of its title: BIG5 when the title says so, else GBK.
std::string DecodeInfoText(const std::string& bytes, bool big5) {
  if (big5) {
    QStringDecoder decoder("Big5");
    if (decoder.isValid()) {
      const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
      return text.toStdString();
    }
  }
  return platform::GbkToUtf8(bytes);
}

}  // namespace

const foundation::InfoRecord* CViewInfo::GetCurrentTitle() const {
  if (m_tabs == nullptr) return nullptr;
  const int selected = m_tabs->GetCurSel();
  if (selected < 0) return nullptr;
  std::uintptr_t data = 0;
  if (const grids::CCoolTabItem* item = m_tabs->GetItemPtr(selected)) {
    data = item->data;
  } else {
    grids::CCoolTabItemQuery query;
    query.mask = grids::CCoolTabItemQuery::kData;
    if (m_tabs->GetItem(selected, query) == 0) return nullptr;
    data = query.data;
  }
  if (data == 0 || data > m_titles.size()) return nullptr;
  return &m_titles[data - 1];
}

std::string CViewInfo::UserItemValue(int subKind) const {
  return ReadUserInfoItem(InfoRequestSettingsFolder() + kUserInfoFile, subKind - info_kind::kUserItemBase);
}

int CViewInfo::SetStock(const settings::CodeRecord* record, std::uint32_t range, const int* kind) {
  if (record == nullptr) return 0;
  if (m_tabs == nullptr || !m_tabs->IsListMode()) {
    m_keyFormat = foundation::kInfoKeyF10;
    m_titles.clear();
  } else if (kind != nullptr) {
    m_keyFormat = KeyFormatAfterKindChange(*kind);
  }
  m_record.code = record->code;
  if (m_record.flags != info_kind::kBrowserPage && m_record.flags != info_kind::kEmbedded) {
    ResetTitles(false);
    m_record.flags = info_kind::kIntraday;
    if ((range & 0xFFFF) != 0) RequestData();
    return 1;
  }
  CInfoBrowserPane* pane = GetBrowserPane();
  std::string address = pane != nullptr ? pane->GetAddress() : std::string();
  if (address.empty()) {
    if (m_startAddress.empty()) return 0;
    OrvOpenIE2(m_startAddress, m_browserBars);
    return 0;
  }
  const std::string code = m_record.code.GetCodeText();
  for (std::size_t at = address.find("%s"); at != std::string::npos; at = address.find("%s", at + code.size())) {
    address.replace(at, 2, code);
  }
  OrvOpenIE2(address, m_browserBars);
  return 1;
}

bool CViewInfo::SendInfoRequest(const std::vector<std::byte>& packet) {
  if (packet.empty()) return false;
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return false;
  frame->SendRequestAutoKind(packet, 1, 0);
  return true;
}

void CViewInfo::RequestData() {
  m_tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  const childframe::RequestBuffer packet = BuildRequest(m_tag, 0, items);
  if (SendInfoRequest(packet)) return;
  const int sub = m_record.flags;
  if (m_tabMode == 0 && (sub == info_kind::kBrowserPage || (sub == info_kind::kEmbedded && m_text == nullptr))) {
    OrvOpenIE2("", sub == info_kind::kEmbedded ? 0 : m_browserBars);
  }
}

childframe::RequestBuffer CViewInfo::BuildRequest(std::int8_t tag, int, childframe::StockItemList&) {
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return {};
  const int sub = m_record.flags;
  std::uint16_t type = iv::kTitleRequest;
  std::string path;
  const foundation::InfoRecord* current = nullptr;
  if (sub == info_kind::kIntraday || sub == info_kind::kFeatured || m_tabMode != 0) {
    if (m_text != nullptr) current = GetCurrentTitle();
    type = current != nullptr ? iv::kTextRequest : iv::kTitleRequest;
    const foundation::CStockRecord* stock = settings::GetStockInfo(&m_record.code, false);
    if (stock == nullptr) return {};
    m_caption = platform::GbkFieldToUtf8(std::string_view(platform::Utf8ToGbkField(stock->GetName(), 16)));
    const std::string key =
        FormatInfoKey(m_keyFormat, foundation::GetMarketInfoFolderName(stock->Code().marketType));
    const std::string value = platform::ReadProfileString(InfoRequestSettingsFolder() + foundation::kInfoPathFile,
                                                          foundation::GetInfoProviderName(), key, "");
    const std::string address = ExpandAddressTemplate(value, TrimmedCodeText(stock->Code()));
    if (!address.empty()) {
      m_startAddress = address;
      OrvOpenIE2(address, 0);
      if (m_text != nullptr) m_text->OnPageMessage(0, m_caption.c_str());
      return {};
    }
  } else {
    if (sub == info_kind::kEmbedded) return {};
    if (sub == info_kind::kBrowserPage) {
      m_browserMode = 1;
      GetBrowserPane();
      return {};
    }
    if (sub < info_kind::kUserItemsFirst || sub > info_kind::kUserItemsLast) return {};
    const std::string value = UserItemValue(sub);
    if (value.empty()) return {};
    const UserInfoItem item = ParseUserInfoItem(value);
    if (item.address) {
      m_browserMode = 1;
      if (CInfoBrowserPane* pane = GetBrowserPane()) {
        pane->Navigate(item.text);
        RecalcLayout(QRect(), -1);
      }
      return {};
    }
    path = item.text;
    if (path.empty()) return {};
    type = iv::kFileRequest;
  }
  if (m_text != nullptr) {
    m_text->OnPageMessage(0, m_caption.c_str());
    m_text->OnPageMessage(info_text::kPageInstrument, &m_record.code);
  }
  foundation::StockCode code;
  charts::ConvertIndexCode(&m_record.code, &code);
  if (current != nullptr) {
    m_requestedTitle = *current;
    m_hasRequestedTitle = true;
  } else if (type == iv::kTitleRequest) {
    m_hasRequestedTitle = false;
  }
  std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      &code, static_cast<std::uint8_t>(tag), type, path.empty() ? m_keyFormat : path, Token(),
      current != nullptr ? current->data() : nullptr, "", "", foundation::kInfoPathFile);
  RefreshMainTitle();
  return request;
}

bool CViewInfo::TakeInfoAnswer(std::span<const std::byte> answer) {
  if (foundation::PacketKeyOf(answer) != Token()) return false;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if (type < iv::kTitleRequest || type > iv::kFileRequest) return false;
  if (foundation::PacketTagOf(answer) != m_tag) return false;
  if (type == iv::kTitleRequest) return OnTitleAnswer(KindOfKeyFormat(m_keyFormat), answer) != 0;
  std::string bytes;
  if (!ReadInfoAnswerText(answer, bytes)) return false;
  if (type == iv::kTextRequest) {
    ShowInfoContent(DecodeInfoText(bytes, m_hasRequestedTitle && IsBig5Title(m_requestedTitle)), -1, nullptr);
    return true;
  }
  // A whole file of a user item is text.
  if (m_text == nullptr) return false;
  m_browserMode = 0;
  RecalcLayout(QRect(), -1);
  m_text->SetText(platform::GbkToUtf8(bytes));
  return true;
}

int CViewInfo::OnTitleAnswer(int kind, std::span<const std::byte> answer) {
  std::vector<foundation::InfoRecord> records;
  if (foundation::ReadInfoIndexAnswer(kind, answer, &records, nullptr) == 0 || records.empty()) return 0;
  m_titles = std::move(records);
  FillTitleTabs();
  RecalcLayout(QRect(), -1);
  return 1;
}

void CViewInfo::FillTitleTabs() {
  if (m_tabs == nullptr) return;
  m_tabs->DeleteAllItems();
  for (std::size_t i = 0; i < m_titles.size(); ++i) {
    m_tabs->AddItem(0, static_cast<int>(i), foundation::InfoRecordTitle(m_titles[i]), -1, static_cast<std::uintptr_t>(i + 1));
  }
  const int count = static_cast<int>(m_titles.size());
  if (m_rememberedTab >= 0 && m_rememberedTab < count) {
    m_tabs->SetCurSel(m_rememberedTab, 1);
  } else {
    m_tabs->SetCurSel(0, 1);
    if (count >= 2) m_rememberedTab = 0;
  }
  m_tabs->update();
  if (!m_tabs->IsListMode()) OnTitleTabSelected();
}

void CViewInfo::OnTitleTabSelected() {
  if (m_tabs == nullptr || m_tabs->GetCurSel() < 0) return;
  if (m_browserMode != 0 && m_browser != nullptr) {
    m_browserMode = 0;
    m_browser->hide();
    if (m_text != nullptr) m_text->show();
  }
  if (m_tabMode == 2) {
    SetTabMode(1);
    m_browserMode = 1;
    m_tabs->SetCurSel(-1, 1);
    return;
  }
  if (GetCurrentTitle() == nullptr) return;
  ResetTitles(true);
  // A new tag: the text of a title chosen before this one no longer counts.
  m_tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  SendInfoRequest(BuildRequest(m_tag, 0, items));
  RecalcLayout(QRect(), -1);
}

int CViewInfo::OnTabNotify(std::intptr_t wParam, const grids::CoolTabNotify* notify) {
  if (notify == nullptr || m_tabs == nullptr) return 0;
  const std::int32_t code = notify->code;
  if (code == grids::cool_tab::kNotifyFixedClick || code == grids::cool_tab::kNotifyFixedRightClick) {
    const auto* item = reinterpret_cast<const grids::CCoolTabItem*>(wParam);
    if (item == nullptr) return 0;
    if (item->kind == iv::kTitleMenuItem) return ShowTitleMenu();
    if (item->kind == iv::kProviderItem) return ShowProviderMenu();
    return 0;
  }
  if (code == grids::cool_tab::kNotifyHover) return 0;
  if (code == grids::cool_tab::kNotifyDoubleClick) return 1;
  const int selected = m_tabs->GetCurSel();
  if (selected == -1) return 0;
  m_rememberedTab = selected;
  OnTitleTabSelected();
  return 1;
}

int CViewInfo::OnTabChanging(int oldItem, int newItem) {
  if (oldItem == newItem || m_tabs == nullptr) return 0;
  grids::CoolTabNotify notify{grids::cool_tab::kNotifySelected, m_tabs.data()};
  return OnTabNotify(newItem, &notify);
}

int CViewInfo::ShowTitleMenu() {
  if (m_tabs == nullptr) return 0;
  const int chosen = m_tabs->TrackItemMenu(0, m_tabs->GetItemCount(), 1);
  if (chosen <= 0) return 0;
  m_rememberedTab = chosen - 1;
  OnTitleTabSelected();
  return 1;
}

int CViewInfo::ShowProviderMenu() {
  const std::vector<std::string> sections =
      platform::ReadProfileSectionNames(InfoRequestSettingsFolder() + foundation::kInfoPathFile);
  if (sections.empty()) return 0;
  const std::string current = foundation::GetInfoProviderName();
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const bool checked = QString::fromStdString(sections[i]).compare(QString::fromStdString(current), Qt::CaseInsensitive) == 0;
    menu.AppendMenu(controls::mf::kString | (checked ? controls::mf::kChecked : 0), static_cast<int>(i + 1),
                    std::to_string(i + 1) + "、" + sections[i]);
  }
  menu.AppendMenu(controls::mf::kSeparator, 0, "");
  menu.AppendMenu(controls::mf::kString, static_cast<int>(iv::kProviderSettingsCommand), "设置...");
  const QPoint at = QCursor::pos();
  const int choice = menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kNoNotify, at.x(), at.y(), this);
  if (choice >= 1 && static_cast<std::size_t>(choice) <= sections.size()) {
    foundation::SetInfoProviderName(sections[static_cast<std::size_t>(choice - 1)], true);
  } else if (choice == static_cast<int>(iv::kProviderSettingsCommand)) {
    if (ShowInfoProviderSettings(this) != 1) return 0;
  } else {
    return 0;
  }
  ResetTitles(false);
  RequestData();
  return 1;
}

void CViewInfo::ResetTitles(bool keepTabs) {
  if (!keepTabs) {
    if (m_tabs != nullptr) m_tabs->DeleteAllItems();
    m_titles.clear();
  }
  if (m_text != nullptr) m_text->OnPageMessage(info_text::kPageMessage, nullptr);
}

}  // namespace info
