#include "info/service/ViewInfoIndex.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cctype>
#include <utility>

#include "charts/kline/KLineShared.h"
#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/InfoModuleOperate.h"
#include "childframe/RequestTag.h"
#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/CStockRecord.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "info/service/CViewInfo.h"
#include "foundation/OutsideRecords.h"
#include "pages/UnitWindowItems.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/RuntimeClass.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "views/ViewTypes.h"
#include "frame/RegisteredMessages.h"

namespace info {

const platform::CRuntimeClass CViewInfoIndex::kRuntimeClass =
    platform::MakeRuntimeClass<CViewInfoIndex>("CViewInfoIndex", &pages::CViewCutPage::kRuntimeClass);

namespace {

using namespace info_index;

constexpr std::size_t kIndexTitleBytes = 256;
constexpr std::size_t kIndexFavouriteBytes = 520;
constexpr std::size_t kIndexCodeOffset = 256;
constexpr std::size_t kIndexPathOffset = 264;
constexpr std::size_t kIndexPathBytes = 256;
constexpr int kIndexListStyle = 21;
constexpr int kIndexTitleFont = 2004;  // "名称标题文本"
constexpr int kIndexTitleImage = 0;
constexpr int kIndexFavouriteImage = 1;
constexpr int kIndexColumnMargin = 30;
constexpr int kIndexScrollMargin = 2;
constexpr int kIndexColumnInset = 20;
constexpr std::uint16_t kIndexTitleAnswer = 0x0502;
constexpr std::uint16_t kIndexTitleAnswerAlt = 0x0501;
constexpr std::uint16_t kIndexTextRequest = 0x0503;
const QColor kIndexBackground(48, 48, 48);
const QColor kIndexCaptionColour(192, 192, 192);

bool IndexEndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i]))) {
      return false;
    }
  }
  return true;
}


void SendIndexOperation(childframe::CZQChildFrame& frame, std::int32_t operation, std::int32_t pointerKind,
                        const void* pointer) {
  childframe::InfoModuleOperation record;
  record.requestKind = childframe::kInfoRequestChange;
  record.operation = operation;
  record.value = 1;
  record.message = childframe::InfoModuleOperateMessage();
  record.pointerKind = pointerKind;
  record.pointer = pointer;
  platform::SendMessage(frame.Handle(), childframe::InfoModuleOperateMessage(), 0,
                        reinterpret_cast<platform::LParam>(&record));
}

void SendIndexSteps(childframe::CZQChildFrame& frame, std::int32_t pointerKind, const void* pointer) {
  for (const std::int32_t operation : {childframe::kInfoOperationFavourite1, childframe::kInfoOperationFavourite2,
                                       childframe::kInfoOperationFavourite3}) {
    SendIndexOperation(frame, operation, pointerKind, pointer);
  }
}

}  // namespace

std::string CViewInfoIndex::RowText(std::uint32_t date, std::uint32_t time, const std::string& title) {
  char day[32] = "";
  char clock[16] = "";
  if (date != 0) {
    std::snprintf(day, sizeof day, "%04u年%02u月%02u日", date / 10000 % 10000, date / 100 % 100, date % 100);
  }
  if (time != 0) std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", time / 10000 % 100, time / 100 % 100, time % 100);
  if (day[0] == '\0' && clock[0] == '\0') return title;
  return std::string(day) + clock + "   " + title;
}

std::string JoinInfoPathEntry(const std::string& keyFormat, const std::string& provider, const std::string& key,
                              const std::string& file) {
  std::string joined;
  for (const std::string* field : {&keyFormat, &provider, &key, &file}) {
    if (!joined.empty() || field != &keyFormat) joined += ";";
    joined += field->empty() ? std::string(" ") : *field;
  }
  return joined;
}

CViewInfoIndex::CViewInfoIndex(QWidget* parent) : pages::CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewInfoIndex"));
  // A unit of a split page gets its answers from the frame's answer list.
  childframe::AddCommDataWindow(this);
}

CViewInfoIndex::~CViewInfoIndex() { childframe::RemoveCommDataWindow(this); }

