#include "info/service/NewsTreeCtrl.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "childframe/ChartShortcut.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "childframe/AnswerQueue.h"
#include "childframe/FrameHooks.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/CommManager.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "info/service/InfoPageViews.h"
#include "info/service/DlgToolBarInfoTree.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/InfoUserRights.h"
#include "settings/CurrentStock.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "foundation/OutsideRecords.h"

namespace info {
namespace {

using namespace news_tree;

constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kCommandRole = Qt::UserRole + 2;
constexpr int kItemHeight = 20;
constexpr int kTreeFont = 2009;        // "资讯浏览"
constexpr int kTreeBackColour = 83;    // "资讯背景颜色"
constexpr int kTreeTextColour = 84;    // "资讯前景颜色"
constexpr std::int32_t kQuoteServerType = 258;
constexpr std::uint32_t kStockPickBatchFlags = 0x802;
constexpr std::int32_t kQuoteBoardPage = 26201;
constexpr std::uint16_t kInfoTreeRequestType = 1282;
constexpr std::int32_t kSectorByNameFlags = 0x200;

std::string TreeTrim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return std::string(text.substr(first, last - first));
}

bool TreeStartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

bool TreeSameText(const QString& a, const std::string& b) {
  return a.compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::vector<std::string> TreeSplit(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

PaletteBlockMenuHook& PaletteBlockSlot() {
  static PaletteBlockMenuHook hook;
  return hook;
}

ShowInfoBrowserHook& BrowserHookSlot() {
  static ShowInfoBrowserHook hook;
  return hook;
}

// The next item of a depth-first walk that starts at `start` and goes on to its following
// siblings (and theirs up to the start's level); null at the end. No recursion: trees read from
// a file may be very deep.
QTreeWidgetItem* TreeNextItem(QTreeWidgetItem* item, const QTreeWidgetItem* stopParent, QTreeWidget& tree) {
  if (item->childCount() > 0) return item->child(0);
  while (item != nullptr) {
    QTreeWidgetItem* parent = item->parent();
    if (parent == stopParent) {
      const int index = parent != nullptr ? parent->indexOfChild(item) : tree.indexOfTopLevelItem(item);
      const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
      if (index + 1 < count) return parent != nullptr ? parent->child(index + 1) : tree.topLevelItem(index + 1);
      return nullptr;
    }
    const int index = parent != nullptr ? parent->indexOfChild(item) : tree.indexOfTopLevelItem(item);
    const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
    if (index + 1 < count) return parent != nullptr ? parent->child(index + 1) : tree.topLevelItem(index + 1);
    item = parent;
  }
  return nullptr;
}

// Only the trees of the left tree bar open their entries.
bool IsHostedByTreeBar(const QWidget* tree) {
  for (const QWidget* up = tree->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (dynamic_cast<const CDlgToolBarInfoTree*>(up) != nullptr) return true;
  }
  return false;
}

}  // namespace

InfoTreeNode::InfoTreeNode(std::string target, std::int8_t kind, std::string section, std::string value)
    : kind(kind), target(std::move(target)), section(std::move(section)), value(std::move(value)) {}

bool IsReservedInfoSection(std::string_view name) {
  for (std::string_view prefix : {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"}) {
    if (TreeStartsWithNoCase(name, prefix)) return true;
  }
  return false;
}

std::optional<TreeFileEntry> ParseTreeEntryValue(std::string_view key, std::string_view value, bool stockPick) {
  if (value.empty() || value.find(';') == std::string_view::npos) return std::nullopt;
  const std::vector<std::string> parts = TreeSplit(value, ';');
  TreeFileEntry entry;
  entry.key = std::string(key);
  entry.target = parts[0];
  const std::string& kind = parts[1];
  if (kind.empty()) {
    entry.kind = kKindBrowse;
  } else if (kind.size() == 3 && TreeStartsWithNoCase(kind, "url")) {
    entry.kind = kKindAddress;
  } else {
    entry.kind = stockPick ? kKindStockPick : kKindInfo;
  }
  return entry;
}

std::vector<TreeFileSection> ReadTreeFile(const std::string& path, bool stockPick) {
  std::vector<TreeFileSection> sections;
  for (const std::string& raw : platform::ReadProfileSectionNames(path)) {
    TreeFileSection section;
    section.name = TreeTrim(raw);
    if (section.name.empty() || IsReservedInfoSection(section.name)) continue;
    // The user's information rights may hide a section, or entries of a section they list.
    const settings::CInfoUserRights& rights = settings::GetInfoUserRights();
    if (rights.IsSectionAllowed(section.name) == 0) continue;
    for (const std::string& level : TreeSplit(section.name, '-')) {
      std::string trimmed = TreeTrim(level);
      if (!trimmed.empty()) section.levels.push_back(std::move(trimmed));
    }
    if (section.levels.empty()) continue;
    for (const auto& [key, value] : platform::ReadProfileSection(path, raw)) {
      if (key.empty() || TreeStartsWithNoCase(key, "菜单分割条")) continue;
      if (rights.IsEntryAllowed(section.name, key) == 0) continue;
      if (std::optional<TreeFileEntry> entry = ParseTreeEntryValue(key, value, stockPick)) {
        section.entries.push_back(std::move(*entry));
      }
    }
    sections.push_back(std::move(section));
  }
  return sections;
}

std::string ExpandTreeAddress(const std::string& target, const std::string& code) {
  std::string address = target;
  if (const std::size_t at = address.find("%s"); at != std::string::npos && !code.empty()) address.replace(at, 2, code);
  return address;
}

std::vector<std::byte> BuildStockPickRequest(std::string_view text, std::int8_t tag, std::int32_t extra) {
  const std::string gbk = platform::Utf8ToGbk(text);
  const std::size_t units = (gbk.size() + 9 + 7) / 8;
  if (units > 0x7FFF) return {};
  platform::ByteWriter writer;
  writer.WriteU16LE(kStockPickType);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(0);
  writer.WriteZeros(8);
  writer.WriteU16LE(static_cast<std::uint16_t>(units));
  writer.WriteU16LE(0);
  writer.WriteI32LE(extra);
  writer.WriteU32LE(static_cast<std::uint32_t>(gbk.size()));
  writer.WriteBytes(gbk);
  std::vector<std::byte> bytes = writer.TakeBytes();
  bytes.resize(kStockPickHeadBytes + 8 * units, std::byte{0});
  return bytes;
}

std::string ExportStockListAsBlock(const InfoTreeNode& node, std::span<const std::byte> answer,
                                   const std::string& typeFile) {
  // The sector is named after the node's key, which the server's tree file supplies: only a name
  // that stays a plain file in the sector folder is written.
  const std::string path = settings::GetBlockFilePath(node.key);
  if (path.empty() || answer.size() <= kStockPickAnswerTextOffset) return {};
  std::string_view raw(reinterpret_cast<const char*>(answer.data()) + kStockPickAnswerTextOffset,
                       answer.size() - kStockPickAnswerTextOffset);
  raw = raw.substr(0, raw.find('\0'));
  const std::string text = platform::GbkToUtf8(raw);
  std::string out = "SELF\r\n";
  std::size_t start = 0;
  bool anyLine = false;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    anyLine = true;
    const std::vector<std::string> fields = TreeSplit(line, ',');
    if (fields.size() < 3) continue;
    const std::string exchange = platform::ReadProfileString(typeFile, "交易所代码", fields[1], "");
    const auto marketType = static_cast<foundation::MarketType>(std::strtoul(exchange.c_str(), nullptr, 16) & 0xFFFF);
    // An exchange without a market type names no instrument (a code alone would match any market).
    if (marketType == 0) continue;
    std::string code = fields[2].substr(0, foundation::StockCode::kCodeLength);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const foundation::StockCode stockCode(marketType, code);
    const foundation::CStockRecord* stock = marketdata::FindStock(&stockCode, false);
    if (stock == nullptr) continue;
    std::string tag = platform::ReadProfileString(typeFile, "类型代号", fields[0], "");
    if (fields.size() >= 4 && !fields[3].empty()) tag += (tag.empty() ? "" : "-") + fields[3];
    std::string lineText = stock->GetName();
    if (!tag.empty()) lineText += " [" + tag + "]";
    char head[16];
    std::snprintf(head, sizeof head, "%hx.", static_cast<unsigned short>(marketType));
    out += head + stockCode.GetCodeText() + "=" + lineText + "\r\n";
  }
  if (!anyLine) {
    platform::WriteFileAtomically(path, std::string_view());
    return {};
  }
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(out))) return {};
  return node.key;
}

