#include "pages/InsertContent.h"

#include <QtCore/QString>
#include <QtWidgets/QMenu>

#include <map>
#include <utility>
#include <vector>

#include "childframe/FrameKeys.h"
#include "foundation/ProgramPaths.h"
#include "pages/LayoutUnits.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace pages {
namespace {

// One entry of the menu tree: a command, or a pop-up with entries of its own.
struct ContentMenuNode {
  std::string caption;
  std::int32_t command = 0;
  std::vector<ContentMenuNode> children;
  bool popup = false;
};

struct ContentMenuState {
  bool built = false;
  ContentMenuNode root;
  std::map<std::int32_t, InsertContentItem> items;
};

ContentMenuState& ContentState() {
  static ContentMenuState state;
  return state;
}

// Builds the entries as the counter runs, sharing one code record as the table does: an entry
// that leaves the market open keeps the one the entry before it left.
class ContentMenuBuilder {
 public:
  void Item(ContentMenuNode* menu, std::int32_t command, const std::string& caption, const char* viewClass,
            std::int32_t kind, std::int32_t flags) {
    m_record.kind = kind;
    m_record.flags = flags;
    InsertContentItem item;
    item.command = command;
    item.caption = caption;
    item.record = m_record;
    item.viewClass = viewClass;
    AddInsertContentItem(item);
    if (menu != nullptr) menu->children.push_back(ContentMenuNode{caption, command, {}, false});
  }
  ContentMenuNode& Popup(ContentMenuNode& menu, std::int32_t command, const std::string& caption,
                         ContentMenuNode&& sub) {
    sub.caption = caption;
    sub.command = command;
    sub.popup = true;
    menu.children.push_back(std::move(sub));
    return menu.children.back();
  }
  void Market(foundation::MarketType type) { m_record.code.marketType = type; }
  void Code(foundation::MarketType type, std::string_view text) { m_record.code = foundation::StockCode(type, text); }
  void CodeText(std::string_view text) { m_record.code = foundation::StockCode(m_record.code.marketType, text); }

 private:
  settings::CodeRecord m_record;
};

void QuickKeyOne(std::int32_t& kind, std::int32_t& flags) {
  childframe::QuickKeyPage page;
  if (childframe::MapQuickKey(page, 1)) {
    kind = page.pageKind;
    flags = page.parameter;
  }
}

std::string Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

bool RemoveFirstByCaption(std::vector<ContentMenuNode>& entries, const std::string& caption) {
  const QString wanted = QString::fromStdString(caption);
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (QString::fromStdString(Trimmed(it->caption)).compare(wanted, Qt::CaseInsensitive) == 0) {
      entries.erase(it);
      return true;
    }
    if (RemoveFirstByCaption(it->children, caption)) return true;
  }
  return false;
}

void CopyInto(QMenu& menu, const ContentMenuNode& node) {
  for (const ContentMenuNode& entry : node.children) {
    if (entry.popup) {
      QMenu* sub = menu.addMenu(QString::fromStdString(entry.caption));
      sub->menuAction()->setData(entry.command);
      CopyInto(*sub, entry);
    } else if (entry.caption == "-") {
      menu.addSeparator();
    } else {
      menu.addAction(QString::fromStdString(entry.caption))->setData(entry.command);
    }
  }
}

void BuildPanelMenu(ContentMenuBuilder& build, ContentMenuNode& menu, std::int32_t& next,
                    std::initializer_list<int> kinds, bool shared) {
  for (int kind : kinds) {
    std::int32_t command = 0;
    if (shared && (kind == 40010 || kind == 40002 || kind == 40003)) {
      command = kind == 40010 ? 40542 : kind == 40002 ? 40543 : 40544;
    } else {
      command = next++;
    }
    build.CodeText("000001");
    build.Item(&menu, command, RightPanelTitle(kind), "CViewRight", 0, kind);
  }
}

}  // namespace

std::string RightPanelTitle(int panelKind) {
  std::string title = GetRightTabTitle(panelKind, false);
  return title.empty() ? "面板 " + std::to_string(panelKind) : title;
}

void AddInsertContentItem(const InsertContentItem& item) { ContentState().items[item.command] = item; }

const InsertContentItem* FindInsertContentItem(std::int32_t command) {
  const auto& items = ContentState().items;
  auto it = items.find(command);
  return it == items.end() ? nullptr : &it->second;
}