platform::LResult CViewInfoIndex::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == frame::CommDataMessage() && wParam == 0) {
    OnIndexAnswer(reinterpret_cast<const CommEvent*>(lParam));
    return 0;
  }
  if (message == controls::kMsgListNotify) {
    return OnOpenTitle(wParam, reinterpret_cast<const std::byte*>(lParam));
  }
  if (message == childframe::InfoModuleOperateMessage()) {
    // wParam 6 empties the list.
    if (wParam != kEmptyListOperation) return -1;
    SetTitleRows({});
    return 0;
  }
  return pages::CViewCutPage::OnMessage(message, wParam, lParam);
}

void CViewInfoIndex::OnInitialUpdate() {
  pages::CViewCutPage::OnInitialUpdate();
  CreateList();
}

void CViewInfoIndex::CreateList() {
  if (m_list != nullptr) return;
  // Owner-drawn report rows without a header, the selection always shown; the list reports
  // presses, selections and double clicks to this view (style 21).
  auto* list = new controls::COrvListCtrlBase();
  list->setObjectName(QStringLiteral("InfoIndexList"));
  if (!list->Create(controls::item_style::kOwnerDrawFixed, QRect(0, 0, 10, 10), this, kListId)) {
    delete list;
    return;
  }
  m_list = list;
  list->SetListStyle(kIndexListStyle);
  list->SetDragEnabled(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->header()->setStretchLastSection(false);
  list->header()->hide();
  QPalette colours = list->palette();
  colours.setColor(QPalette::Base, kIndexBackground);
  colours.setColor(QPalette::Text, QColor(224, 224, 224));
  list->setPalette(colours);
  list->setContextMenuPolicy(Qt::NoContextMenu);
  LayoutIndexList(rect());
  list->show();
}

int CViewInfoIndex::RowCount() const { return m_list != nullptr ? m_list->GetItemCount() : 0; }

std::string CViewInfoIndex::RowTextAt(int row) const { return m_list != nullptr ? m_list->GetItemText(row, 0) : std::string(); }

bool CViewInfoIndex::IsFavouriteRow(int row) const {
  int image = 0;
  return m_list != nullptr && m_list->GetItemImage(row, image) && image != kIndexTitleImage;
}

bool CViewInfoIndex::IsRowSelected(int row) const {
  return m_list != nullptr && (m_list->GetItemState(row, controls::lvis::kSelected) & controls::lvis::kSelected) != 0;
}

void CViewInfoIndex::SelectRow(int row, bool selected) {
  if (m_list == nullptr) return;
  m_list->SetItemState(row, selected ? controls::lvis::kSelected : 0, controls::lvis::kSelected);
}

platform::LResult CViewInfoIndex::OnOpenTitle(platform::WParam code, const std::byte* record) {
  if (code == controls::kListClicked) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SetCurrentView(this);
    return -1;
  }
  if (code != controls::kMsgLButtonDblClk || record == nullptr) return -1;
  InfoBrowserRequest request;
  request.parent = this;
  request.address = m_keyFormat;
  request.preselect = record;
  request.stock = m_stock.get();
  request.dayGroups = &m_groups;
  request.sourceFile = "infopath.ini";
  ShowInfoBrowser(request);
  return -1;
}

void CViewInfoIndex::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                                bool forceIntraday) {
  pages::CViewCutPage::ChangeCode(record, lookup, notify, value, forceIntraday);
  CreateList();
  // A new instrument asks for its mines at once.
  if (const foundation::CStockRecord* stock = settings::GetStockInfo(&record.code, false)) {
    SetStock(stock);
    RequestData();
  }
}

void CViewInfoIndex::SetStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return;
  m_stock = std::make_unique<foundation::CStockRecord>(*stock);
  update();
}

childframe::RequestBuffer CViewInfoIndex::BuildRequest(std::int8_t tag, int, childframe::StockItemList&) {
  if (m_stock == nullptr && childframe::GetActiveChildFrame() != nullptr) {
    SetStock(settings::GetStockInfo(&GetCodeRecord()->code, false));
  }
  if (m_stock == nullptr) return {};
  m_tag = tag;
  return foundation::BuildInfoFileRequest(&m_stock->Code(), static_cast<std::uint8_t>(tag), kIndexTitleAnswer,
                                          kKeyFormat, Token(), nullptr, "", "", "infopath.ini");
}