PaletteBlockMenuHook InstallPaletteBlockMenu(PaletteBlockMenuHook hook) {
  return std::exchange(PaletteBlockSlot(), std::move(hook));
}

ShowInfoBrowserHook InstallShowInfoBrowser(ShowInfoBrowserHook hook) {
  return std::exchange(BrowserHookSlot(), std::move(hook));
}

bool ShowInfoBrowser(const InfoBrowserRequest& request) {
  if (!BrowserHookSlot()) {
    platform::MessageBox(request.parent, "「资讯浏览」暂不可用");
    return false;
  }
  BrowserHookSlot()(request);
  return true;
}

CNewsTreeCtrl::CNewsTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("CNewsTreeCtrl"));
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setMouseTracking(true);
  setUniformRowHeights(true);
  setStyleSheet(QStringLiteral("QTreeWidget::item { height: %1px; }").arg(kItemHeight));
  // The information pages' colours and font (their defaults; no profile value is read here).
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, settings::ToQColor(config->Color(kTreeBackColour).GetColor()));
    colours.setColor(QPalette::Text, settings::ToQColor(config->Color(kTreeTextColour).GetColor()));
    setPalette(colours);
    setFont(config->Font(kTreeFont).GetFont());
  }
}

CNewsTreeCtrl::~CNewsTreeCtrl() {
  const QTreeWidgetItem* selected = currentItem();
  if (selected != nullptr && m_mode != kModePalette) {
    platform::WriteProfileString(frame::AppProfilePath(), "UserData", m_fileName,
                                 selected->text(0).toStdString());
  }
  FreeNodeData(nullptr);
}

