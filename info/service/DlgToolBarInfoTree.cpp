#include "info/service/DlgToolBarInfoTree.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <utility>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/InfoModuleOperate.h"
#include "childframe/ServerFiles.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "info/service/CViewInfo.h"
#include "info/service/LeftBarPages.h"
#include "pages/CTabManagerWnd.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace info {
namespace {

// The titles of an information column the tree asked for.
constexpr std::uint16_t kTreeBarTitlesType = 1282;

using namespace news_tree;

constexpr std::uint16_t kTreeFileAnswer = 0x0505;
constexpr int kBranchImage = 9;
constexpr int kEntryImage = 2;
constexpr int kBarWidth = 180;
constexpr std::size_t kFavouriteRecordBytes = 520;
constexpr char kFavouritesFileName[] = "资讯收藏";
constexpr char kFavouritesExtension[] = ".fav";

QPointer<CDlgToolBarInfoTree>& TreeBarSlot() {
  static QPointer<CDlgToolBarInfoTree> bar;
  return bar;
}

QPointer<QDockWidget>& TreeDockSlot() {
  static QPointer<QDockWidget> dock;
  return dock;
}

bool TreeBarEndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

// The favourites folder "InfoData/Favorites/" and the file a new favourite goes into.
std::string FavouritesFilePath() {
  const std::string folder = foundation::GetInfoFavoritesPath("");
  return folder.empty() ? std::string() : folder + kFavouritesFileName + kFavouritesExtension;
}

// "我的资讯" with its groups "我的收藏" and "我的检索", and one entry per favourites file.
void AddMyInfoGroups(CNewsTreeCtrl& tree) {
  QTreeWidgetItem* root = tree.FindNodeByText(kMyInfo, nullptr);
  if (root == nullptr) {
    root = new QTreeWidgetItem(&tree);
    root->setText(0, QString::fromUtf8(kMyInfo));
  }
  for (const char* group : {kFavouritesGroup, kSearchesGroup}) {
    if (tree.FindNodeByText(group, root) != nullptr) continue;
    auto* item = new QTreeWidgetItem(root);
    item->setText(0, QString::fromUtf8(group));
  }
  const std::string folder = foundation::GetInfoFavoritesPath("");
  if (folder.empty()) return;
  const QStringList files = QDir(QString::fromStdString(folder)).entryList({QStringLiteral("*.fav")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    tree.AddNode(kFavouritesGroup, QFileInfo(file).completeBaseName().toStdString(), kKindFavourites,
                 folder + file.toStdString(), false);
  }
}

// Appends a 520-byte favourite record to the favourites file unless the file holds it already;
// the file is written whole. True when the file holds the record afterwards.
bool KeepFavouriteRecord(const std::byte* record, const std::string& path) {
  std::string bytes;
  if (platform::IsRegularFile(path) && platform::ReadWholeFile(path, bytes) != platform::FileReadResult::kOk) return false;
  // A partial record at the end (a damaged file) is dropped.
  bytes.resize(bytes.size() - bytes.size() % kFavouriteRecordBytes);
  const std::string_view added(reinterpret_cast<const char*>(record), kFavouriteRecordBytes);
  for (std::size_t at = 0; at < bytes.size(); at += kFavouriteRecordBytes) {
    if (std::string_view(bytes).substr(at, kFavouriteRecordBytes) == added) return true;
  }
  bytes += added;
  return platform::WriteFileAtomically(path, std::string_view(bytes));
}

// The page's information view: the active view, else a shown unit of a split page.
CViewInfo* FrameInfoView(childframe::CZQChildFrame& frame) {
  if (auto* active = dynamic_cast<CViewInfo*>(platform::Window::FromHandle(frame.ActiveView()))) return active;
  for (CViewInfo* view : frame.findChildren<CViewInfo*>()) {
    if (view->isVisibleTo(&frame)) return view;
  }
  return nullptr;
}

platform::LResult AnswerInfoModuleOperation(childframe::CZQChildFrame& frame,
                                            const childframe::InfoModuleOperation& record) {
  if (record.operation == childframe::kInfoOperationInfoView) {
    if (record.requestKind != childframe::kInfoRequestQuery) return 0;
    return reinterpret_cast<platform::LResult>(FrameInfoView(frame));
  }
  // The three steps come together; the first one does the work.
  if (record.operation != childframe::kInfoOperationFavourite1 || record.pointer == nullptr) return 0;
  if (record.pointerKind == childframe::kInfoPointerFavourite) {
    const std::string path = FavouritesFilePath();
    if (path.empty() || !KeepFavouriteRecord(static_cast<const std::byte*>(record.pointer), path)) return 0;
    if (CDlgToolBarInfoTree* bar = CDlgToolBarInfoTree::Instance()) {
      bar->AddEntry(kFavouritesGroup, kFavouritesFileName, kKindFavourites, path, false);
    }
    return 1;
  }
  if (record.pointerKind == childframe::kInfoPointerEmptied) {
    const auto* emptied = static_cast<const childframe::InfoEmptiedFile*>(record.pointer);
    if (CDlgToolBarInfoTree* bar = CDlgToolBarInfoTree::Instance()) return bar->RemoveEntry(emptied->folder, emptied->name) ? 1 : 0;
  }
  return 0;
}

}  // namespace

CDlgToolBarInfoTree::CDlgToolBarInfoTree(QWidget* parent) : platform::Window(parent) {
  setObjectName(QStringLiteral("CDlgToolBarInfoTree"));
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("InfoTreeTabs"));
  m_tabs->setTabPosition(QTabWidget::South);
  m_infoTree = new CNewsTreeCtrl(m_tabs);
  m_infoTree->SetTreeMode(kModeInfo);
  m_infoTree->setObjectName(QStringLiteral("InfoTree"));
  m_pickTree = new CNewsTreeCtrl(m_tabs);
  m_pickTree->SetTreeMode(kModeStockPick);
  m_pickTree->setObjectName(QStringLiteral("StockPickTree"));
  controls::SetControlId(m_infoTree, kControlId);
  controls::SetControlId(m_pickTree, kControlId);
  m_tabs->addTab(m_infoTree, QStringLiteral("资讯"));
  m_tabs->addTab(m_pickTree, QStringLiteral("选股"));
  LoadTreeFile(*m_infoTree, kInfoTreeFile, nullptr);
  AddMyInfoGroups(*m_infoTree);
  LoadTreeFile(*m_pickTree, kStockPickTreeFile, nullptr);
  // The hypertext tab follows the trees when its page is there.
  AddLeftBarHypertextTab(*m_tabs);
  TreeBarSlot() = this;
  childframe::AddCommDataWindow(this);
}

