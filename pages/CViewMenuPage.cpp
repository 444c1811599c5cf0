#include "pages/CViewMenuPage.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "charts/objects/CDrawList.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/KeyboardWizard.h"
#include "controls/OrvMenu.h"
#include "frame/CMainFrame.h"
#include "pages/CZQDocManager.h"
#include "platform/PopupMenu.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"

namespace pages {

const platform::CRuntimeClass CViewMenuPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewMenuPage>("CViewMenuPage", &views::CZQBaseView::kRuntimeClass);

namespace {

constexpr const char* kPageCaption = "主菜单";
constexpr int kBodyFont = 2000;
constexpr int kTitleFont = 2002;
constexpr int kBodyColour = 2;   // "稷羽菜单文本"
constexpr int kTitleColour = 3;  // "稷羽菜单标题文本"
// The title band: this far below the top, and as much again below the title line.
constexpr int kTitleGap = 10;
// Columns and rows beyond this come from a broken header; the list would not fit anyway.
constexpr int kMaxListCells = 100;
constexpr const char* kDefaultTitle = "   ";
// The commands of the frame that the page sends on unchanged.
constexpr int kFirstFrameCommand = 28795;
constexpr int kLastFrameCommand = 28825;

// The style words of a header and the list style bits they set.
constexpr std::array<std::pair<const char*, std::uint32_t>, 8> kStyleWords = {{
    {"CUR", charts::list_style::kCursorIcon},
    {"INV", charts::list_style::kCheckerboard},
    {"CDF", charts::list_style::kExactWidth},
    {"MUL", charts::list_style::kMultiple},
    {"COL", charts::list_style::kColumnMajor},
    {"CEN", charts::list_style::kCentred},
    {"VCE", charts::list_style::kVCentred},
    {"RHF", charts::list_style::kTallRows},
}};

// A decimal field as the list takes it: an optional sign and leading digits, anything else 0.
int HeaderNumber(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '-' || field[at] == '+')) negative = field[at++] == '-';
  long value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    value = std::min<long>(value * 10 + (field[at] - '0'), kMaxListCells + 1);
  }
  // Both limits keep the list's cell arithmetic small; a value below 1 means "derive it".
  const long clamped = std::min<long>(value, kMaxListCells);
  return static_cast<int>(negative ? -clamped : clamped);
}

PageSpecRunner& SpecRunner() {
  static PageSpecRunner runner;
  return runner;
}

// One item of a menu level: a header or an entry carrying a page specification (id 65535), a
// command, or a pop-up with its own items.
struct LevelItem {
  const char* text;
  int id = kMenuTextItemId;
};

void AddLevelItems(QMenu& level, std::initializer_list<LevelItem> items) {
  for (const LevelItem& item : items) {
    platform::SetCommandId(level.addAction(QString::fromUtf8(item.text)), static_cast<std::uint32_t>(item.id));
  }
}

QMenu& AddLevel(QMenu& parent, const char* name, const char* header) {
  QMenu& level = *parent.addMenu(QString::fromUtf8(name));
  AddLevelItems(level, {{header}});
  return level;
}

childframe::CZQChildFrame* ActiveFrame() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return frame != nullptr && !frame->IsDestroyed() ? frame : nullptr;
}

views::CZQBaseView* ActiveViewOf(childframe::CZQChildFrame& frame) {
  return dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame.ActiveView()));
}

}  // namespace

// --- The menu and its texts ---

MenuHeader ParseMenuHeader(std::string_view header, const std::string& previousTitle) {
  // Read as the list reads it: at most 127 characters.
  const QString limited = QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size())).left(static_cast<qsizetype>(kMaxMenuHeader));
  const std::string text = limited.toStdString();
  std::vector<std::string_view> fields;
  std::string_view rest = text;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    fields.push_back(rest.substr(0, semicolon));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  MenuHeader parsed;
  parsed.columns = HeaderNumber(fields[0]);
  parsed.rows = fields.size() > 1 ? HeaderNumber(fields[1]) : 0;
  if (fields.size() < 3) {
    parsed.title = previousTitle;
    return parsed;
  }
  const QString styles = QString::fromUtf8(fields[2].data(), static_cast<qsizetype>(fields[2].size())).toUpper();
  for (const auto& [word, bit] : kStyleWords) {
    if (styles.contains(QLatin1String(word))) parsed.style |= bit;
  }
  parsed.title = fields.size() > 3 && !fields[3].empty() ? std::string(fields[3]) : std::string(kDefaultTitle);
  return parsed;
}