InfoTreeNode* CNewsTreeCtrl::NodeOf(const QTreeWidgetItem* item) {
  if (item == nullptr) return nullptr;
  return reinterpret_cast<InfoTreeNode*>(item->data(0, kNodeRole).value<quintptr>());
}

void CNewsTreeCtrl::AttachNode(QTreeWidgetItem* item, std::unique_ptr<InfoTreeNode> node) {
  item->setData(0, kNodeRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(node.release())));
}

InfoTreeNode* CNewsTreeCtrl::DetachNode(QTreeWidgetItem* item) {
  InfoTreeNode* node = NodeOf(item);
  if (item != nullptr) item->setData(0, kNodeRole, QVariant());
  return node;
}

void CNewsTreeCtrl::DestroyNode(QTreeWidgetItem* item) {
  InfoTreeNode* node = DetachNode(item);
  if (node == nullptr) return;
  if (auto it = m_tokens.find(node); it != m_tokens.end()) {
    platform::UnregisterLiveObject(it->second);
    m_tokens.erase(it);
  }
  delete node;
}

std::uint32_t CNewsTreeCtrl::NodeToken(const InfoTreeNode* node) {
  if (node == nullptr) return 0;
  auto [it, added] = m_tokens.try_emplace(node, 0);
  if (added) it->second = platform::RegisterLiveObject(const_cast<InfoTreeNode*>(node));
  return it->second;
}

QTreeWidgetItem* CNewsTreeCtrl::FindNodeByText(const std::string& label, QTreeWidgetItem* start) const {
  if (label.empty()) return nullptr;
  auto& tree = const_cast<CNewsTreeCtrl&>(*this);
  QTreeWidgetItem* item = start != nullptr ? start : tree.topLevelItem(0);
  const QTreeWidgetItem* stopParent = item != nullptr ? item->parent() : nullptr;
  for (; item != nullptr; item = TreeNextItem(item, stopParent, tree)) {
    if (TreeSameText(item->text(0), label)) return item;
  }
  return nullptr;
}

bool CNewsTreeCtrl::ContainsNodeData(const InfoTreeNode* node, QTreeWidgetItem* start) const {
  if (node == nullptr) return false;
  auto& tree = const_cast<CNewsTreeCtrl&>(*this);
  QTreeWidgetItem* item = start != nullptr ? start : tree.topLevelItem(0);
  const QTreeWidgetItem* stopParent = item != nullptr ? item->parent() : nullptr;
  for (; item != nullptr; item = TreeNextItem(item, stopParent, tree)) {
    if (NodeOf(item) == node) return true;
  }
  return false;
}

void CNewsTreeCtrl::FreeNodeData(QTreeWidgetItem* start) {
  if (m_mode == kModePalette) return;
  QTreeWidgetItem* item = start != nullptr ? start : topLevelItem(0);
  const QTreeWidgetItem* stopParent = item != nullptr ? item->parent() : nullptr;
  for (; item != nullptr; item = TreeNextItem(item, stopParent, *this)) DestroyNode(item);
}

QTreeWidgetItem* CNewsTreeCtrl::AddNode(const std::string& parentLabel, const std::string& label, std::int8_t kind,
                                        const std::string& section, bool expand) {
  QTreeWidgetItem* parent = FindNodeByText(parentLabel, nullptr);
  if (parent != nullptr && FindNodeByText(label, parent) != nullptr) return nullptr;
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, QString::fromStdString(label));
  AttachNode(item, std::make_unique<InfoTreeNode>(label, kind, section, std::string()));
  if (expand) {
    ExpandSubtree(item, true);
    if (parent != nullptr) parent->setExpanded(true);
    setCurrentItem(item);
  }
  return item;
}

