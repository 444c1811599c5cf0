#include "info/service/ViewInfoIndex.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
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
#include "foundation/CStockRecord.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "info/service/CViewInfo.h"
#include "outside/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/RuntimeClass.h"
#include "settings/CurrentStock.h"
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
constexpr int kIndexFavouriteRole = Qt::UserRole + 1;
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

std::string IndexRowText(const foundation::InfoRecord& record) {
  const std::uint32_t date = foundation::InfoRecordDate(record);
  char day[16] = "";
  if (date != 0) std::snprintf(day, sizeof day, "%04u-%02u-%02u ", date / 10000, date / 100 % 100, date % 100);
  return day + foundation::InfoRecordTitle(record);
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
  return pages::CViewCutPage::OnMessage(message, wParam, lParam);
}

void CViewInfoIndex::OnInitialUpdate() {
  pages::CViewCutPage::OnInitialUpdate();
  CreateList();
}

void CViewInfoIndex::CreateList() {
  if (m_list != nullptr) return;
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("InfoIndexList"));
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setUniformItemSizes(true);
  QPalette colours = m_list->palette();
  colours.setColor(QPalette::Base, kIndexBackground);
  colours.setColor(QPalette::Text, QColor(224, 224, 224));
  m_list->setPalette(colours);
  connect(m_list, &QListWidget::itemClicked, this, [this] { OpenSelectedTitle(); });
  connect(m_list, &QListWidget::itemActivated, this, [this] { OpenSelectedTitle(); });
  m_list->setContextMenuPolicy(Qt::NoContextMenu);
  m_list->viewport()->installEventFilter(this);
  LayoutIndexList(rect());
  m_list->show();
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
  auto* item = new QListWidgetItem(QString::fromStdString(text), m_list);
  item->setData(kIndexFavouriteRole, favourite);
  if (favourite) item->setForeground(QColor(255, 255, 128));
  m_rows.push_back(std::move(record));
}

void CViewInfoIndex::SetTitleRows(const std::vector<foundation::InfoRecordGroup>& groups) {
  CreateList();
  m_list->clear();
  m_rows.clear();
  m_listFile.clear();
  m_keyFormat = kKeyFormat;
  m_provider.clear();
  m_key.clear();
  m_file = "infopath.ini";
  // Newest first.
  std::vector<const foundation::InfoRecordGroup*> ordered;
  for (const auto& group : groups) ordered.push_back(&group);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto* a, const auto* b) { return a->date > b->date; });
  for (const foundation::InfoRecordGroup* group : ordered) {
    for (const foundation::InfoRecord& record : group->items) {
      AddRow(std::vector<std::byte>(record.begin(), record.end()), IndexRowText(record), false);
    }
  }
  update();
}

void CViewInfoIndex::SetFavouriteRows(std::span<const std::byte> records, const std::string& listFile) {
  CreateList();
  m_list->clear();
  m_rows.clear();
  m_listFile = listFile;
  for (std::size_t at = 0; at + kIndexFavouriteBytes <= records.size(); at += kIndexFavouriteBytes) {
    foundation::InfoRecord title{};
    std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(at), kIndexTitleBytes, title.begin());
    const auto row = records.subspan(at, kIndexFavouriteBytes);
    AddRow(std::vector<std::byte>(row.begin(), row.end()), IndexRowText(title), true);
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
  const int row = m_list->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
  CViewInfo* view = GetInfoView(1);
  if (view == nullptr) return;
  view->ShowInfoContent("", -1, nullptr);
  const std::vector<std::byte>& record = m_rows[static_cast<std::size_t>(row)];
  const bool favourite = m_list->item(row)->data(kIndexFavouriteRole).toBool();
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
  for (int row = 0; row < m_list->count(); ++row) {
    if (!m_list->item(row)->isSelected() || static_cast<std::size_t>(row) >= m_rows.size()) continue;
    const std::vector<std::byte>& source = m_rows[static_cast<std::size_t>(row)];
    std::vector<std::byte> favourite(kIndexFavouriteBytes, std::byte{0});
    if (m_list->item(row)->data(kIndexFavouriteRole).toBool()) {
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
  if (m_list == nullptr || m_list->selectedItems().isEmpty() || m_listFile.empty()) return 0;
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, "是否删除这些数据?", {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Warning});
  if (answer != platform::MessageBoxAnswer::Yes) return 0;
  std::string kept;
  std::vector<std::vector<std::byte>> rows;
  for (int row = 0; row < m_list->count() && static_cast<std::size_t>(row) < m_rows.size(); ++row) {
    if (m_list->item(row)->isSelected()) continue;
    const std::vector<std::byte>& record = m_rows[static_cast<std::size_t>(row)];
    kept.append(reinterpret_cast<const char*>(record.data()), record.size());
    rows.push_back(record);
  }
  // The file is written whole; one that cannot be written leaves list and file as they were.
  if (!platform::WriteFileAtomically(m_listFile, std::string_view(kept))) return 0;
  for (int row = m_list->count() - 1; row >= 0; --row) {
    if (m_list->item(row)->isSelected()) delete m_list->takeItem(row);
  }
  m_rows = std::move(rows);
  if (CViewInfo* view = GetInfoView(3)) view->ShowInfoContent("", -1, nullptr);
  if (m_list->count() > 0) m_list->setCurrentRow(0);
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
  m_list->selectAll();
  m_list->update();
}

bool CViewInfoIndex::OnCommand(std::uint32_t id) {
  switch (id) {
    case kCommandAddFavourite: AddSelectedToFavourites(); return true;
    case kCommandDeleteSelected: DeleteSelectedRows(); return true;
    case kCommandSelectAll: SelectAllRows(); return true;
    default: return pages::CViewCutPage::OnCommand(id);
  }
}

void CViewInfoIndex::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const bool selected = m_list != nullptr && !m_list->selectedItems().isEmpty();
  const bool favouriteRows = selected && m_list->count() > 0 && m_list->item(0)->data(kIndexFavouriteRole).toBool();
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
  const std::uint32_t chosen = platform::RunPopupMenu(menu, event->globalPos());
  if (chosen == kCommandSearch) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      platform::SendMessage(frame->Handle(), platform::kMsgCommand, chosen, 0);
    }
  } else if (chosen != 0) {
    OnCommand(chosen);
  }
}

std::string CViewInfoIndex::CaptionText() const {
  if (m_stock == nullptr) return {};
  return std::string(kCaption) + " [" + m_stock->GetName() + "]";
}

void CViewInfoIndex::OnPaint(QPainter& painter, const QRect& dirty) {
  painter.fillRect(dirty, kIndexBackground);
  if (m_stock == nullptr) return;
  painter.setPen(kIndexCaptionColour);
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
  m_list->setGeometry(area.left(), area.top() + kCaptionHeight, area.width(),
                      std::max(area.height() - kCaptionHeight, 0));
  if (m_list->isHidden()) m_list->show();
}

void RegisterInfoIndexView() {
  if (platform::FindRuntimeClass(CViewInfoIndex::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CViewInfoIndex::kRuntimeClass);
  }
}

}  // namespace info