void CViewInfoIndex::RequestData() {
  m_tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  const childframe::RequestBuffer packet = BuildRequest(m_tag, 0, items);
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  if (!packet.empty() && frame != nullptr) frame->SendRequestAutoKind(packet, 1, 0);
}

int CViewInfoIndex::OnIndexAnswer(const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return -2;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  if (answer.size() < 16) return -2;
  if (foundation::PacketKeyOf(answer) != Token() || foundation::PacketTagOf(answer) != m_tag) return -1;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if (type != kIndexTitleAnswer && type != kIndexTitleAnswerAlt) return 0;
  if (m_stock == nullptr) return -1;
  platform::ByteReader reader(answer);
  foundation::StockCode answered;
  reader.Seek(8);
  if (!foundation::ReadStockCode(reader, answered)) return -1;
  // The servers answer an index under the other exchange's form of its code.
  foundation::StockCode converted;
  charts::ConvertIndexCode(&answered, &converted);
  foundation::StockCode own;
  charts::ConvertIndexCode(&m_stock->Code(), &own);
  if (!foundation::IsSameStockCode(&converted, &own)) return -1;
  std::vector<foundation::InfoRecordGroup> groups;
  if (foundation::ReadInfoIndexAnswer(kPageKind, answer, nullptr, &groups) == 0) return -1;
  auto mines = std::make_unique<GroupPtrArray>();
  for (const foundation::InfoRecordGroup& group : groups) {
    auto items = std::make_unique<InfoTitleGroupItems>();
    items->date = static_cast<std::int32_t>(group.date);
    for (const foundation::InfoRecord& record : group.items) items->items.emplace_back(record.begin(), record.end());
    mines->push_back(std::move(items));
  }
  m_mines = std::move(mines);
  SetTitleRows(groups);
  return -1;
}

void CViewInfoIndex::AddRow(std::vector<std::byte> record, const std::string& text, bool favourite) {
  const int at = m_list->InsertItem(m_list->GetItemCount(), text, favourite ? kIndexFavouriteImage : kIndexTitleImage);
  if (at < 0) return;
  m_rows.push_back(std::move(record));
  m_list->SetItemData(at, reinterpret_cast<std::intptr_t>(m_rows.back().data()));
}

void CViewInfoIndex::RefreshRowData() {
  for (int row = 0; m_list != nullptr && row < m_list->GetItemCount() && static_cast<std::size_t>(row) < m_rows.size(); ++row) {
    m_list->SetItemData(row, reinterpret_cast<std::intptr_t>(m_rows[static_cast<std::size_t>(row)].data()));
  }
}

void CViewInfoIndex::KeepHistorySwitch(char history) {
  if (history == 'Y' || history == 'y' || history == 'N' || history == 'n') m_history = history;
}

void CViewInfoIndex::ClearRows() {
  CreateList();
  if (m_list == nullptr) return;
  m_list->DeleteAllItems();
  m_rows.clear();
  if (m_list->GetColumnCount() == 0) m_list->InsertColumn(0, kListColumn, std::max(width() - kIndexColumnMargin, 20));
}

void CViewInfoIndex::SetTitleRows(const std::vector<foundation::InfoRecordGroup>& groups, char history) {
  ClearRows();
  if (m_list == nullptr) return;
  m_listFile.clear();
  m_keyFormat = kKeyFormat;
  m_provider.clear();
  m_key.clear();
  m_file = "infopath.ini";
  KeepHistorySwitch(history);
  // Newest first; each row with its group's date and its own time.
  m_groups = groups;
  std::stable_sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) { return a.date > b.date; });
  for (const foundation::InfoRecordGroup& group : m_groups) {
    for (const foundation::InfoRecord& record : group.items) {
      AddRow(std::vector<std::byte>(record.begin(), record.end()),
             RowText(group.date, foundation::InfoRecordStamp(record), foundation::InfoRecordTitle(record)), false);
    }
  }
  if (m_list->GetItemCount() > 0) {
    m_list->SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused,
                         controls::lvis::kSelected | controls::lvis::kFocused);
  }
  if (m_stock != nullptr) setWindowTitle(QString::fromStdString(m_stock->GetName() + "-信息地雷"));
  update();
}