CDlgToolBarInfoTree::~CDlgToolBarInfoTree() {
  childframe::RemoveCommDataWindow(this);
  if (TreeBarSlot() == this) TreeBarSlot() = nullptr;
}

CDlgToolBarInfoTree* CDlgToolBarInfoTree::Instance() { return TreeBarSlot().data(); }

void CDlgToolBarInfoTree::LoadTreeFile(CNewsTreeCtrl& tree, const std::string& fileName, QTreeWidgetItem** last) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + fileName;
  const bool stockPick = TreeBarEndsWithNoCase(fileName, kStockPickTreeFile);
  const std::vector<TreeFileSection> sections = ReadTreeFile(path, stockPick);
  // Every root item but "我的资讯" goes, its nodes first.
  for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* root = tree.topLevelItem(i);
    if (root->text(0).compare(QString::fromUtf8(kMyInfo), Qt::CaseInsensitive) == 0) continue;
    if (root->childCount() > 0) tree.FreeNodeData(root->child(0));
    delete CNewsTreeCtrl::DetachNode(root);
    delete tree.takeTopLevelItem(i);
  }
  QTreeWidgetItem* lastItem = nullptr;
  for (const TreeFileSection& section : sections) {
    QTreeWidgetItem* parent = nullptr;
    std::size_t level = 0;
    // Existing levels are followed; the first missing one and all after it are made.
    for (; level < section.levels.size(); ++level) {
      QTreeWidgetItem* start = parent == nullptr ? tree.topLevelItem(0) : (parent->childCount() > 0 ? parent->child(0) : nullptr);
      QTreeWidgetItem* found = start != nullptr ? tree.FindNodeByText(section.levels[level], start) : nullptr;
      if (found == nullptr) break;
      parent = found;
    }
    for (; level < section.levels.size(); ++level) {
      auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
      item->setText(0, QString::fromStdString(section.levels[level]));
      item->setData(0, Qt::UserRole, kBranchImage);
      parent = item;
    }
    if (parent == nullptr) continue;
    for (const TreeFileEntry& entry : section.entries) {
      auto* item = new QTreeWidgetItem(parent);
      item->setText(0, QString::fromStdString(entry.key));
      item->setData(0, Qt::UserRole, kEntryImage);
      auto node = std::make_unique<InfoTreeNode>(entry.target, entry.kind, section.name, std::string());
      node->key = entry.key;
      CNewsTreeCtrl::AttachNode(item, std::move(node));
      lastItem = item;
    }
  }
  if (last != nullptr) *last = lastItem;
  // The deepest first descendant of the first root item becomes the selection.
  QTreeWidgetItem* select = tree.topLevelItem(0);
  while (select != nullptr && select->childCount() > 0) {
    select->setExpanded(true);
    select = select->child(0);
  }
  if (select != nullptr) tree.setCurrentItem(select);
}

QTreeWidgetItem* CDlgToolBarInfoTree::AddEntry(const std::string& parentLabel, const std::string& label,
                                               std::int8_t kind, const std::string& section, bool expand) {
  if (m_infoTree == nullptr) return nullptr;
  return m_infoTree->AddNode(parentLabel, label, kind, section, expand);
}

