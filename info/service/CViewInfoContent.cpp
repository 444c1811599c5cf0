// How a received information text becomes what the information page shows (plain text, an HTML
// page written to the program's "html/" folder, or a web address), and the title list pane.
#include <QtCore/QStringEncoder>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>
#include <string>

#include "charts/kline/KLineShared.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/RequestTag.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "info/service/CViewInfo.h"
#include "info/service/InfoBrowserPane.h"
#include "info/service/InfoTextCtrl.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/PopupMenu.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace info {
namespace {

namespace iv = info_view;

constexpr int kListRecordRole = Qt::UserRole;
constexpr int kListImageRole = Qt::UserRole + 1;
constexpr std::uint32_t kListMenuHiddenItem = 26151;
constexpr std::size_t kContentReadLimit = std::size_t{16} << 20;

QColor InfoConfigColour(int id, QColor fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return fallback;
  const std::uint32_t c = config->Color(id).GetColor();
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

std::string EncodeInfoPage(const std::string& utf8, bool big5) {
  if (big5) {
    QStringEncoder encoder("Big5");
    if (encoder.isValid()) {
      const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
      return bytes.toStdString();
    }
  }
  return platform::Utf8ToGbk(utf8);
}

}  // namespace

void CViewInfo::ShowInfoContent(const std::string& text, int mode, const std::string* title) {
  const bool address = IsAddressInfoText(text);
  const bool html = IsHtmlInfoText(text) || IsSingleLineAddress(text);
  m_browserMode = html ? 1 : (mode == -1 ? 0 : (mode != 0 ? 1 : 0));
  if (m_browserMode != 0 && address) {
    std::string target = text;
    while (!target.empty() && (target.back() == '\n' || target.back() == '\r')) target.pop_back();
    OrvOpenIE2(target, 0);
    return;
  }
  if (m_browserMode != 0) {
    WriteContentPage(text, title);
    return;
  }
  if (m_text == nullptr) return;
  if (m_tabs != nullptr && m_tabMode == 0) {
    // A view that stands alone shows the text without its title tabs from now on.
    delete m_tabs.data();
    m_tabs = nullptr;
  }
  RecalcLayout(QRect(), -1);
  m_text->SetText(text);
}

void CViewInfo::WriteContentPage(const std::string& text, const std::string* title) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kHtml);
  const std::string path = folder + "content.htm";
  InfoPageStyle style;
  style.text = InfoConfigColour(84, QColor(255, 255, 0));
  style.back = InfoConfigColour(83, QColor(0, 0, 0));
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    const QFont font = config->Font(2009).GetFont();
    style.fontFace = font.family().toStdString();
    style.fontHeight = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
  }
  InfoCharset charset = InfoCharset::kNone;
  bool big5 = false;
  if (const foundation::InfoRecord* selected = GetCurrentTitle()) {
    big5 = IsBig5Title(*selected);
    charset = big5 ? InfoCharset::kBig5 : InfoCharset::kGb2312;
  }
  const std::string page = BuildInfoPageHead(style, title, charset) + text;
  if (!platform::WriteFileAtomically(path, EncodeInfoPage(page, big5))) return;
  m_contentFile = path;
  OrvOpenIE2(path, 0);
}

void CViewInfo::GetInfoContent(std::string& text, int& mode) const {
  mode = m_browserMode;
  if (m_browserMode != 0) {
    std::string bytes;
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "temp.htm";
    if (platform::ReadWholeFile(path, bytes, kContentReadLimit) == platform::FileReadResult::kOk && !bytes.empty()) {
      text = platform::GbkToUtf8(bytes);
    }
    return;
  }
  if (m_text != nullptr) text = m_text->toPlainText().toStdString();
}

int CViewInfo::ExpandTitleTabs(int collapse) {
  if (m_tabs == nullptr || !(m_tabs->IsListMode() || collapse == 2)) return 0;
  const QRect area = rect();
  if (collapse != 0) {
    m_tabs->setGeometry(0, 0, area.width(), 0);
    if (m_text != nullptr) m_text->setGeometry(area);
    if (m_tabMode != 0 && m_browser != nullptr) m_browser->setGeometry(area);
  } else {
    m_tabs->setGeometry(area);
    m_tabs->raise();
  }
  return 1;
}

void CViewInfo::SetTitleList(const InfoTitleList& list) {
  if (m_titleList == nullptr) {
    // The list is made the first time a title list comes.
    m_titleList = new QListWidget(this);
    m_titleList->setObjectName(QStringLiteral("InfoTitleList"));
    m_titleList->hide();
    connect(m_titleList.data(), &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      if (item == nullptr) return;
      const auto index = item->data(kListRecordRole).toULongLong();
      if (index < m_listRecords.size()) OnOpenTitle(iv::kOpenTitleCode, m_listRecords[index].data());
    });
    ApplyColors();
  }
  m_titleList->clear();
  m_keyFormat = list.keyFormat;
  m_listProvider = list.provider;
  m_listKey = list.key;
  m_listFile = list.file;
  const bool anything = (list.groups != nullptr && !list.groups->empty()) ||
                        (list.titles != nullptr && !list.titles->empty()) || !list.favourites.empty();
  if (anything) FillTitleListRows(list);
  RecalcLayout(QRect(), -1);
}