void CViewInfoIndex::SetFavouriteRows(std::span<const std::byte> records, const std::string& listFile, char history) {
  ClearRows();
  if (m_list == nullptr) return;
  m_listFile = listFile;
  KeepHistorySwitch(history);
  for (std::size_t at = 0; at + kIndexFavouriteBytes <= records.size(); at += kIndexFavouriteBytes) {
    foundation::InfoRecord title{};
    std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(at), kIndexTitleBytes, title.begin());
    const auto row = records.subspan(at, kIndexFavouriteBytes);
    AddRow(std::vector<std::byte>(row.begin(), row.end()),
           RowText(foundation::InfoRecordDate(title), foundation::InfoRecordStamp(title), foundation::InfoRecordTitle(title)),
           true);
  }
  if (m_list->GetItemCount() > 0) {
    m_list->SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused,
                         controls::lvis::kSelected | controls::lvis::kFocused);
  }
  update();
}

std::uint32_t CViewInfoIndex::ContentRequestFlags() const {
  std::uint32_t flags = 1;
  if (IndexEndsWithNoCase(m_file, "secrettree.ini") || IndexEndsWithNoCase(m_file, "baseinfotree.ini")) flags |= 4;
  if (m_history == 'Y' || m_history == 'y') flags |= 8;
  return flags;
}

void CViewInfoIndex::OpenSelectedTitle() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr || m_list == nullptr) return;
  const int row = m_list->GetSelectionMark();
  if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
  CViewInfo* view = GetInfoView(1);
  if (view == nullptr) return;
  view->ShowInfoContent("", -1, nullptr);
  const std::vector<std::byte>& record = m_rows[static_cast<std::size_t>(row)];
  const bool favourite = IsFavouriteRow(row);
  std::string keyFormat = m_keyFormat;
  std::string provider = m_provider;
  std::string key = m_key;
  std::string file = m_file;
  foundation::StockCode code = m_stock != nullptr ? m_stock->Code() : foundation::StockCode();
  if (favourite && record.size() >= kIndexFavouriteBytes) {
    platform::ByteReader reader(record);
    reader.Seek(kIndexCodeOffset);
    foundation::ReadStockCode(reader, code);
    std::string path;
    reader.ReadGbkText(kIndexPathBytes, path);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 4) {
      const std::size_t end = path.find(';', start);
      std::string field = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      fields.push_back(field == " " ? std::string() : field);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    fields.resize(4);
    keyFormat = fields[0];
    provider = fields[1];
    key = fields[2];
    file = fields[3];
  }
  foundation::StockCode converted;
  charts::ConvertIndexCode(&code, &converted);
  const std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      &converted, static_cast<std::uint8_t>(childframe::AdvanceRequestTag(0)), kIndexTextRequest, keyFormat,
      view->Token(), record.data(), provider, key, file);
  if (!request.empty()) frame->SendRequestAutoKind(request, ContentRequestFlags(), 0);
}

CViewInfo* CViewInfoIndex::GetInfoView(int value) const {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return nullptr;
  childframe::InfoModuleOperation record;
  record.sender = Handle();
  record.requestKind = childframe::kInfoRequestQuery;
  record.operation = childframe::kInfoOperationInfoView;
  record.value = value;
  record.message = childframe::InfoModuleOperateMessage();
  return reinterpret_cast<CViewInfo*>(platform::SendMessage(frame->Handle(), childframe::InfoModuleOperateMessage(), 0,
                                                            reinterpret_cast<platform::LParam>(&record)));
}