std::string SplitMenuItemText(std::string& text) {
  const std::size_t mark = text.find('?');
  if (mark == std::string::npos) {
    std::string display = std::move(text);
    text.clear();
    return display;
  }
  std::string display = text.substr(0, mark);
  text.erase(0, mark + 1);
  return display;
}

void BuildMainMenuPageMenu(QMenu& bar) {
  QMenu& root = AddLevel(bar, "主菜单", "1;-1;curcenvcerhf;鼎泉行情分析系统");
  QMenu& index = AddLevel(root, "１．大盘分析", "2;10;curcenvcecolrhf;大盘分析");
  AddLevelItems(index, {{"　１．上证１８０指数", 28465}, {"　２．上证走势", 28466},     {"　３．上证领先指标", 28467},
                        {"　４．上证Ａ股走势", 28468},   {"　５．上证Ｂ股走势", 28469}, {"　６．上证ＡＤＬ指标", 28470},
                        {"　７．上证多空指标", 28471},   {"　８．上证买卖力道", 28472}, {"　９．上证分类指数走势", 28473},
                        {"１０．深证综指走势", 28474},   {"１１．深证成指走势", 28475}, {"１２．深证领先指标", 28476},
                        {"１３．深证Ａ股走势", 28477},   {"１４．深证Ｂ股走势", 28478}, {"１５．深证ＡＤＬ指标", 28479},
                        {"１６．深证多空指标", 28480},   {"１７．深证买卖力道", 28481}, {"１８．深证分类指数走势", 28482},
                        {"１９．上证深证走势", 28483}});
  AddLevelItems(AddLevel(root, "２．报价分析", "1;-1;curcenvcerhf;报价分析"),
                {{"１．自选股?114;768"}, {"２．分类股?114;256"}, {"３．板块股?114;512"}});
  AddLevelItems(AddLevel(root, "３．即时分析", "1;-1;curcenvcerhf;即时分析"),
                {{"１．分时走势图?96;48"}, {"２．买卖力道?96;49"}, {"３．量比指标?96;50"}});
  AddLevelItems(AddLevel(root, "４．技术分析", "1;-1;curcenvcerhf;技术分析"),
                {{"１．　５分钟?36;1"}, {"２．１５分钟?36;2"}, {"３．３０分钟?36;3"}, {"４．６０分钟?36;4"},
                 {"５．日　　线?36;5"}, {"７．周　　线?36;6"}, {"８．月　　线?36;7"}});
  AddLevelItems(AddLevel(root, "５．多股同列", "1;-1;curcenvcerhf;多股同列"),
                {{"１．自选股?256;768"}, {"２．分类股?256;256"}, {"３．板块股?256;512"}});
  AddLevelItems(AddLevel(root, "６．特别报道", "1;-1;curcenvcerhf;特别报道"),
                {{"　１．涨跌幅排名?272;64"}, {"　２．成交价震幅排名?272;65"}, {"　３．成交量排名?272;66"},
                 {"　４．成交量变化(量比)排名?272;67"}, {"　５．资金流向排名?272;72"},
                 {"　６．买卖量差(委比)排名?272;73"}, {"　７．综合指标排名?272;74"}});
  AddLevelItems(AddLevel(root, "７．公告信息", "1;-1;curcenvcerhf;公告信息"),
                {{"１．上海证交所信息?80;97"}, {"２．深圳证交所信息?80;98"}, {"３．券商信息１?80;99"},
                 {"４．券商信息２?80;100"}, {"５．金融资讯?80;101"}, {"６．紧急公告?80;102"}});
  AddLevelItems(root, {{"８．退出系统", kMenuExitCommand}});
}