void BuildInsertContentMenu() {
  ContentMenuState& state = ContentState();
  if (state.built) return;
  state.built = true;
  ContentMenuNode& root = state.root;
  root = ContentMenuNode{"插入内容", 0, {}, true};
  ContentMenuBuilder build;
  std::int32_t quickKind = 0, quickFlags = 0;
  QuickKeyOne(quickKind, quickFlags);

  ContentMenuNode quotes;
  build.Code(0x1101, "000001");
  build.Item(&quotes, 40591, "沪深报价", "CViewReport", quickKind, quickFlags);
  const std::pair<foundation::MarketType, const char*> markets[] = {
      {0x210B, "港股报价"}, {0x4201, "期货报价"}, {0x5100, "外盘报价"}, {0x8100, "外汇报价"}};
  std::int32_t command = 40592;
  for (const auto& [type, caption] : markets) {
    build.Market(type);
    build.Item(&quotes, command++, caption, "CViewReport", quickKind, quickFlags);
  }
  build.CodeText("000001");
  build.Item(nullptr, 40596, "行情报价表", "CViewReport", quickKind, quickFlags);
  build.Popup(root, 40596, "行情报价表", std::move(quotes));

  ContentMenuNode level2;
  build.Item(&level2, 40597, "锐进实时监控", "CViewTopPage", 118, 0);
  build.Item(&level2, 40598, "锐进分类统计", "CViewTopPage", 119, 0);

  ContentMenuNode ranking;
  const std::pair<const char*, int> ranks[] = {{"今日涨幅排名", 1},   {"快速涨幅排名", 4},   {"今日委比前几名", 16},
                                               {"今日跌幅排名", 2},   {"快速跌幅排名", 8},   {"今日委比后几名", 32},
                                               {"今日震幅排名", 64},  {"今日量比排名", 128}, {"今日总金额排名", 256}};
  build.Market(0x1101);
  command = 40599;
  for (const auto& [caption, bit] : ranks) build.Item(&ranking, command++, caption, "CViewSortReport", 304, bit);
  build.Market(0x110E);
  build.Item(&ranking, 40608, "联动板块", "CViewBlockSortReport", 320, 1);
  build.Item(nullptr, 40609, "排名报价表", "CViewRight", 320, 1);
  build.Popup(root, 40609, "排名报价表", std::move(ranking));

  build.Item(nullptr, 40531, "行情报价表", "CViewReport", quickKind, quickFlags);
  build.Item(&root, 40533, "走势图", "CViewQuote", 96, 48);
  build.Item(nullptr, 40534, "多日分时图", "CViewQuote", 115, 48);
  build.Item(&root, 40536, "日线图", "CViewQuote", 105, 6);
  build.CodeText("1A0001");
  build.Item(&root, 40537, "大盘分析", "CViewQuote", 17, 0);
  build.Code(0, "000001");
  build.Item(&root, 40538, "资讯索引", "CViewInfoIndex", 163, 0);
  build.Item(&root, 40539, "个股资料", "CViewInfo", 80, 96);
  // The information page of the special columns: its title tabs shown as a list of rows.
  build.Item(&root, 40540, "特色资讯", "CViewInfo", 80, 101);
  build.Code(0x1101, "000001");
  build.Item(&root, 40584, "成交明细表", "CViewDetail", 97, 0);
  build.Item(nullptr, 40585, "分价表", "CViewDetail", 98, 0);
  build.Code(0, "");
  build.Item(&root, 40586, "浏览器", "CViewInfo", 80, 28490);
  build.Item(nullptr, 40587, "Level2", "CViewReport", quickKind, quickFlags);
  build.Popup(root, 40587, "Level2", std::move(level2));

  struct PanelMenu {
    const char* caption;
    std::int32_t command;
    const char* code;
    std::int32_t first;
    std::initializer_list<int> kinds;
  };
  const PanelMenu panels[] = {
      {"股票信息", 40553, "000001", 40541,
       {40000, 40010, 40002, 40003, 40004, 40030, 40031, 40032, 40008, 40034, 40049, 40050}},
      {"港股信息", 40563, "0001", 40554,
       {40012, 40010, 40002, 40003, 40013, 40014, 40015, 40016, 40017, 40018, 40019, 40020}},
      {"股证信息", 40569, "9001", 40566, {40021, 40010, 40002, 40003, 40022, 40023}},
      {"期货信息", 40576, "9001", 40572, {40026, 40025, 40002, 40003, 40024, 40028}},
      {"外汇信息", 40580, "9001", 40579, {40027, 40010, 40003}},
  };
  bool first = true;
  for (const PanelMenu& panel : panels) {
    ContentMenuNode sub;
    std::int32_t next = panel.first;
    BuildPanelMenu(build, sub, next, panel.kinds, !first);
    first = false;
    build.CodeText(panel.code);
    build.Item(nullptr, panel.command, panel.caption, "CViewRight", 0, 0);
    build.Popup(root, panel.command, panel.caption, std::move(sub));
  }

  // The configuration hides entries by caption.
  const std::string path = foundation::GetAdvanceFileCfgPath();
  for (const auto& [key, value] : platform::ReadProfileSection(path, kHiddenContentSection)) {
    const std::string caption = Trimmed(value);
    if (!caption.empty()) RemoveFirstByCaption(root.children, caption);
  }
}

QMenu* GetInsertContentMenuCopy(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("插入内容"), parent);
  CopyInto(*menu, ContentState().root);
  return menu;
}

void DestroyInsertContentMenu() { ContentState() = ContentMenuState{}; }

int FlattenMenu(std::vector<FlatMenuEntry>& list, const QMenu& menu, std::int16_t parent, bool skipDisabled) {
  int added = 0;
  int position = 0;
  for (QAction* action : menu.actions()) {
    const int index = position++;
    if (skipDisabled && !action->isEnabled()) continue;
    FlatMenuEntry entry;
    if (action->isSeparator()) {
      entry.caption = "-";
      entry.parent = parent;
      entry.state = kMenuStateSeparator;
      list.push_back(entry);
      ++added;
      continue;
    }
    const std::string gbk = platform::Utf8ToGbkField(action->text().toStdString(), kFlatCaptionBytes - 1);
    entry.caption = platform::GbkToUtf8(gbk);
    if (!action->isEnabled()) entry.state |= kMenuStateGrayed;
    if (action->isChecked()) entry.state |= kMenuStateChecked;
    if (QMenu* popup = action->menu()) {
      entry.command = -1;
      entry.parent = -1;
      entry.state |= kMenuStatePopup;
      list.push_back(entry);
      ++added;
      added += FlattenMenu(list, *popup, static_cast<std::int16_t>(index + 1), false);
      continue;
    }
    entry.command = action->data().isValid() ? action->data().toInt() : 0;
    entry.parent = parent;
    list.push_back(entry);
    ++added;
  }
  return added;
}

}  // namespace pages