int CViewInfoIndex::AddSelectedToFavourites() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr || m_list == nullptr) return 0;
  int processed = 0;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (!IsRowSelected(row) || static_cast<std::size_t>(row) >= m_rows.size()) continue;
    const std::vector<std::byte>& source = m_rows[static_cast<std::size_t>(row)];
    std::vector<std::byte> favourite(kIndexFavouriteBytes, std::byte{0});
    if (IsFavouriteRow(row)) {
      std::copy_n(source.begin(), std::min(source.size(), kIndexFavouriteBytes), favourite.begin());
    } else {
      std::copy_n(source.begin(), std::min(source.size(), kIndexTitleBytes), favourite.begin());
      platform::ByteWriter writer{std::span<std::byte>(favourite)};
      writer.Seek(kIndexCodeOffset);
      if (m_stock != nullptr) foundation::WriteStockCode(writer, m_stock->Code());
      writer.Seek(kIndexPathOffset);
      writer.WriteGbkText(JoinInfoPathEntry(m_keyFormat, m_provider, m_key, m_file), kIndexPathBytes,
                          platform::ByteWriter::TextField::kTerminated);
    }
    SendIndexSteps(*frame, childframe::kInfoPointerFavourite, favourite.data());
    ++processed;
  }
  if (processed > 0) {
    platform::MessageBox(this, "成功加入资讯收藏夹!", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  }
  return processed > 0 ? 1 : 0;
}

int CViewInfoIndex::DeleteSelectedRows() {
  bool anySelected = false;
  for (int row = 0; m_list != nullptr && row < m_list->GetItemCount(); ++row) anySelected = anySelected || IsRowSelected(row);
  if (!anySelected || m_listFile.empty()) return 0;
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, "是否删除这些数据?", {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Warning});
  if (answer != platform::MessageBoxAnswer::Yes) return 0;
  std::string kept;
  std::vector<std::vector<std::byte>> rows;
  for (int row = 0; row < m_list->GetItemCount() && static_cast<std::size_t>(row) < m_rows.size(); ++row) {
    if (IsRowSelected(row)) continue;
    const std::vector<std::byte>& record = m_rows[static_cast<std::size_t>(row)];
    kept.append(reinterpret_cast<const char*>(record.data()), record.size());
    rows.push_back(record);
  }
  // The file is written whole; one that cannot be written leaves list and file as they were.
  if (!platform::WriteFileAtomically(m_listFile, std::string_view(kept))) return 0;
  for (int row = m_list->GetItemCount() - 1; row >= 0; --row) {
    if (IsRowSelected(row)) m_list->DeleteItem(row);
  }
  m_rows = std::move(rows);
  RefreshRowData();
  if (CViewInfo* view = GetInfoView(3)) view->ShowInfoContent("", -1, nullptr);
  if (m_list->GetItemCount() > 0) {
    m_list->SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused,
                         controls::lvis::kSelected | controls::lvis::kFocused);
  }
  if (kept.empty()) {
    const bool favourites = m_listFile.find("Favorites/") != std::string::npos ||
                            m_listFile.find("Favorites\\") != std::string::npos;
    std::string name = m_listFile.substr(m_listFile.find_last_of("/\\") + 1);
    name = name.substr(0, name.rfind('.'));
    childframe::InfoEmptiedFile emptied{favourites ? news_tree::kFavouritesGroup : news_tree::kSearchesGroup, name};
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      SendIndexSteps(*frame, childframe::kInfoPointerEmptied, &emptied);
    }
    foundation::RemoveOrEmptyFile(m_listFile, true);
  }
  return 1;
}

void CViewInfoIndex::SelectAllRows() {
  if (m_list == nullptr) return;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    m_list->SetItemState(row, controls::lvis::kSelected | controls::lvis::kFocused,
                         controls::lvis::kSelected | controls::lvis::kFocused);
  }
  m_list->viewport()->update();
}

bool CViewInfoIndex::OnCommand(std::uint32_t id) {
  switch (id) {
    case kCommandAddFavourite: AddSelectedToFavourites(); return true;
    case kCommandDeleteSelected: DeleteSelectedRows(); return true;
    case kCommandSelectAll: SelectAllRows(); return true;
    default: return pages::CViewCutPage::OnCommand(id);
  }
}

void CViewInfoIndex::AppendFrameItems(QMenu& menu) {
  pages::CZQSplitViewBase* unit = pages::UnitOfView(this);
  if (unit == nullptr) return;
  menu.addSeparator();
  pages::AppendUnitWindowItems(*unit, menu);
}