PageSpecRunner InstallPageSpecRunner(PageSpecRunner runner) { return std::exchange(SpecRunner(), std::move(runner)); }

int RunPageSpecFor(childframe::CZQChildFrame& frame, std::string_view spec) {
  return SpecRunner() ? SpecRunner()(frame, spec) : 0;
}

void RegisterMenuPageView() {
  if (platform::FindRuntimeClass(CViewMenuPage::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CViewMenuPage::kRuntimeClass);
  }
  controls::RegisterMenuResource(kMainMenuResource, &BuildMainMenuPageMenu);
}

// --- The page ---

CViewMenuPage::CViewMenuPage(QWidget* parent) : views::CZQBaseView(parent) {
  setObjectName(QStringLiteral("CViewMenuPage"));
  setFocusPolicy(Qt::StrongFocus);
}

CViewMenuPage::~CViewMenuPage() { ClearList(); }

void CViewMenuPage::OnInitialUpdate() {
  m_initialised = true;
  OnViewSize(2, 0, 0);
  SetPageCaption();
  ClearList();
  m_path.clear();
  m_level = nullptr;
  m_root = std::make_unique<controls::COrvMenu>();
  if (!m_root->LoadMenu(kMainMenuResource)) return;
  ShowLevel(0);
}

void CViewMenuPage::showEvent(QShowEvent* event) {
  views::CZQBaseView::showEvent(event);
  // A page opened without a page file has had no initial update.
  if (!m_initialised) {
    OnInitialUpdate();
    // The page is driven by the keyboard: it takes the keys from the start.
    setFocus();
  }
}

void CViewMenuPage::SetPageCaption() {
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) {
    frame->setWindowTitle(QString::fromUtf8(kPageCaption));
  }
}

void CViewMenuPage::ClearList() {
  if (m_list == nullptr) return;
  DeselectObject(m_list.get());
  RemoveObject(m_list.get());
  m_list.reset();
}

QRect CViewMenuPage::TitleBand() const {
  QRect area = GetClientArea();
  const_cast<CViewMenuPage*>(this)->DeviceToLogicalRect(area);
  settings::CSysConfig* config = settings::GetSysConfig();
  const QFont font = config != nullptr ? config->Font(kTitleFont).GetFont() : QFont();
  const QFontMetrics metrics(font);
  return QRect(area.left(), area.top() + kTitleGap, area.width(), metrics.height() + metrics.leading());
}

QRect CViewMenuPage::ListArea() const {
  QRect area = GetClientArea();
  const_cast<CViewMenuPage*>(this)->DeviceToLogicalRect(area);
  const QRect band = TitleBand();
  area.setTop(std::min(area.bottom(), band.height() + kTitleGap + area.top()));
  return area;
}

void CViewMenuPage::ShowLevel(int index) {
  if (m_root == nullptr) return;
  if (m_level == nullptr) m_level = m_root->GetSubMenu(0);
  if (m_level == nullptr) return;
  std::string header;
  m_level->GetMenuString(0, header, controls::mf::kByPosition);
  const MenuHeader parsed = ParseMenuHeader(header, m_title);
  m_title = parsed.title;

  ClearList();
  SelectObject(nullptr, false);
  RemoveAllObjects();
  // The page does not scroll: its extent is its client area, all of it drawn anew.
  SetScrollExtent(width(), height(), 1);
  InvalidateObject(nullptr);

  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CFontItem* font = config != nullptr ? &config->Font(kBodyFont) : nullptr;
  const settings::CColorItem* colour = config != nullptr ? &config->Color(kBodyColour) : nullptr;
  m_list = std::make_unique<charts::CDrawList>(ListArea(), parsed.columns, parsed.rows, font, colour, parsed.style);
  m_entries.clear();
  const int count = m_level->GetMenuItemCount();
  for (int position = 1; position < count; ++position) {
    std::string text;
    m_level->GetMenuString(position, text, controls::mf::kByPosition);
    m_entries.push_back(SplitMenuItemText(text));
  }
  AddObject(m_list.get());
  // The list fits itself into the room below the title.
  SetViewRect(ListArea());
  m_list->SetItems(m_entries, this);
  m_list->Select(index, this);
  InvalidateObject(nullptr);
}