bool CDlgToolBarInfoTree::RemoveEntry(const std::string& parentLabel, const std::string& label) {
  if (m_infoTree == nullptr) return false;
  QTreeWidgetItem* parent = m_infoTree->FindNodeByText(parentLabel.empty() ? std::string(kMyInfo) : parentLabel, nullptr);
  if (parent == nullptr || parent->childCount() == 0) return false;
  QTreeWidgetItem* item = m_infoTree->FindNodeByText(label, parent->child(0));
  if (item == nullptr) return false;
  // Entries below "我的资讯" never travel in requests, so their nodes hold no token.
  InfoTreeNode* node = CNewsTreeCtrl::DetachNode(item);
  delete item;
  delete node;
  return true;
}

void CDlgToolBarInfoTree::ReloadTrees(const std::string& receivedFile) {
  if (m_infoTree != nullptr) LoadTreeFile(*m_infoTree, kInfoTreeFile, nullptr);
  if (m_infoTree != nullptr) AddMyInfoGroups(*m_infoTree);
  if (m_pickTree != nullptr && TreeBarEndsWithNoCase(receivedFile, kStockPickTreeFile)) {
    LoadTreeFile(*m_pickTree, kStockPickTreeFile, nullptr);
  }
}

platform::LResult CDlgToolBarInfoTree::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                 platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam == frame::CommDataMessage()) {
      // The current tab's tree opens its selection.
      if (auto* tree = qobject_cast<CNewsTreeCtrl*>(m_tabs->currentWidget())) tree->ActivateItem(nullptr);
      return 0;
    }
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (wParam != 0 || event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) {
      return 0;
    }
    const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
    platform::ByteReader reader(answer);
    std::uint16_t type = 0;
    if (!reader.ReadU16LE(type)) return 0;
    if (type == kStockPickType) return m_pickTree->OnCommData(0, event);
    if (type == kTreeBarTitlesType && m_infoTree != nullptr) return m_infoTree->OnCommData(0, event);
    if (type == kTreeFileAnswer) {
      std::string name;
      std::span<const std::byte> data;
      if (!childframe::ReadFileAnswer(answer, name, data)) return 0;
      if (TreeBarEndsWithNoCase(name, kInfoTreeFile) || TreeBarEndsWithNoCase(name, kStockPickTreeFile)) {
        ReloadTrees(name);
      }
    }
    return 0;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

void CDlgToolBarInfoTree::OnSize(int width, int height) {
  platform::Window::OnSize(width, height);
  m_tabs->setGeometry(0, 0, width, height);
}

CDlgToolBarInfoTree* ShowLeftTreeBar(int show) {
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr) return nullptr;
  QDockWidget* dock = TreeDockSlot().data();
  if (dock == nullptr) {
    if (show == 0) return nullptr;
    dock = new QDockWidget(QStringLiteral("资讯树"), main);
    dock->setObjectName(QStringLiteral("InfoTreeBar"));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* bar = new CDlgToolBarInfoTree(dock);
    bar->setMinimumWidth(kBarWidth);
    dock->setWidget(bar);
    main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    TreeDockSlot() = dock;
    dock->show();
  } else if (show == -1) {
    dock->setVisible(!dock->isVisible());
  } else {
    dock->setVisible(show != 0);
  }
  // Shown or hidden only: the selection is not opened (no item is named here).
  return qobject_cast<CDlgToolBarInfoTree*>(dock->widget());
}

void SendInfoModuleRemoval(childframe::CZQChildFrame& frame, std::uint32_t operation, const std::string& group,
                           const std::string& label) {
  childframe::InfoEmptiedFile emptied{group, label};
  childframe::InfoModuleOperation record;
  record.requestKind = childframe::kInfoRequestChange;
  record.operation = static_cast<std::int32_t>(operation);
  record.value = 1;
  record.message = childframe::InfoModuleOperateMessage();
  record.pointerKind = childframe::kInfoPointerEmptied;
  record.pointer = &emptied;
  platform::SendMessage(frame.Handle(), childframe::InfoModuleOperateMessage(), 0,
                        reinterpret_cast<platform::LParam>(&record));
}

void InstallInfoTreeBar() {
  childframe::InstallInfoModuleOperate(&AnswerInfoModuleOperation);
  commands::InstallCommandTarget(kCommandToggleInfoTreeBar, [](childframe::CZQChildFrame&, std::uint32_t) {
    return ShowLeftTreeBar(-1) != nullptr;
  });
  // The page tab bar's formula-tree item shows or hides this bar, through the active page frame's
  // command as the tab strips' "左" item does; without a page frame the bar itself.
  pages::InstallFormulaTreeHook([](QWidget*) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommandToggleInfoTreeBar, 0);
    } else {
      ShowLeftTreeBar(-1);
    }
  });
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.reloadInfoTree = [](const std::string& treeFile) {
    CDlgToolBarInfoTree* bar = CDlgToolBarInfoTree::Instance();
    if (bar == nullptr) return false;
    bar->ReloadTrees(treeFile);
    return true;
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

}  // namespace info