void CViewInfoIndex::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  bool selected = false;
  for (int row = 0; m_list != nullptr && row < m_list->GetItemCount(); ++row) selected = selected || IsRowSelected(row);
  const bool favouriteRows = selected && IsFavouriteRow(0);
  const std::pair<const char*, std::uint32_t> items[] = {{"添加到收藏(&A)", kCommandAddFavourite},
                                                         {"删除选中(&D)", kCommandDeleteSelected},
                                                         {"资讯检索(&F)", kCommandSearch},
                                                         {"全选(&S)", kCommandSelectAll}};
  for (const auto& [text, id] : items) {
    QAction* action = menu.addAction(QString::fromUtf8(text));
    platform::SetCommandId(action, id);
    if (id == kCommandAddFavourite) action->setEnabled(selected);
    if (id == kCommandDeleteSelected) action->setEnabled(favouriteRows);
  }
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SetCurrentView(this);
  // The page frame's window items of the unit that shows the view.
  AppendFrameItems(menu);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, event->globalPos());
  if (chosen == kCommandSearch) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      platform::SendMessage(frame->Handle(), platform::kMsgCommand, chosen, 0);
    }
  } else if (chosen == kCommandAddFavourite || chosen == kCommandDeleteSelected || chosen == kCommandSelectAll) {
    OnCommand(chosen);
  } else if (pages::CZQSplitViewBase* unit = pages::UnitOfView(this); unit != nullptr && chosen != 0) {
    pages::RunUnitWindowItem(*unit, chosen);
  }
}

std::string CViewInfoIndex::CaptionText() const {
  if (m_stock == nullptr) return {};
  return m_caption + " [" + m_stock->GetName() + "]";
}

bool CViewInfoIndex::Serialize(platform::Archive& archive) {
  settings::CodeRecord record = *GetCodeRecord();
  if (archive.IsStoring()) {
    if (m_stock != nullptr) record.code = m_stock->Code();
    return archive.WriteString(m_caption) && archive.WriteLong(m_pageKind) && views::SerializeCodeRecord(archive, record);
  }
  std::string caption;
  std::int32_t kind = 0;
  if (!archive.ReadString(caption) || !archive.ReadLong(kind) || !views::SerializeCodeRecord(archive, record)) return false;
  m_caption = caption;
  m_pageKind = kind;
  AssignCodeRecord(record);
  if (const foundation::CStockRecord* stock = settings::GetStockInfo(&record.code, false)) SetStock(stock);
  return true;
}

void CViewInfoIndex::OnPaint(QPainter& painter, const QRect& dirty) {
  painter.fillRect(dirty, kIndexBackground);
  if (m_stock == nullptr) return;
  painter.setPen(kIndexCaptionColour);
  if (settings::CSysConfig* config = settings::GetSysConfig()) painter.setFont(config->Font(kIndexTitleFont).GetFont());
  painter.drawText(m_titleRect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(CaptionText()));
}

void CViewInfoIndex::OnSize(int width, int height) {
  pages::CViewCutPage::OnSize(width, height);
  LayoutIndexList(QRect(0, 0, width, height));
}

void CViewInfoIndex::SetViewRect(const QRect& area) {
  pages::CViewCutPage::SetViewRect(area);
  LayoutIndexList(rect());
}

void CViewInfoIndex::LayoutIndexList(const QRect& area) {
  m_titleRect = QRect(area.left(), area.top(), area.width(), kCaptionHeight);
  if (m_list == nullptr) return;
  // The list reaches past the view's right edge by its scroll bar and 2 pixels; its one column is
  // 20 pixels narrower than the list.
  const int scroll = m_list->verticalScrollBar() != nullptr ? m_list->verticalScrollBar()->sizeHint().width() : 0;
  const int listWidth = area.width() + scroll + kIndexScrollMargin;
  m_list->setGeometry(area.left(), area.top() + kCaptionHeight, listWidth, std::max(area.height() - kCaptionHeight, 0));
  if (m_list->GetColumnCount() > 0) m_list->setColumnWidth(0, std::max(listWidth - kIndexColumnInset, 20));
  if (m_list->isHidden()) {
    m_list->show();
    m_list->viewport()->update();
  }
}

void RegisterInfoIndexView() {
  if (platform::FindRuntimeClass(CViewInfoIndex::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CViewInfoIndex::kRuntimeClass);
  }
}

}  // namespace info
