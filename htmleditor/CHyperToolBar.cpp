#include "htmleditor/CHyperToolBar.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QCursor>
#include <QtGui/QFontDatabase>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemView>
#include <QtGui/QAction>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QWebEngineView>
#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <cstdio>

#include "controls/ColorPalette.h"
#include "controls/OrvMenu.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "htmleditor/CDomDocument.h"
#include "htmleditor/CDomNode.h"
#include "htmleditor/CDomStyle.h"
#include "htmleditor/CDomTable.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/EditCommands.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/HtmlText.h"
#include "htmleditor/HyperPropertyDialogs.h"
#include "platform/MessageBox.h"

namespace htmleditor {

namespace {

constexpr std::uint32_t kHyperMenuByPosition = 1024;
constexpr std::uint32_t kHyperMenuSeparator = 2048;
constexpr int kHyperCellWidth = 16;
constexpr int kHyperCellHeight = 15;
// A button: its picture with two pixels either side.
constexpr int kHyperButtonWidth = kHyperCellWidth + 4;

constexpr const char* kInvalidForCommand = "选中的内容或光标位置不能用于这个功能！";
constexpr const char* kInvalidSelection = "选中的内容或光标位置无效！";

// The size box: tells when its list closes and whether it is open.
class HyperBarCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onCloseUp;
  bool dropped = false;
  void showPopup() override {
    dropped = true;
    QComboBox::showPopup();
  }
  // Only a list that was open closes up: the box also hides its (closed) list when it is hidden
  // or disabled, which is no choice of the user's and must not apply the size shown.
  void hidePopup() override {
    const bool wasDropped = std::exchange(dropped, false);
    QComboBox::hidePopup();
    if (wasDropped && onCloseUp) onCloseUp();
  }
};

bool HyperComboDropped(const QComboBox* combo) {
  if (const auto* own = dynamic_cast<const HyperBarCombo*>(combo)) return own->dropped;
  return combo->view() != nullptr && combo->view()->isVisible();
}

// Selects the first entry that begins with the text (ignoring case), searching from the second
// entry on and trying the first one last; nothing changes when none does.
bool HyperSelectComboText(QComboBox* combo, const std::string& text) {
  const int count = combo->count();
  const QString wanted = QString::fromStdString(text);
  for (int step = 1; step <= count; ++step) {
    const int index = step % count;
    if (combo->itemText(index).startsWith(wanted, Qt::CaseInsensitive)) {
      combo->setCurrentIndex(index);
      return true;
    }
  }
  return false;
}

// The leading decimal number of a text (blanks first may be skipped); 0 without one, never
// negative, at most INT_MAX.
int HyperLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  }
  return static_cast<int>(value);
}

std::string HyperTrimBlanks(std::string text) {
  const auto notBlank = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
  text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
  return text;
}

std::string HyperRemoveAll(std::string text, std::string_view part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

std::vector<HyperBarItem> HyperBarLayout() {
  using K = HyperBarItem;
  // index, id, kind, image or width, command
  return {
      {0, 33372, K::kCombo, 150, 0},  {1, 33373, K::kCombo, 45, 0},  {2, 0, K::kSeparator, 5, 0},
      {3, 33374, K::kPush, 2, 0},     {4, 0, K::kSeparator, 5, 0},   {5, 33375, K::kCheck, 3, 5},
      {6, 33376, K::kCheck, 4, 6},    {7, 33377, K::kCheck, 5, 7},   {8, 33378, K::kCheck, 6, 8},
      {9, 33379, K::kPush, 7, 0},     {10, 33380, K::kPush, 8, 0},   {11, 33381, K::kPush, 9, 0},
      {12, 33382, K::kPush, 10, 12},  {13, 0, K::kSeparator, 5, 0},  {14, 33383, K::kPush, 11, 14},
      {15, 33385, K::kPush, 12, 16},  {16, 33384, K::kPush, 13, 0},  {17, 33386, K::kPush, 14, 17},
      {18, 0, K::kSeparator, 5, 0},   {19, 33389, K::kCheck, 15, 21}, {20, 33388, K::kCheck, 16, 20},
      {21, 33387, K::kCheck, 17, 19}, {22, 33390, K::kCheck, 18, 22}, {23, 33391, K::kCheck, 19, 23},
      {24, 33392, K::kPush, 20, 0},   {25, 0, K::kSeparator, 5, 0},  {26, 33393, K::kCheck, 21, 26},
      {27, 33394, K::kCheck, 22, 27}, {28, 33395, K::kPush, 23, 0},  {29, 0, K::kSeparator, 5, 0},
      {30, 33396, K::kPush, 24, 30},  {31, 33397, K::kPush, 25, 31}, {32, 33398, K::kPush, 26, 32},
      {33, 33399, K::kPush, 27, 33},  {34, 33400, K::kPush, 28, 34}, {35, 33401, K::kPush, 29, 35},
      {36, 33402, K::kPush, 30, 36},
  };
}

// The eleven state buttons and the command whose latched state each shows.
struct HyperStateButton {
  int id;
  int command;
};
constexpr std::array<HyperStateButton, 11> kHyperStateButtons{{
    {bar::kSource, cmd::kSourceMode},
    {bar::kDesign, cmd::kEditMode},
    {bar::kBold, cmd::kBold},
    {bar::kItalic, cmd::kItalic},
    {bar::kUnderline, cmd::kUnderline},
    {bar::kStrikeThrough, cmd::kStrikeThrough},
    {bar::kAlignLeft, cmd::kJustifyLeft},
    {bar::kCentre, cmd::kJustifyCenter},
    {bar::kAlignRight, cmd::kJustifyRight},
    {bar::kNumberedList, cmd::kOrderedList},
    {bar::kBulletedList, cmd::kUnorderedList},
}};

// The buttons enabled only in design mode.
constexpr std::array<int, 26> kHyperEditButtons = {33374, 33375, 33376, 33377, 33378, 33379, 33380, 33381, 33382,
                                                33383, 33385, 33384, 33386, 33389, 33388, 33387, 33390, 33391,
                                                33392, 33396, 33397, 33398, 33399, 33400, 33401, 33402};

platform::Window* HyperOwnerWindow(QWidget* widget) {
  for (QWidget* w = widget != nullptr ? widget->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
    if (auto* window = qobject_cast<platform::Window*>(w)) return window;
  }
  return nullptr;
}

void HyperErrorBox(CHyperToolBar* owner, const char* text) {
  // A command that only ends (its editor is going) tells the user nothing; nor does one that failed
  // because the page left it unanswered, which says nothing of the selection or the table (the
  // editor says over the page that it does not answer).
  if (EditorTaskCancelled()) return;
  const CHtmlEditor* editor = owner != nullptr ? owner->Editor() : nullptr;
  const DomBridge* bridge = editor != nullptr ? editor->GetDocument().Bridge() : nullptr;
  if (bridge != nullptr && !bridge->AnsweredLastCall()) return;
  platform::MessageBoxStyle style;
  style.icon = platform::MessageBoxIcon::Error;
  platform::MessageBox(owner, text, style, "错误");
}

}  // namespace