int CViewMenuPage::SelectedEntry() const {
  const int index = m_list != nullptr ? m_list->GetCurrentIndex() : -1;
  return index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
}

int CViewMenuPage::RunSelected() {
  const int n = SelectedEntry();
  if (n < 0 || m_level == nullptr || n + 1 >= m_level->GetMenuItemCount()) return 0;
  const int position = n + 1;
  if (controls::COrvMenu* popup = m_level->GetSubMenu(position)) {
    m_path.push_back(static_cast<unsigned>(position));
    m_level = popup;
    ShowLevel(0);
    return 1;
  }
  const int id = m_level->GetMenuItemID(position);
  if (id == 0) return 1;
  std::string text;
  m_level->GetMenuString(position, text, controls::mf::kByPosition);
  SplitMenuItemText(text);
  childframe::CZQChildFrame* frame = ActiveFrame();
  if (id >= kFirstFrameCommand && id <= kLastFrameCommand) {
    if (frame != nullptr) frame->DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(id), 0);
  } else if (!text.empty()) {
    if (frame != nullptr) RunPageSpecFor(*frame, text);
  } else if (id == kMenuExitCommand) {
    // 退出系统 closes the program as its menu item does (asking first when the user wants that).
    if (CMainFrame* main = CMainFrame::Instance()) QTimer::singleShot(0, main, [main] { main->close(); });
  } else if (id != kMenuTextItemId) {
    std::int32_t command = id;
    childframe::CZQChildFrame* opened = OpenPageByCommand(-1, true, 0, &command);
    if (opened != nullptr) {
      if (command != 0) opened->DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(command), 0);
      opened->SetFocusToView();
    }
  }
  return 1;
}

int CViewMenuPage::LevelUp() {
  if (m_path.empty() || m_root == nullptr) return 0;
  const unsigned left = m_path.back();
  m_path.pop_back();
  controls::COrvMenu* level = m_root->GetSubMenu(0);
  for (unsigned position : m_path) {
    if (level == nullptr) break;
    level = level->GetSubMenu(static_cast<int>(position));
  }
  if (level == nullptr) {
    m_path.clear();
    level = m_root->GetSubMenu(0);
  }
  m_level = level;
  ShowLevel(static_cast<int>(left) - 1);
  return 1;
}

// --- Drawing ---

void CViewMenuPage::OnDrawExtraA(QPainter& painter, const QRect&) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || m_title.empty()) return;
  painter.save();
  painter.setFont(config->Font(kTitleFont).GetFont());
  painter.setPen(config->Color(kTitleColour).GetQColor());
  painter.drawText(TitleBand(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(m_title));
  painter.restore();
}

// --- Keys and mouse ---

int CViewMenuPage::OnViewKey(int key, int repeat, std::uint32_t flags) {
  if (const int taken = views::CZQBaseView::OnViewKey(key, repeat, flags); taken != 0) return taken;
  // A typed character is not a key of the page.
  if (views::IsTypedCharacterKey()) return 0;
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  switch (key) {
    case platform::vk::kReturn: return OnEnter(false);
    case platform::vk::kEscape: return LevelUp();
    case platform::vk::kLeft:
    case platform::vk::kUp: return ScrollBy(0x0000);
    case platform::vk::kRight: return ScrollBy(0x0001);
    case platform::vk::kDown: return ScrollBy(0x0100);
    case platform::vk::kPrior: return ScrollBy(0x0200);
    case platform::vk::kNext: return ScrollBy(0x0300);
    case platform::vk::kHome: return ScrollBy(ctrl ? 0x0606 : 0x0006);
    case platform::vk::kEnd: return ScrollBy(ctrl ? 0x0706 : 0x0007);
    default: return 0;
  }
}