void CNewsTreeCtrl::ExpandSubtree(QTreeWidgetItem* item, bool expand) {
  QTreeWidgetItem* start = item != nullptr ? item : topLevelItem(0);
  if (start == nullptr) return;
  // Only the item's own subtree, or every root item and its subtree.
  if (item != nullptr) {
    start->setExpanded(expand);
    for (QTreeWidgetItem* walk = start->childCount() > 0 ? start->child(0) : nullptr; walk != nullptr;
         walk = TreeNextItem(walk, start, *this)) {
      walk->setExpanded(expand);
    }
    return;
  }
  for (QTreeWidgetItem* walk = start; walk != nullptr; walk = TreeNextItem(walk, nullptr, *this)) {
    walk->setExpanded(expand);
  }
}

void CNewsTreeCtrl::OpenNode(QTreeWidgetItem* item) {
  if (item == nullptr || !IsHostedByTreeBar(this)) return;
  InfoTreeNode* node = NodeOf(item);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const std::string label = item->text(0).toStdString();
  if (node == nullptr || frame == nullptr || label.empty()) return;
  switch (node->kind) {
    case kKindStockPick: {
      const std::int8_t tag = childframe::AdvanceRequestTag(1);
      std::vector<std::byte> request = BuildStockPickRequest(node->target, tag, node->extra);
      if (request.empty()) return;
      foundation::CCommManager::SetRequestKind(request, kQuoteServerType);
      platform::ByteWriter key(std::span<std::byte>(request).subspan(4, 4));
      key.WriteU32LE(NodeToken(node));
      childframe::RequestList requests;
      requests.push_back(std::move(request));
      childframe::SendRequestBatch(tag, requests, {}, kStockPickBatchFlags, this);
      return;
    }
    case kKindAddress: {
      settings::ViewRequestBlock block;
      const foundation::StockCode code = frame->GetCurrentCodeRecord().code;
      block.SetText(ExpandTreeAddress(node->target, code.IsNull() ? std::string() : code.GetCodeText()));
      platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kOpenAddressRequest,
                            reinterpret_cast<platform::LParam>(&block));
      return;
    }
    case kKindFavourites: {
      const auto records = foundation::LoadFixedRecords520(node->section);
      if (!records.empty()) {
        InfoBrowserRequest request;
        request.parent = frame;
        request.title = label;
        request.path = node->section;
        for (const auto& record : records) request.records.insert(request.records.end(), record.begin(), record.end());
        request.count = static_cast<std::int32_t>(records.size());
        request.style = 45;
        ShowInfoBrowser(request);
        return;
      }
      platform::MessageBox(this, "没有数据,名称将被自动删除!", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
      if (auto* bar = CDlgToolBarInfoTree::Instance()) bar->RemoveEntry(kMyInfo, label);
      for (const std::uint32_t operation : {30756u, 30757u, 30758u}) {
        SendInfoModuleRemoval(*frame, operation, kMyInfo, label);
      }
      return;
    }
    case kKindInfo: {
      InfoBrowseContent content;
      content.style = 2;
      OpenInfoTreePage(content);
      const std::int8_t tag = childframe::AdvanceRequestTag(1);
      const std::vector<std::byte> request = foundation::BuildInfoFileRequest(
          nullptr, static_cast<std::uint8_t>(tag), kInfoTreeRequestType, "%s特色资讯路径", NodeToken(node), nullptr,
          node->section, label, m_fileName);
      if (!request.empty()) frame->SendRequestAutoKind(request, 1, 0);
      return;
    }
    case kKindBrowse: {
      InfoBrowserRequest request;
      request.parent = this;
      request.address = node->target;
      request.title = node->section + " - " + node->key;
      request.style = -1;
      ShowInfoBrowser(request);
      return;
    }
    default: return;
  }
}

void CNewsTreeCtrl::ActivateItem(QTreeWidgetItem* item) {
  if (item == nullptr) item = currentItem();
  if (item == nullptr) return;
  if (item->childCount() > 0) {
    item->setExpanded(!item->isExpanded());
    scrollToItem(item);
    return;
  }
  OpenNode(item);
}