const platform::CRuntimeClass CHyperToolBar::kRuntimeClass = platform::CRuntimeClass{
    "CHyperToolBar", sizeof(CHyperToolBar), 0, &platform::CObject::kRuntimeClass, nullptr};

CHyperToolBar::CHyperToolBar(QWidget* parent) : platform::Window(parent) {
  m_colourTexts = {"red", "#AAFFBB", "#FFDDAA", "#CC8855"};
  m_colourValues = {0x0000FFu, 0xBBFFAAu, 0xAADDFFu, 0x5588CCu};
  m_bar = new QToolBar(this);
  m_bar->setMovable(false);
  m_bar->setFloatable(false);
  m_bar->setIconSize(QSize(kHyperCellWidth, kHyperCellHeight));
  m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_bar->setContentsMargins(0, 0, 0, 0);
}

CHyperToolBar::~CHyperToolBar() {
  // A command of the bar still waiting for the page ends now, while the bar is whole.
  FinishEditorTasks();
  if (m_palette) delete m_palette.data();
}

bool CHyperToolBar::Create(QWidget* parent, int id) {
  if (parent != nullptr && parentWidget() != parent) setParent(parent);
  m_controlId = id;
  setObjectName(QStringLiteral("CHyperToolBar"));
  show();
  return !IsDestroyed();
}

bool CHyperToolBar::Build(int bitmapId, CHtmlEditor* editor, QWidget* statusWindow, int) {
  if (bitmapId == -1) return false;
  const QImage strip = controls::LoadBitmapResource(bitmapId);
  if (strip.isNull()) return false;
  if (editor == nullptr || statusWindow == nullptr || IsDestroyed() || m_bar == nullptr) return false;
  if (!m_font) m_font = font();

  m_bitmapId = bitmapId;
  m_editor = editor;
  m_statusWindow = statusWindow;

  m_bar->clear();
  m_actions.clear();
  m_itemActions.clear();
  m_items = HyperBarLayout();
  m_allowed.clear();
  if (m_fontName) delete m_fontName.data();
  if (m_fontSize) delete m_fontSize.data();

  // The items stand side by side, as the picture strip's cells do: the whole bar, 打开 and the
  // buttons after it included, fits the width its owner gives the editor.
  if (m_bar->layout() != nullptr) {
    m_bar->layout()->setSpacing(0);
    m_bar->layout()->setContentsMargins(0, 0, 0, 0);
  }
  for (const HyperBarItem& item : m_items) {
    QAction* action = nullptr;
    switch (item.kind) {
      case HyperBarItem::kCombo: {
        auto* combo = new HyperBarCombo(m_bar);
        combo->setFixedWidth(item.imageOrWidth);
        combo->setFont(*m_font);
        combo->setObjectName(QString::number(item.id));
        if (item.id == kFontNameComboId) {
          m_fontName = combo;
          combo->setEditable(false);
          QObject::connect(combo, &QComboBox::activated, this, [this](int) { OnFontNameChange(); });
        } else {
          m_fontSize = combo;
          combo->setEditable(true);
          combo->setInsertPolicy(QComboBox::NoInsert);
          combo->setCompleter(nullptr);
          combo->onCloseUp = [this] { OnFontSizeChange(); };
          QObject::connect(combo, &QComboBox::activated, this, [this](int) { OnFontSizeChange(); });
          QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                           [this](const QString&) { OnFontSizeChange(); });
        }
        action = m_bar->addWidget(combo);
        break;
      }
      case HyperBarItem::kSeparator: {
        auto* gap = new QWidget(m_bar);
        gap->setFixedWidth(item.imageOrWidth);
        action = m_bar->addWidget(gap);
        break;
      }
      case HyperBarItem::kPush:
      case HyperBarItem::kCheck: {
        const QImage cell = strip.copy(item.imageOrWidth * kHyperCellWidth, 0, kHyperCellWidth, kHyperCellHeight);
        action = m_bar->addAction(QIcon(QPixmap::fromImage(cell)), QString());
        if (QWidget* button = m_bar->widgetForAction(action)) button->setFixedWidth(kHyperButtonWidth);
        action->setCheckable(item.kind == HyperBarItem::kCheck);
        action->setData(item.id);
        const int id = item.id;
        // A click runs as an editor task: the bar goes on in the page's answers, never waiting for them.
        QObject::connect(action, &QAction::triggered, this,
                         [this, id](bool) { RunEditorTask(this, [this, id] { SendItemCommand(id); }); });
        m_allowed[item.id] = true;
        break;
      }
    }
    if (item.id != 0) m_actions[item.id] = action;
    m_itemActions.push_back(action);
  }
  for (int id : {bar::kParagraphMenu, bar::kUnused, bar::kSource, bar::kEditMenu}) m_allowed[id] = false;
  // Until the editor's first 5001 the buttons the map refuses are grey already.
  for (const auto& entry : m_allowed) EnableButton(entry.first, true);

  FillFontNames();
  FillFontSizes();

  m_lastItem = static_cast<int>(m_items.size()) - 1;
  const QSize wanted = m_bar->sizeHint();
  resize(std::max(width(), wanted.width()), std::max(height(), wanted.height()));
  m_bar->setGeometry(rect());
  if (m_bar->layout() != nullptr) m_bar->layout()->activate();
  m_idealSize = QSize(GetItemRect(m_lastItem).right() + 1 + 12, 26);
  m_built = true;
  return true;
}

