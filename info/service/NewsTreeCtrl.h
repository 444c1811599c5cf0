#pragma once
// CNewsTreeCtrl: the tree of the broker's information columns ("InfoTree.ini") or of the user's
// stock picks ("SelectStockTree.ini") in the left tree bar. Every entry item carries an
// InfoTreeNode that the tree owns; a click on an entry requests information, opens a web address
// or a favourites file, or asks the server for a stock pick whose answer becomes a user sector.
// The readers of the tree files and of the stock-pick answers are free functions so that they can
// be checked without a window. User-interface thread only.

#include <QtWidgets/QTreeWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/LiveTokens.h"

struct CommEvent;

namespace foundation {
class CStockRecord;
struct InfoRecordGroup;
}  // namespace foundation

namespace info {

namespace news_tree {
inline constexpr std::int8_t kModePalette = 1;
inline constexpr std::int8_t kModeInfo = 3;
inline constexpr std::int8_t kModeStockPick = 4;

inline constexpr std::int8_t kKindBrowse = -1;      // opens the information browser on the target
inline constexpr std::int8_t kKindInfo = 4;         // an information request of the entry
inline constexpr std::int8_t kKindFavourites = 5;   // a favourites or saved-search file
inline constexpr std::int8_t kKindAddress = 6;      // a web address in the information view
inline constexpr std::int8_t kKindStockPick = 7;    // a stock pick that becomes a user sector

inline constexpr int kControlId = 1001;
// The function palette's trees: functions and formulas (a double click runs the item's command
// unless it is 1) and sectors (always runs it; 241 and 242 also refill the sector list below the
// item).
inline constexpr int kPaletteFunctionsId = 32801;
inline constexpr int kPaletteSectorsId = 32802;
inline constexpr int kPaletteFormulasId = 32803;
inline constexpr std::uint32_t kPaletteNoCommand = 1;
inline constexpr std::uint32_t kPaletteBlockCommand1 = 241;
inline constexpr std::uint32_t kPaletteBlockCommand2 = 242;
inline constexpr std::uint16_t kStockPickType = 0x0506;
inline constexpr std::size_t kStockPickHeadBytes = 20;
inline constexpr std::size_t kStockPickTextOffset = 28;
inline constexpr std::size_t kStockPickAnswerTextOffset = 280;
inline constexpr std::uint32_t kCommandExpand = 57609;
inline constexpr std::uint32_t kCommandCollapse = 57610;
inline constexpr char kMyInfo[] = "我的资讯";
inline constexpr char kFavouritesGroup[] = "我的收藏";
inline constexpr char kSearchesGroup[] = "我的检索";
inline constexpr char kInfoTreeFile[] = "InfoTree.ini";
inline constexpr char kStockPickTreeFile[] = "SelectStockTree.ini";
inline constexpr char kStockPickTypeFile[] = "SelectStockType.ini";
}  // namespace news_tree

// One dated group of title records; a GroupPtrArray owns its groups and their records.
struct InfoTitleGroupItems {
  std::int32_t date = 0;
  std::vector<std::vector<std::byte>> items;
};
using GroupPtrArray = std::vector<std::unique_ptr<InfoTitleGroupItems>>;

// The item data of an entry of an information or stock-pick tree.
struct InfoTreeNode {
  InfoTreeNode(std::string target, std::int8_t kind, std::string section, std::string value);