int CNewsTreeCtrl::OnCommData(std::uintptr_t wParam, const CommEvent* event) {
  if (wParam == frame::CommDataMessage()) {
    ActivateItem(reinterpret_cast<QTreeWidgetItem*>(const_cast<CommEvent*>(event)));
    return 0;
  }
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::int8_t tag = 0;
  std::uint32_t key = 0;
  if (!reader.ReadU16LE(type) || !reader.ReadI8(tag) || !reader.Seek(4) || !reader.ReadU32LE(key)) return 0;
  if (type == kInfoTreeRequestType && tag == childframe::AdvanceRequestTag(0)) {
    // The titles of a column this tree asked for: shown in the information-tree page.
    const InfoTreeNode* column = platform::ResolveLiveToken<InfoTreeNode>(key);
    InfoBrowseContent content;
    if (column == nullptr || !ContainsNodeData(column, nullptr) || !ReadColumnTitles(answer, content)) return 0;
    return OpenInfoTreePage(content) != nullptr ? 1 : 0;
  }
  if (type != kStockPickType || tag != childframe::AdvanceRequestTag(0)) return 0;
  const InfoTreeNode* node = platform::ResolveLiveToken<InfoTreeNode>(key);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (node == nullptr || !ContainsNodeData(node, nullptr) || frame == nullptr) return 0;
  const std::string sector = ExportStockListAsBlock(
      *node, answer, foundation::GetPathByKind(foundation::path_kind::kSetting) + kStockPickTypeFile);
  if (sector.empty()) return 0;
  childframe::CZQChildFrame* board = childframe::OpenPageByCommand(kQuoteBoardPage);
  if (board == nullptr) board = frame;
  settings::ViewRequestBlock block;
  block.kind = 0;
  block.SetText(sector);
  block.record.flags = kSectorByNameFlags;
  block.record.SetName(sector);
  platform::SendMessage(board->Handle(), frame::CompileDragDataMessage(), childframe::kSectorListCode,
                        reinterpret_cast<platform::LParam>(&block));
  return 1;
}

void CNewsTreeCtrl::mousePressEvent(QMouseEvent* event) {
  QTreeWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (item == nullptr) return;
  // Only a hit on the label, not on the branch sign in front of it.
  if (!visualItemRect(item).contains(event->position().toPoint())) return;
  OpenNode(item);
}

void CNewsTreeCtrl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ActivateItem(nullptr);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void CNewsTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
  QTreeWidgetItem* item = itemAt(event->pos());
  if (item == nullptr) return;
  setCurrentItem(item);
  if (item->childCount() == 0) return;
  QMenu menu(this);
  const bool expanded = item->isExpanded();
  QAction* action = menu.addAction(expanded ? QStringLiteral("折叠") : QStringLiteral("展开"));
  platform::SetCommandId(action, expanded ? kCommandCollapse : kCommandExpand);
  if (platform::RunPopupMenu(menu, event->globalPos()) == platform::CommandIdOf(action)) ExpandSubtree(item, !expanded);
}

void CNewsTreeCtrl::SetItemCommand(QTreeWidgetItem* item, std::uint32_t command) {
  if (item != nullptr) item->setData(0, kCommandRole, QVariant::fromValue<quint32>(command));
}

std::uint32_t CNewsTreeCtrl::ItemCommand(const QTreeWidgetItem* item) {
  return item != nullptr ? item->data(0, kCommandRole).value<quint32>() : 0;
}

bool CNewsTreeCtrl::RunItemCommand(QTreeWidgetItem* item) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (item == nullptr || frame == nullptr || m_mode == kModeInfo || m_mode == kModeStockPick) return false;
  const std::uint32_t command = ItemCommand(item);
  const int control = controls::ControlId(this);
  if (command == 0) return false;
  if (control == kPaletteFunctionsId || control == kPaletteFormulasId) {
    if (command == kPaletteNoCommand) return false;
    platform::SendMessage(frame->Handle(), platform::kMsgCommand, command, 0);
    return true;
  }
  if (control != kPaletteSectorsId) return false;
  platform::SendMessage(frame->Handle(), platform::kMsgCommand, command, 0);
  if ((command == kPaletteBlockCommand1 || command == kPaletteBlockCommand2) && PaletteBlockSlot()) {
    PaletteBlockSlot()(*this, command, item);
  }
  return true;
}

void CNewsTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (item == nullptr || !visualItemRect(item).contains(event->position().toPoint())) return;
  RunItemCommand(item);
}

void CNewsTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  QTreeWidget::mouseMoveEvent(event);
  if (isVisible()) viewport()->setCursor(Qt::ArrowCursor);
}

}  // namespace info