void CHyperToolBar::FillFontNames() {
  QStringList names;
  const QStringList installed = QFontDatabase::families();
  for (const std::string& face : FontList()) {
    const QString name = QString::fromStdString(face);
    if (installed.contains(name, Qt::CaseSensitive) && !names.contains(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  m_fontName->addItems(names);
  m_fontName->setMaxVisibleItems(12);
  HyperSelectComboText(m_fontName, "宋体");
}

void CHyperToolBar::FillFontSizes() {
  for (const char* size : {" ", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "20",
                           "22", "24", "26", "28", "30", "32", "34", "36", "40", "45"}) {
    m_fontSize->addItem(QString::fromLatin1(size));
  }
  HyperSelectComboText(m_fontSize, "16");
}

void CHyperToolBar::SetBarFont(const QFont* font, bool redraw) {
  if (font == nullptr) return;
  m_font = *font;
  setFont(*font);
  if (m_built) {
    if (m_fontName) m_fontName->setFont(*font);
    if (m_fontSize) m_fontSize->setFont(*font);
  }
  if (redraw) update();
}

void CHyperToolBar::OnSize(int width, int height) {
  if (m_bar) m_bar->setGeometry(0, 0, width, height);
  platform::Window::OnSize(width, height);
}

QRect CHyperToolBar::GetItemRect(int index) const {
  if (index < 0 || index >= static_cast<int>(m_itemActions.size()) || !m_bar) return {};
  QWidget* widget = m_bar->widgetForAction(m_itemActions[static_cast<std::size_t>(index)]);
  if (widget == nullptr) return {};
  return QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
}

QComboBox* CHyperToolBar::FontNameCombo() const { return m_fontName; }
QComboBox* CHyperToolBar::FontSizeCombo() const { return m_fontSize; }

QAction* CHyperToolBar::ButtonAction(int id) const {
  const auto found = m_actions.find(id);
  return found != m_actions.end() ? found->second : nullptr;
}

bool CHyperToolBar::IsButtonEnabled(int id) const {
  const QAction* action = ButtonAction(id);
  return action != nullptr && action->isEnabled();
}

bool CHyperToolBar::IsButtonPressed(int id) const {
  const QAction* action = ButtonAction(id);
  return action != nullptr && action->isCheckable() && action->isChecked();
}

void CHyperToolBar::SetButtonPressed(int id, bool pressed) {
  if (QAction* action = ButtonAction(id); action != nullptr && action->isCheckable()) {
    const QSignalBlocker quiet(action);
    action->setChecked(pressed);
  }
}

void CHyperToolBar::EnableButton(int id, bool enable) {
  QAction* action = ButtonAction(id);
  if (action == nullptr) return;
  const auto allowed = m_allowed.find(id);
  action->setEnabled(enable && !(allowed != m_allowed.end() && !allowed->second));
}

controls::CFODropColorPopupWnd* CHyperToolBar::Palette() const {
  return qobject_cast<controls::CFODropColorPopupWnd*>(m_palette.data());
}

// ---- Menus and tables ----

const std::vector<HyperMenuItem>& CHyperToolBar::TableMenu() {
  static const std::vector<HyperMenuItem> items{
      {"插入表格\tCtrl + T", 4098, kHyperMenuByPosition},
      {"表格属性", 4099, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"向上添加行", 4100, kHyperMenuByPosition},
      {"向下添加行", 4101, kHyperMenuByPosition},
      {"向左添加列", 4102, kHyperMenuByPosition},
      {"向右添加列", 4103, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"删除当前行", 4104, kHyperMenuByPosition},
      {"删除当前列", 4105, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"拆分单元格", 4106, kHyperMenuByPosition},
      {"合并单元格", 4107, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"表格背景色", 4108, kHyperMenuByPosition},
  };
  return items;
}

const std::vector<HyperMenuItem>& CHyperToolBar::RuleMenu() {
  static const std::vector<HyperMenuItem> items{
      {"插入分割线", 4096, kHyperMenuByPosition},
      {"分割线属性", 4097, kHyperMenuByPosition},
  };
  return items;
}

const std::vector<HyperMenuItem>& CHyperToolBar::EditMenu() {
  static const std::vector<HyperMenuItem> items{
      {"打开", 32, kHyperMenuByPosition},
      {"加载", 4110, kHyperMenuByPosition},
      {"保存", 33, kHyperMenuByPosition},
      {"清空", 4109, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"剪切", 34, kHyperMenuByPosition},
      {"复制", 35, kHyperMenuByPosition},
      {"粘贴", 36, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"恢复", 31, kHyperMenuByPosition},
      {"撤销", 30, kHyperMenuByPosition},
      {"", 0, kHyperMenuByPosition | kHyperMenuSeparator},
      {"颜色设置", 4111, kHyperMenuByPosition},
  };
  return items;
}

const std::vector<HyperMenuItem>& CHyperToolBar::BrowseMenu() {
  static const std::vector<HyperMenuItem> items{
      {"向后", 4113, kHyperMenuByPosition},
      {"向前", 4114, kHyperMenuByPosition},
  };
  return items;
}

const std::vector<HyperMenuItem>& CHyperToolBar::ParagraphMenu() {
  static const std::vector<HyperMenuItem> items{{"段落", 4115, kHyperMenuByPosition}};
  return items;
}

const std::vector<std::string>& CHyperToolBar::FontList() {
  static const std::vector<std::string> faces{"Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312",
                                              "黑体",  "楷体_GB2312",   "隶书",            "宋体"};
  return faces;
}

// ---- Commands ----

void CHyperToolBar::SendItemCommand(int id) {
  // The owner routes the bar's ids back to OnToolCommand; the bar runs an id itself only when that
  // did not happen, whatever the owner answered.
  m_routedId = id;
  m_routedBack = false;
  if (platform::Window* owner = HyperOwnerWindow(this)) {
    const platform::LResult handled =
        owner->DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(id), 0);
    if (handled != 0 && !m_routedBack) {
      m_routedId = 0;
      return;
    }
  }
  const bool routedBack = m_routedBack;
  m_routedId = 0;
  if (!routedBack) OnToolCommand(id);
}

void CHyperToolBar::OnToolCommand(int id) {
  if (id == m_routedId) m_routedBack = true;
  switch (id) {
    case bar::kTextColour: ShowColourPicker(9, 9, m_colourValues[kTextColourSlot]); return;
    case bar::kHighlightColour: ShowColourPicker(10, 10, m_colourValues[kHighlightSlot]); return;
    case bar::kPageColour: ShowColourPicker(11, 11, m_colourValues[kPageSlot]); return;
    case bar::kParagraphMenu: ShowMenu(ParagraphMenu(), 3, false); return;
    case bar::kTableMenu: ShowMenu(TableMenu(), 16, true); return;
    case bar::kRuleMenu: ShowMenu(RuleMenu(), 24, false); return;
    case bar::kEditMenu: {
      static const std::vector<HyperMenuItem> none;
      const int mode = m_editor != nullptr ? m_editor->GetEditMode() : 0;
      ShowMenu(mode == cmd::kBrowseMode ? BrowseMenu() : mode == cmd::kEditMode ? EditMenu() : none, 28, false);
      return;
    }
    default: break;
  }
  for (const HyperBarItem& item : m_items) {
    if (item.id == id && item.command != 0) {
      ExecuteCommand(item.command);
      return;
    }
  }
}

void CHyperToolBar::ShowMenu(const std::vector<HyperMenuItem>& table, int, bool tableMenu) {
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (const HyperMenuItem& record : table) menu.InsertMenu(-1, record.flags, record.command, record.text);
  const int chosen = TrackToolMenu(menu, QCursor::pos());
  if (chosen == 0) return;
  if (tableMenu && chosen == barcmd::kCellColour) {
    ShowColourPicker(barcmd::kCellColour, 16, m_colourValues[kCellSlot]);
    return;
  }
  ExecuteCommand(chosen);
}

int CHyperToolBar::TrackToolMenu(controls::COrvMenu& menu, QPoint screenPoint) {
  if (EditorTaskCancelled()) return 0;
  return menu.TrackPopupMenu(controls::tpm::kLeftAlign | controls::tpm::kReturnCmd | controls::tpm::kNoNotify |
                                 controls::tpm::kRightButton,
                             screenPoint.x(), screenPoint.y(), this);
}

int CHyperToolBar::RunPropertyDialog(controls::COrvBaseDialog& dialog) {
  return EditorTaskCancelled() ? controls::kIdCancel : dialog.DoModal();
}

std::optional<CHyperToolBar::ColorRef> CHyperToolBar::ChooseColour(ColorRef initial) {
  if (EditorTaskCancelled()) return std::nullopt;
  const QColor start(static_cast<int>(initial & 0xFF), static_cast<int>((initial >> 8) & 0xFF),
                     static_cast<int>((initial >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(start, this);
  if (!chosen.isValid()) return std::nullopt;
  return static_cast<ColorRef>(chosen.red()) | (static_cast<ColorRef>(chosen.green()) << 8) |
         (static_cast<ColorRef>(chosen.blue()) << 16);
}

bool CHyperToolBar::RunBrowserCommand(int command, const std::string& value) {
  if (m_editor == nullptr) return false;
  const QVariant argument = value.empty() ? QVariant(0) : QVariant(QString::fromStdString(value));
  if (m_editor->ExecCommand(command, argument, true)) return true;
  ShowInvalidSelection(true);
  return false;
}

void CHyperToolBar::ShowInvalidSelection(bool forCommand) {
  // A page that left the command unanswered said nothing about the selection: the editor says
  // over the page that it does not answer.
  HyperErrorBox(this, forCommand ? kInvalidForCommand : kInvalidSelection);
}

void CHyperToolBar::ExecuteCommand(int command) {
  const int c = command & 0xFFFF;
  if (m_editor == nullptr) return;
  CDomDocument& document = m_editor->GetDocument();
  switch (c) {
    case 5: RunBrowserCommand(cmd::kBold); return;
    case 6: RunBrowserCommand(cmd::kItalic); return;
    case 7: RunBrowserCommand(cmd::kUnderline); return;
    case 8: RunBrowserCommand(cmd::kStrikeThrough); return;
    case 9: RunBrowserCommand(cmd::kForeColor, m_colourTexts[kTextColourSlot]); return;
    case 10: RunBrowserCommand(cmd::kBackColor, m_colourTexts[kHighlightSlot]); return;
    case 11: {
      const CDomElement body = document.GetBodyElement(true);
      if (body.IsValid()) body.SetAttribute("bgcolor", m_colourTexts[kPageSlot]);
      return;
    }
    case 12: RunBrowserCommand(cmd::kRemoveFormat); return;
    case 14: InsertHyperlink(); return;
    case 15:
    case barcmd::kInsertTable:
      InsertTableFromDialog();
      document.ReportRemovedTags();
      return;
    case 16: RunBrowserCommand(cmd::kImage); return;
    case 19: RunBrowserCommand(cmd::kJustifyRight); return;
    case 20: RunBrowserCommand(cmd::kJustifyCenter); return;
    case 21: RunBrowserCommand(cmd::kJustifyLeft); return;
    case 22: RunBrowserCommand(cmd::kOrderedList); return;
    case 23: RunBrowserCommand(cmd::kUnorderedList); return;
    case 24:
    case barcmd::kInsertRule: RunBrowserCommand(cmd::kHorizontalRule); return;
    case 26:
    case 27: m_editor->SetViewMode(IsButtonPressed(bar::kSource), IsButtonPressed(bar::kDesign)); return;
    case 30: RunBrowserCommand(cmd::kUndo); return;
    case 31: RunBrowserCommand(cmd::kRedo); return;
    case 32: RunBrowserCommand(cmd::kOpen); return;
    case barcmd::kSaveDocument:
      document.ReportRemovedTags();
      m_editor->SaveDocument();
      return;
    case 34: RunBrowserCommand(cmd::kCut); return;
    case 35: m_editor->Copy(); return;
    case 36: RunBrowserCommand(cmd::kPaste); return;
    case barcmd::kRuleProperties: EditHrProperties(); return;
    case barcmd::kTableProperties: EditTableProperties(); return;
    case barcmd::kRowAbove: document.InsertRowAtCursor(false); return;
    case barcmd::kRowBelow: document.InsertRowAtCursor(true); return;
    case barcmd::kColumnLeft: document.InsertColumnAtCursor(false); return;
    case barcmd::kColumnRight: document.InsertColumnAtCursor(true); return;
    case barcmd::kDeleteRow:
    case barcmd::kDeleteColumn:
    case barcmd::kSplitCell:
    case barcmd::kMergeCells:
    case barcmd::kCellColour: {
      const CDomTableCell cell = document.GetCurrentCell();
      if (!cell.IsValid()) return;
      const CDomTable table = cell.GetParentTable();
      if (!table.IsValid()) return;
      if (c == barcmd::kDeleteRow) {
        table.DeleteRow(cell.GetRowIndex());
      } else if (c == barcmd::kDeleteColumn) {
        table.DeleteColumn(cell.GetColumnIndex());
      } else if (c == barcmd::kSplitCell) {
        cell.Split();
      } else if (c == barcmd::kMergeCells) {
        if (!cell.MergeRight()) HyperErrorBox(this, "只能合并右边还有单元格的单元格。");
      } else {
        cell.SetBgColor(m_colourTexts[kCellSlot]);
      }
      return;
    }
    case barcmd::kClear: m_editor->WriteBlankDocument(); return;
    case barcmd::kNoBreak:
      if (!document.SurroundSelection("<Nobr>", "</Nobr>")) ShowInvalidSelection(true);
      return;
    case barcmd::kBack:
      if (QWebEngineView* view = m_editor->View()) view->back();
      return;
    case barcmd::kForward:
      if (QWebEngineView* view = m_editor->View()) view->forward();
      return;
    case barcmd::kParagraph: EditParagraphProperties(); return;
    default: return;  // 17, 4110, 4111 and every other number do nothing
  }
}

// ---- Fonts ----

void CHyperToolBar::OnFontNameChange() {
  if (m_editor == nullptr || !m_fontName) return;
  const QString name = m_fontName->currentText();
  RunEditorTask(this, [this, name] {
    if (m_editor != nullptr && !m_editor->ExecCommand(cmd::kFontName, QVariant(name), true)) ShowInvalidSelection(false);
  });
}

void CHyperToolBar::OnFontSizeChange() { SetTimer(kFontSizeTimerId, kFontSizeDelayMs); }

void CHyperToolBar::OnTimer(platform::TimerId id) {
  if (id == kFontSizeTimerId) {
    KillTimer(kFontSizeTimerId);
    RunEditorTask(this, [this] { ApplyFontSize(); });
  }
  platform::Window::OnTimer(id);
}

void CHyperToolBar::ApplyFontSize() {
  if (m_editor == nullptr || !m_fontSize) return;
  const int size = HyperLeadingNumber(m_fontSize->currentText().toStdString());
  if (size < 4 || size > 99) return;
  if (!m_editor->ExecCommand(cmd::kFontSizePixels, QVariant(size), true)) ShowInvalidSelection(false);
}

// ---- Colours ----

void CHyperToolBar::ShowColourPicker(int command, int item, ColorRef colour) {
  const QRect local = GetItemRect(item);
  const QRect anchor(mapToGlobal(local.topLeft()), local.size());
  m_pendingColourCommand = command;
  if (m_palette) delete m_palette.data();
  auto* palette = new controls::CFODropColorPopupWnd();
  if (!palette->Create(controls::kPaletteDropBelow, anchor, Handle(), colour, 300, 200)) {
    delete palette;
    OnPickColor(0x0000FF);
    return;
  }
  m_palette = palette;
  palette->SetLineStyleEnabled(false, true);
  palette->show();
}

platform::LResult CHyperToolBar::OnMessage(platform::MessageId message, platform::WParam wParam,
                                           platform::LParam lParam) {
  if (message == controls::kMsgPaletteColorChosen || message == controls::kMsgPaletteCancelled) {
    const auto colour = static_cast<ColorRef>(wParam);
    RunEditorTask(this, [this, colour] { OnApplyColor(colour); });
    return 0;
  }
  if (message == controls::kMsgPaletteMoreColors) {
    const auto colour = static_cast<ColorRef>(wParam);
    RunEditorTask(this, [this, colour] { OnPickColor(colour); });
    return 0;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

void CHyperToolBar::OnApplyColor(ColorRef colour) { ApplyColour(colour); }

void CHyperToolBar::OnPickColor(ColorRef colour) {
  if (const std::optional<ColorRef> chosen = ChooseColour(colour)) ApplyColour(*chosen);
}

void CHyperToolBar::ApplyColour(ColorRef colour) {
  int slot = -1;
  switch (m_pendingColourCommand) {
    case 9: slot = kTextColourSlot; break;
    case 10: slot = kHighlightSlot; break;
    case 11: slot = kPageSlot; break;
    case barcmd::kCellColour: slot = kCellSlot; break;
    default: break;
  }
  if (slot >= 0) {
    m_colourValues[static_cast<std::size_t>(slot)] = colour;
    m_colourTexts[static_cast<std::size_t>(slot)] = FormatHtmlColor(colour);
  }
  ExecuteCommand(m_pendingColourCommand);
}

std::string CHyperToolBar::FormatHtmlColor(ColorRef colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%2X%2X%2X", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
  std::string result(text);
  std::replace(result.begin(), result.end(), ' ', '0');
  return result;
}

std::string CHyperToolBar::NormalizeHtmlColor(const std::string& text) {
  const std::string bare = HyperRemoveAll(text, "#");
  if (bare.empty()) return {};
  std::string digits = bare.substr(0, 6);
  bool anyDigit = false;
  for (char& c : digits) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (hex) {
      anyDigit = true;
    } else {
      c = '0';
    }
  }
  if (!anyDigit) return {};
  digits.resize(6, '0');
  return "#" + digits;
}

// ---- Notifications ----

void CHyperToolBar::OnEditorNotify(int code) {
  if (m_editor == nullptr) return;
  switch (code) {
    case kNotifyUpdateUi: RefreshState(); return;
    case kNotifyDocumentDefaults:
    case kNotifyPolled:
      // Asked of the page as a task (at once inside the editor's own, which sends 5003).
      RunEditorTask(this, [this, code] { ApplyEditorNotice(code); });
      return;
    default: return;  // 5000 and 5002
  }
}

void CHyperToolBar::ApplyEditorNotice(int code) {
  if (m_editor == nullptr) return;
  CDomDocument& document = m_editor->GetDocument();
  switch (code) {
    case kNotifyDocumentDefaults: {
      for (const char* selector : {"BODY", "TABLE"}) {
        document.SetStyleRule(selector, kFontSize, "16");
        document.SetStyleRule(selector, kFontFamily, "宋体");
      }
      const CDomElement body = document.GetBodyElement(false);
      if (body.IsValid()) {
        body.SetAttribute("topMargin", "2");
        body.SetAttribute("leftMargin", "3");
      }
      return;
    }
    case kNotifyPolled:
      if (m_statusWindow) {
        const std::string address = UrlDecode(document.GetUrl());
        controls::SetItemText(m_statusWindow, address);
        // A window without a text of its own keeps it as its title.
        if (controls::ItemText(m_statusWindow) != address) m_statusWindow->setWindowTitle(QString::fromStdString(address));
      }
      return;
    default: return;  // 5000 and 5002
  }
}

void CHyperToolBar::RefreshState() {
  // One question to the page, answered on a later turn: the bar never waits for the page. A
  // refresh asked while one is out runs again once its answer is in.
  if (m_refreshing) {
    m_refreshAgain = true;
    return;
  }
  std::vector<int> commands;
  for (const HyperStateButton& button : kHyperStateButtons) commands.push_back(button.command);
  m_refreshing = true;
  m_editor->GetDocument().QueryEditingState(commands, [bar = QPointer<CHyperToolBar>(this)](
                                                          std::optional<CDomDocument::EditingState> state) {
    if (!bar) return;
    bar->m_refreshing = false;
    if (state && bar->m_editor != nullptr) bar->ApplyState(*state);
    if (std::exchange(bar->m_refreshAgain, false) && bar->m_editor != nullptr) bar->RefreshState();
  });
}

void CHyperToolBar::ApplyState(const CDomDocument::EditingState& state) {
  const int mode = m_editor->IsSourceMode() ? cmd::kSourceMode : state.designMode ? cmd::kEditMode : cmd::kBrowseMode;
  if (mode != m_cachedMode) {
    m_cachedMode = mode;
    const bool edit = mode == cmd::kEditMode;
    if (m_fontName) m_fontName->setEnabled(edit);
    if (m_fontSize) m_fontSize->setEnabled(edit);
    for (int id : kHyperEditButtons) EnableButton(id, edit);
    EnableButton(bar::kEditMenu, true);
    EnableButton(bar::kSource, true);
    EnableButton(bar::kDesign, mode != cmd::kSourceMode);
  }
  // The view modes' states are the mode itself; the others count in design mode only.
  for (std::size_t i = 0; i < kHyperStateButtons.size(); ++i) {
    const int command = kHyperStateButtons[i].command;
    const bool latched = command == cmd::kSourceMode || command == cmd::kEditMode
                             ? command == mode
                             : mode == cmd::kEditMode && i < state.status.size() &&
                                   (state.status[i] & cmd::kStatusLatched) != 0;
    if (latched != m_latched[i]) {
      m_latched[i] = latched;
      SetButtonPressed(kHyperStateButtons[i].id, latched);
    }
  }
  if (mode != cmd::kEditMode) return;
  if (m_fontName && state.hasFontName && state.fontName != m_shownFontName && !state.fontName.empty() &&
      !HyperComboDropped(m_fontName)) {
    m_shownFontName = state.fontName;
    HyperSelectComboText(m_fontName, state.fontName);
  }
  const std::string size = std::to_string(state.fontSizePixels);
  if (m_fontSize && size != m_shownFontSize && !HyperComboDropped(m_fontSize)) {
    m_shownFontSize = size;
    m_fontSize->setEditText(QString::fromStdString(size));
  }
}

// ---- The property commands ----

void CHyperToolBar::InsertHyperlink() {
  if (m_editor == nullptr) return;
  CDomDocument& document = m_editor->GetDocument();
  CHyperLinkDialog dialog(this);
  dialog.m_text = document.GetSelectionText();
  const std::string selected = dialog.m_text;
  if (RunPropertyDialog(dialog) != controls::kIdOk) return;
  // The selection's own text, kept as it was, stays in place and becomes the link.
  const std::string text = dialog.m_text == selected ? std::string() : dialog.m_text;
  if (!document.CreateLink(dialog.m_address, text, CHyperLinkDialog::TargetOf(dialog.m_target))) {
    ShowInvalidSelection(true);
  }
}

void CHyperToolBar::EditHrProperties() {
  if (m_editor == nullptr) return;
  const CDomHr rule(m_editor->GetDocument().GetSelectedElement(true));
  if (!rule.IsValid()) {
    HyperErrorBox(this, "Please select a <HR> element. (horizontal line)");
    return;
  }
  CHyperHrProperties dialog(this);
  dialog.m_colour = rule.GetProperty(kHrColor);
  dialog.m_size = rule.GetProperty(kHrSize);
  dialog.m_width = rule.GetProperty(kHrWidth);
  dialog.m_shade = rule.HasShade() ? 1 : 0;
  if (RunPropertyDialog(dialog) != controls::kIdOk) return;
  rule.SetProperty(kHrColor, dialog.m_colour);
  rule.SetProperty(kHrWidth, dialog.m_width);
  rule.SetProperty(kHrSize, dialog.m_size);
  rule.SetShade(dialog.m_shade == 1);
}

void CHyperToolBar::EditTableProperties() {
  if (m_editor == nullptr) return;
  const CDomElement selected = m_editor->GetDocument().GetSelectedElement(true);
  const CDomTable table(selected.IsValid() ? selected.FindAncestorByTag("TABLE") : CDomElement());
  if (!table.IsValid()) {
    HyperErrorBox(this, "请把光标放到表格中！");
    return;
  }
  const CDomStyle style = table.GetStyle();
  CHyperTableProperties dialog(this);
  dialog.m_insert = 0;
  dialog.m_rows = std::to_string(static_cast<unsigned>(std::max(0, table.GetRowCount())));
  dialog.m_columns = std::to_string(static_cast<unsigned>(std::max(0, table.GetColumnCount())));
  dialog.m_rules = table.GetRules();
  dialog.m_bgColour = table.GetBgColor();
  dialog.m_borderColour = table.GetBorderColor();
  dialog.m_border = table.GetBorder();
  dialog.m_cellSpacing = table.GetCellSpacing();
  dialog.m_cellPadding = table.GetCellPadding();
  dialog.m_width = HyperRemoveAll(style.GetProperty(kWidth), "px");
  dialog.m_height = HyperRemoveAll(style.GetProperty(kHeight), "px");
  if (RunPropertyDialog(dialog) != controls::kIdOk) return;
  table.SetRules(dialog.m_rules);
  table.SetBgColor(dialog.m_bgColour);
  table.SetBorderColor(dialog.m_borderColour);
  table.SetBorder(dialog.m_border);
  table.SetCellSpacing(dialog.m_cellSpacing);
  table.SetCellPadding(dialog.m_cellPadding);
  const auto withUnit = [](std::string value) {
    if (!value.empty() && value.find('%') == std::string::npos) value += "px";
    return value;
  };
  style.SetProperty(kWidth, withUnit(dialog.m_width));
  style.SetProperty(kHeight, withUnit(dialog.m_height));
}

std::string CHyperToolBar::MakeInsertTableHtml(const TableInsertValues& values) {
  const int rows = HyperLeadingNumber(values.rows);
  const int columns = HyperLeadingNumber(values.columns);
  if (rows < 1 || rows > 100 || columns < 1 || columns > 100) return {};
  std::string html = "<TABLE ";
  std::string style = " style=\"";
  const std::size_t bareStyle = style.size();
  const auto length = [&style](const std::string& given, const char* name) {
    const std::string text = HyperRemoveAll(HyperTrimBlanks(given), "px");
    if (text.size() < 2) return;
    int number = HyperLeadingNumber(text);
    if (text.find('%') != std::string::npos) {
      style += std::string(name) + ": " + std::to_string(std::min(number, 100)) + "%;";
    } else {
      style += std::string(name) + ": " + std::to_string(number) + "px;";
    }
  };
  length(values.width, "WIDTH");
  length(values.height, "HEIGHT");
  if (style.size() > bareStyle) html += style + "\"";
  if (!values.cellSpacing.empty()) html += " cellSpacing=" + std::to_string(HyperLeadingNumber(values.cellSpacing));
  if (!values.cellPadding.empty()) html += " cellPadding=" + std::to_string(HyperLeadingNumber(values.cellPadding));
  switch (values.rules) {
    case 0: html += " rules=all"; break;
    case 1: html += " rules=rows"; break;
    case 2: html += " rules=cols"; break;
    case 3: html += " rules=none"; break;
    default: break;
  }
  if (!values.border.empty()) html += " border=" + std::to_string(HyperLeadingNumber(values.border));
  if (const std::string colour = NormalizeHtmlColor(values.borderColour); !colour.empty()) {
    html += " borderColor=" + colour;
  }
  if (const std::string colour = NormalizeHtmlColor(values.bgColour); !colour.empty()) html += " bgColor=" + colour;
  html += ">";
  for (int r = 0; r < rows; ++r) {
    html += "<TR>";
    for (int c = 0; c < columns; ++c) html += "<TD><P>&nbsp;</P></TD>";
    html += "</TR>";
  }
  html += "</TABLE>";
  return html;
}

void CHyperToolBar::InsertTableFromDialog() {
  if (m_editor == nullptr) return;
  CHyperTableProperties dialog(this);
  dialog.m_insert = 1;
  if (RunPropertyDialog(dialog) != controls::kIdOk) return;
  TableInsertValues values;
  values.rows = dialog.m_rows;
  values.columns = dialog.m_columns;
  values.width = dialog.m_width;
  values.height = dialog.m_height;
  values.cellSpacing = dialog.m_cellSpacing;
  values.cellPadding = dialog.m_cellPadding;
  values.border = dialog.m_border;
  values.borderColour = dialog.m_borderColour;
  values.bgColour = dialog.m_bgColour;
  values.rules = dialog.m_rules;
  const std::string html = MakeInsertTableHtml(values);
  if (html.empty()) return;
  m_editor->GetDocument().InsertHtml(html);
}

void CHyperToolBar::EditParagraphProperties() {
  if (m_editor == nullptr) return;
  std::vector<CDomElement> paragraphs;
  m_editor->GetDocument().GetSelectedParagraphs(paragraphs);
  const CDomParagraph paragraph(paragraphs.empty() ? CDomElement() : paragraphs.front());
  if (!paragraph.IsValid()) {
    HyperErrorBox(this, "请把光标放到段落中！");
    return;
  }
  const CDomStyle style = paragraph.GetStyle();
  CHyperParagraphProp dialog(nullptr);
  dialog.m_marginTop = style.GetProperty(kMarginTop);
  dialog.m_marginBottom = style.GetProperty(kMarginBottom);
  dialog.m_marginLeft = style.GetProperty(kMarginLeft);
  dialog.m_marginRight = style.GetProperty(kMarginRight);
  dialog.m_textIndent = style.GetProperty(kTextIndent);
  dialog.m_lineHeight = style.GetProperty(kLineHeight);
  dialog.m_letterSpacing = style.GetProperty(kLetterSpacing);
  dialog.m_align = paragraph.GetAlign();
  if (RunPropertyDialog(dialog) != controls::kIdOk) return;
  style.SetProperty(kMarginTop, dialog.m_marginTop);
  style.SetProperty(kMarginBottom, dialog.m_marginBottom);
  style.SetProperty(kMarginLeft, dialog.m_marginLeft);
  style.SetProperty(kMarginRight, dialog.m_marginRight);
  style.SetProperty(kTextIndent, dialog.m_textIndent);
  style.SetProperty(kLineHeight, dialog.m_lineHeight);
  style.SetProperty(kLetterSpacing, dialog.m_letterSpacing);
  paragraph.SetAlign(dialog.m_align);
}

}  // namespace htmleditor