int CViewMenuPage::OnEnter(bool fromEntry) {
  if (ActiveFrame() == nullptr) return 1;
  // The Enter of the code-entry box while it holds typed text is the box's.
  const childframe::KeyboardEntryResult& entry = childframe::GetKeyboardEntryResult();
  if (fromEntry && (entry.text[0] != '\0' || entry.HasCode())) return 0;
  RunSelected();
  return 1;
}

int CViewMenuPage::ScrollBy(int code) {
  m_lastScroll = code;
  return 1;
}

int CViewMenuPage::OnHotKey(int key, int a, int b, views::CZQView* origin) {
  if (key == platform::vk::kReturn) return OnEnter(false) != 0 ? 1 : views::kHotKeyUnhandled;
  return views::CZQBaseView::OnHotKey(key, a, b, origin);
}

platform::LResult CViewMenuPage::OnMessage(platform::MessageId message, platform::WParam wParam,
                                          platform::LParam lParam) {
  if (message == childframe::kKeyMessageDown) {
    const int key = static_cast<int>(wParam);
    if (key == platform::vk::kReturn && (static_cast<std::uint32_t>(lParam) & childframe::kEntryKeyFlagWord) != 0) {
      return OnEnter(true);
    }
    return OnViewKey(key, 1, 0);
  }
  return views::CZQBaseView::OnMessage(message, wParam, lParam);
}

void CViewMenuPage::OnViewKeyDown(int key, int repeat, std::uint32_t flags) {
  const int f3 = platform::vk::kF1 + 2;
  const int f4 = platform::vk::kF1 + 3;
  const int f6 = platform::vk::kF1 + 5;
  const int f12 = platform::vk::kF1 + 11;
  if (key == f3 || key == f4 || key == f6) {
    // The default page takes these keys: it opens and gets the key.
    if (childframe::CZQChildFrame* opened = OpenPageByCommand(-1, true, 0, nullptr)) {
      if (views::CZQBaseView* view = ActiveViewOf(*opened); view != nullptr && view != this) {
        view->OnViewKeyDown(key, repeat, flags);
      }
    }
    return;
  }
  if (key == f12) {
    if (childframe::CZQChildFrame* frame = ActiveFrame()) {
      frame->DispatchMessage(platform::kMsgCommand, kCommandTrading, 0);
    }
    return;
  }
  views::CZQBaseView::OnViewKeyDown(key, repeat, flags);
}

void CViewMenuPage::OnLButtonDown(std::uint32_t flags, QPoint point) {
  // The page has nothing to move or select with the mouse: a click only picks an entry.
  setFocus();
  if (GetObjectList().size() != 1 || m_list == nullptr || GetObjectList().front() != m_list.get()) return;
  QPoint logical = point;
  DeviceToLogical(logical);
  if (m_list->HitTest(logical, this, false, flags) == 0) return;
  // The entry runs once the press is over: it may open a modal chooser, which must get the mouse.
  QTimer::singleShot(0, this, [this, flags, logical] {
    if (m_list != nullptr) m_list->OnActivate(flags, logical.x(), logical.y(), this);
  });
}

void CViewMenuPage::OnLButtonDblClk(std::uint32_t flags, QPoint point) { views::CZQBaseView::OnLButtonDblClk(flags, point); }

// --- Size ---

void CViewMenuPage::OnSize(int width, int height) {
  views::CZQBaseView::OnSize(width, height);
  if (width > 0 && height > 0) OnViewSize(1, width, height);
}

void CViewMenuPage::OnViewSize(int code, int width, int height) {
  if (code == 2) {
    SetScrollExtent(0, 0, 2);
    return;
  }
  if (code != 1 || m_list == nullptr || width <= 0 || height <= 0) return;
  const QRect area = ListArea();
  SetViewRect(area);
  m_list->SetRectInView(QRect(area.topLeft(), m_list->GetObjectRect().size()), this);
  m_list->Resize(area.size(), this);
  InvalidateObject(nullptr);
}

}  // namespace pages