  std::int8_t kind = 0;
  std::string target;   // file entries: the value's first part; favourites: the file's base name
  std::string section;  // file entries: the section; favourites: the file's full path
  // Owned data: a block (kind 2) or title groups (kinds 1 and 3); none as the fillers make it.
  std::vector<std::byte> block;
  std::unique_ptr<GroupPtrArray> groups;
  std::string value;
  std::string key;          // file entries: the entry's key (the item's label)
  std::int32_t extra = 0;   // handed on in the stock-pick request
};

// One entry of a tree file and the section that holds it.
struct TreeFileEntry {
  std::string key;
  std::string target;
  std::int8_t kind = 0;
};
struct TreeFileSection {
  std::string name;
  std::vector<std::string> levels;  // the name split at "-", each level trimmed and not empty
  std::vector<TreeFileEntry> entries;
};

// Sections that carry system information and menu additions instead of a branch.
bool IsReservedInfoSection(std::string_view name);
// The target and kind of an entry value ("target;kind-part;..."); none for a value of fewer than
// two parts. "url" gives an address, an empty part the browser, anything else an information
// request (a stock pick in the stock-pick file).
std::optional<TreeFileEntry> ParseTreeEntryValue(std::string_view key, std::string_view value, bool stockPick);
// The branches of a tree file in file order, reserved sections and separator keys left out, and so
// are the sections and entries the user's information rights hide.
std::vector<TreeFileSection> ReadTreeFile(const std::string& path, bool stockPick);

// The address of a web entry: its first "%s" takes the instrument's code (none: unchanged). The
// address comes from a server's tree file and is never used as a format.
std::string ExpandTreeAddress(const std::string& target, const std::string& code);

// The stock-pick request: 20-byte head (type, tag, key 0 until the sender sets it, the count of
// 8-byte units at 16), the extra value at 20, the text length at 24, the GBK text from 28,
// zero-filled up to 20 + 8 * ceil((L + 9) / 8) bytes. Empty for a text too long for the count.
std::vector<std::byte> BuildStockPickRequest(std::string_view text, std::int8_t tag, std::int32_t extra);

// The lines of a stock-pick answer as a "SELF" sector file of the node's key in the sector
// folder; the sector's name, or empty when the name cannot be a sector, the answer has no text or
// the file cannot be written. `typeFile` is the path of "SelectStockType.ini".
std::string ExportStockListAsBlock(const InfoTreeNode& node, std::span<const std::byte> answer,
                                   const std::string& typeFile);

// What the information browser is asked to show by entries of kinds 5 and -1.
struct InfoBrowserRequest {
  QWidget* parent = nullptr;
  std::string address;  // an address, or the key format of the titles
  // The title to select, the instrument and its dated titles (the information mines), or none.
  const void* preselect = nullptr;
  const foundation::CStockRecord* stock = nullptr;
  std::vector<foundation::InfoRecordGroup>* dayGroups = nullptr;
  std::string title;
  std::string path;
  std::string sourceFile;  // the settings file of the titles' path entries
  std::vector<std::byte> records;  // whole 520-byte records
  std::int32_t count = 0;
  std::int32_t style = 0;
  std::int32_t mode = 0;
};
using ShowInfoBrowserHook = std::function<void(const InfoBrowserRequest& request)>;
// The information browser (资讯浏览): start-up installs it (shell/StartupInfoLinks.cpp); without
// it an entry that opens it says that the browser is not available.
ShowInfoBrowserHook InstallShowInfoBrowser(ShowInfoBrowserHook hook);
// Shows the browser; false (after saying "「资讯浏览」暂不可用") without one.
bool ShowInfoBrowser(const InfoBrowserRequest& request);

class CNewsTreeCtrl;
// The function palette refills the sector list below an item of its tree for the commands 241 and
// 242; installed by the palette, which hosts the trees of mode 1.
using PaletteBlockMenuHook = std::function<void(CNewsTreeCtrl& tree, std::uint32_t command, QTreeWidgetItem* item)>;
PaletteBlockMenuHook InstallPaletteBlockMenu(PaletteBlockMenuHook hook);

class CNewsTreeCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CNewsTreeCtrl(QWidget* parent = nullptr);
  ~CNewsTreeCtrl() override;

  void SetTreeMode(std::int8_t mode) { m_mode = mode; }
  std::int8_t TreeMode() const { return m_mode; }
  const std::string& FileName() const { return m_fileName; }

  // Appends an entry below the parent (at the root without one), unless the parent's subtree or a
  // later sibling already has that label; the new item or null.
  QTreeWidgetItem* AddNode(const std::string& parentLabel, const std::string& label, std::int8_t kind,
                           const std::string& section, bool expand);
  // The first item with the label (case ignored): the start item, its subtree, then its following
  // siblings and their subtrees; null for an empty label.
  QTreeWidgetItem* FindNodeByText(const std::string& label, QTreeWidgetItem* start = nullptr) const;
  void OpenNode(QTreeWidgetItem* item);
  bool ContainsNodeData(const InfoTreeNode* node, QTreeWidgetItem* start = nullptr) const;
  // Destroys the nodes of the start item (the first root item when null), its following siblings
  // and everything below them.
  virtual void FreeNodeData(QTreeWidgetItem* start = nullptr);
  void ExpandSubtree(QTreeWidgetItem* item, bool expand);
  // "ORV Comm Data": a stock-pick answer of a node of this tree; 1 when it opened a sector.
  int OnCommData(std::uintptr_t wParam, const CommEvent* event);

  static InfoTreeNode* NodeOf(const QTreeWidgetItem* item);
  // Attaches a node to an item; the tree owns it from now on.
  static void AttachNode(QTreeWidgetItem* item, std::unique_ptr<InfoTreeNode> node);
  // Takes the node off the item without destroying it.
  static InfoTreeNode* DetachNode(QTreeWidgetItem* item);
  // The live token of a node of this tree, the key of its stock-pick request.
  std::uint32_t NodeToken(const InfoTreeNode* node);
  // Opens or toggles the item (the selection when null), as Enter does.
  void ActivateItem(QTreeWidgetItem* item);
  // The command id a palette tree's item carries (0: none).
  static void SetItemCommand(QTreeWidgetItem* item, std::uint32_t command);
  static std::uint32_t ItemCommand(const QTreeWidgetItem* item);
  // A double click on an item's label: in a palette tree (mode 1) the item's command goes to the
  // active page frame as its control id says; the trees of the left bar do nothing more. True when
  // a command was sent.
  bool RunItemCommand(QTreeWidgetItem* item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::int8_t m_mode = 0;
  std::string m_fileName = news_tree::kInfoTreeFile;
  void DestroyNode(QTreeWidgetItem* item);
  // The tokens under which the nodes travel in stock-pick requests, ended with their nodes.
  std::unordered_map<const InfoTreeNode*, platform::LiveToken> m_tokens;
};

}  // namespace info