void CViewInfo::FillTitleListRows(const InfoTitleList& list) {
  if (list.stock != nullptr) {
    const foundation::StockCode code = list.stock->Code();
    const foundation::CStockRecord* known = settings::GetStockInfo(&code, false);
    if (known == nullptr) return;
    m_stock = known;
  }
  m_caption = list.caption;
  if (m_caption.empty() && m_stock != nullptr) m_caption = m_stock->GetName() + "-资讯信息";
  SetListMode(true);
  m_focusPane = m_titleList.data();
  m_titleList->setFocus();
  m_listRecords.clear();
  const std::byte* selectBytes = list.select != nullptr ? list.select->data() : nullptr;
  int selectRow = -1;
  const auto addRow = [&](const std::string& text, std::span<const std::byte> bytes, int image, bool selected) {
    auto* row = new QListWidgetItem(QString::fromStdString(text));
    row->setData(kListRecordRole, QVariant::fromValue<qulonglong>(m_listRecords.size()));
    row->setData(kListImageRole, image);
    m_listRecords.emplace_back(bytes.begin(), bytes.end());
    m_titleList->addItem(row);
    if (selected && selectRow < 0) selectRow = m_titleList->count() - 1;
  };
  if (!list.favourites.empty()) {
    for (const SavedInfoTitle& saved : ReadSavedInfoTitles(list.favourites)) {
      const std::size_t at = static_cast<std::size_t>(m_listRecords.size()) * foundation::kSavedInfoRecordBytes;
      const std::span<const std::byte> bytes = list.favourites.subspan(at, foundation::kSavedInfoRecordBytes);
      addRow(FormatInfoTitleRow(foundation::InfoRecordDate(saved.record), foundation::InfoRecordStamp(saved.record),
                                foundation::InfoRecordTitle(saved.record)),
             bytes, 1, selectBytes != nullptr && std::memcmp(bytes.data(), selectBytes, foundation::kInfoRecordBytes) == 0);
    }
  } else if (list.titles != nullptr && !list.titles->empty()) {
    SortTitlesNewestFirst(*list.titles);
    for (const foundation::InfoRecord& record : *list.titles) {
      addRow(FormatInfoTitleRow(foundation::InfoRecordDate(record), foundation::InfoRecordStamp(record),
                                foundation::InfoRecordTitle(record)),
             record, 0, selectBytes == record.data());
    }
  } else if (list.groups != nullptr) {
    SortGroupsNewestFirst(*list.groups);
    for (const foundation::InfoRecordGroup& group : *list.groups) {
      for (const foundation::InfoRecord& record : group.items) {
        addRow(FormatInfoTitleRow(group.date, foundation::InfoRecordStamp(record), foundation::InfoRecordTitle(record)),
               record, 0, selectBytes == record.data());
      }
    }
  }
  if (selectRow < 0 && m_titleList->count() > 0) selectRow = 0;
  if (selectRow >= 0) {
    m_titleList->setCurrentRow(selectRow);
    m_titleList->scrollToItem(m_titleList->item(selectRow));
  }
}

int CViewInfo::OnOpenTitle(std::uintptr_t wParam, const void* record) {
  if (wParam != iv::kOpenTitleCode || record == nullptr) return -1;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return -1;
  ShowInfoContent("数据传输中,请稍候...", -1, nullptr);
  const int row = m_titleList != nullptr ? m_titleList->currentRow() : -1;
  if (row < 0) return -1;
  const QListWidgetItem* item = m_titleList->item(row);
  const auto index = item->data(kListRecordRole).toULongLong();
  if (index >= m_listRecords.size()) return -1;
  const std::vector<std::byte>& bytes = m_listRecords[index];
  if (bytes.size() < foundation::kInfoRecordBytes) return -1;
  std::string keyFormat = m_keyFormat;
  std::string provider = m_listProvider;
  std::string key = m_listKey;
  std::string file = m_listFile;
  foundation::StockCode code = m_stock != nullptr ? m_stock->Code() : m_record.code;
  if (item->data(kListImageRole).toInt() != 0 && bytes.size() >= foundation::kSavedInfoRecordBytes) {
    const std::vector<SavedInfoTitle> saved = ReadSavedInfoTitles(bytes);
    const foundation::InfoPathFields fields = foundation::ParseInfoPathEntry(saved.front().pathEntry);
    keyFormat = fields.keyFormat;
    provider = fields.provider;
    key = fields.key;
    file = fields.file;
    code = saved.front().code;
  }
  m_tag = childframe::AdvanceRequestTag(1);
  foundation::StockCode converted;
  charts::ConvertIndexCode(&code, &converted);
  std::copy_n(bytes.begin(), foundation::kInfoRecordBytes, m_requestedTitle.begin());
  m_hasRequestedTitle = true;
  const std::vector<std::byte> packet =
      foundation::BuildInfoFileRequest(&converted, static_cast<std::uint8_t>(m_tag), iv::kTextRequest, keyFormat, Token(),
                                       bytes.data(), provider, key, file);
  if (packet.empty()) return -1;
  const QString lower = QString::fromStdString(file).toLower();
  const std::uint32_t flags = 1u | (lower == QStringLiteral("secrettree.ini") || lower == QStringLiteral("baseinfotree.ini") ? 4u : 0u);
  frame->SendRequestAutoKind(packet, flags, 0);
  m_titleList->setFocus();
  return 1;
}

void CViewInfo::OnContextMenu(QPoint global) {
  if (m_record.flags == info_kind::kBrowserPage || m_record.flags == info_kind::kEmbedded) return;
  if (m_text == nullptr) return;
  const bool listFocused = m_listMode != 0 && m_titleList != nullptr && m_focusPane == m_titleList;
  if (!listFocused) m_text->setFocus();
  QMenu* menu = m_text->BuildMenu(this);
  if (menu == nullptr) return;
  if (listFocused) {
    for (QAction* action : menu->actions()) {
      if (platform::CommandIdOf(action) == kListMenuHiddenItem) menu->removeAction(action);
    }
  }
  m_text->TrackMenu(*menu, global);
  delete menu;
}

}  // namespace info
