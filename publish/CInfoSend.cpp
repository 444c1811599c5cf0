#include "publish/CInfoSend.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/InfoUserSettings.h"
#include "childframe/RequestTag.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"
#include "foundation/IniFile.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/EditorTask.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "publish/InfoEditorToolBar.h"
#include "foundation/OutsideRecords.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "settings/InfoUserRights.h"

namespace info {
namespace {

namespace is_ = info_send;
using controls::DialogItem;
using controls::ItemKind;
namespace ist = controls::item_style;

CInfoSend* g_infoSend = nullptr;
// Odd: the next toggle shows the editor tool bar; even: it hides it.
int g_toolBarToggles = 0;

constexpr char kSendProfileSection[] = "SendInfoSaveTitle";
constexpr char kSendProfileKey[] = "SaveTitle";
constexpr char kSendProfileFile[] = "FennoStar.ini";
constexpr int kSendTitleLimit = 63;
constexpr std::uint32_t kSendOperatorBits = 0xF0000000u;
constexpr std::uint32_t kSendPublishBits = 0x10000000u | 0x40000000u;

// The dialog's own menu (right button on the dialog).
struct InfoSendMenuItem {
  const char* text;
  std::uint32_t command;
};
constexpr InfoSendMenuItem kInfoSendMenuItems[] = {
    {"递交审核", info_send::kCommandSubmit},   {"审核界面", info_send::kCommandAudit},
    {"清空内容", info_send::kCommandClear},    {"导出文件...", info_send::kCommandExport},
    {"删除附件", info_send::kCommandDelete},   {"删除全部附件", info_send::kCommandDeleteAll},
    {"显示/隐藏工具条", info_send::kCommandToggleToolBar}, {"退出", info_send::kCommandClose},
};

void RegisterInfoSendTemplate() {
  controls::DialogTemplate t;
  t.id = kInfoSendTemplate;
  t.caption = kInfoSendCaption;
  t.size = QSize(480, 334);
  t.items = {
      DialogItem{is_::kItemList, ItemKind::ListView, "", QRect(4, 4, 400, 96), 0},
      DialogItem{is_::kRefresh, ItemKind::PushButton, "刷新", QRect(410, 4, 66, 14), 0},
      DialogItem{is_::kAutoRefresh, ItemKind::CheckBox, "自动刷新", QRect(410, 21, 66, 10), 0},
      DialogItem{is_::kAutoLoad, ItemKind::CheckBox, "自动加载资讯", QRect(410, 33, 66, 10), 0},
      DialogItem{is_::kAllColumns, ItemKind::CheckBox, "全部栏目", QRect(410, 45, 66, 10), 0},
      DialogItem{is_::kShowUnaudited, ItemKind::CheckBox, "显示未审核", QRect(410, 57, 66, 10), 0},
      DialogItem{is_::kVoid, ItemKind::PushButton, "作废资讯", QRect(410, 70, 66, 14), 0},
      DialogItem{is_::kReturnedCount, ItemKind::Static, "显示退回资讯", QRect(410, 87, 66, 18), 0},
      DialogItem{-1, ItemKind::Static, "标题：", QRect(4, 108, 24, 10), 0},
      DialogItem{is_::kTitle, ItemKind::ComboBox, "", QRect(28, 106, 190, 120), 0},
      DialogItem{-1, ItemKind::Static, "栏目：", QRect(224, 108, 24, 10), 0},
      DialogItem{is_::kColumn, ItemKind::ComboBox, "", QRect(248, 106, 84, 120), 0},
      DialogItem{is_::kStarLabel, ItemKind::Static, "星级：", QRect(338, 108, 24, 10), 0},
      DialogItem{is_::kStar, ItemKind::ComboBox, "", QRect(362, 106, 114, 120), 0},
      DialogItem{is_::kEditorPlace, ItemKind::Static, "1", QRect(4, 142, 400, 148), 0},
      // The editor's tool bar may reach across the dialog in the strip above the editor: the
      // attachment buttons begin below it.
      DialogItem{is_::kAddAttachment, ItemKind::PushButton, "添加附件", QRect(410, 142, 66, 14), 0},
      DialogItem{is_::kDeleteAttachment, ItemKind::PushButton, "删除", QRect(410, 158, 32, 14), 0},
      DialogItem{is_::kDeleteAll, ItemKind::PushButton, "批量删除", QRect(444, 158, 32, 14), 0},
      DialogItem{is_::kAttachmentList, ItemKind::ListView, "", QRect(410, 174, 66, 98), 0},
      DialogItem{is_::kClearContent, ItemKind::PushButton, "清空内容", QRect(410, 276, 66, 14), 0},
      DialogItem{is_::kReturnedText, ItemKind::MultiLineEdit, "", QRect(4, 294, 200, 36), ist::kReadOnly},
      DialogItem{is_::kWho, ItemKind::ComboBox, "", QRect(208, 294, 50, 60), 0},
      DialogItem{is_::kNote, ItemKind::Edit, "", QRect(262, 294, 142, 12), ist::kAutoHScroll},
      DialogItem{is_::kSpareEdit, ItemKind::Edit, "", QRect(262, 310, 142, 12), 0},
      DialogItem{is_::kSubmit, ItemKind::DefPushButton, "递交审核", QRect(410, 294, 66, 14), 0},
      DialogItem{is_::kAuditScreen, ItemKind::PushButton, "审核界面", QRect(410, 312, 32, 14), 0},
      DialogItem{is_::kClose, ItemKind::PushButton, "退出", QRect(444, 312, 32, 14), 0},
      DialogItem{is_::kImport, ItemKind::PushButton, "导入文件", QRect(4, 318, 40, 12), ist::kHidden},
      DialogItem{is_::kExport, ItemKind::PushButton, "导出文件", QRect(48, 318, 40, 12), ist::kHidden},
      DialogItem{is_::kHiddenEdit, ItemKind::Edit, "", QRect(92, 318, 40, 12), ist::kHidden},
      DialogItem{is_::kDepartment, ItemKind::ComboBox, "", QRect(136, 318, 40, 60), ist::kHidden | ist::kDisabled},
      DialogItem{is_::kSpaceLabel, ItemKind::Static, "内容:1024.000K    附件:1024.000K    剩余:1024.000K",
                 QRect(180, 318, 200, 10), ist::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

QColor SendColour(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void SetSendTextColour(QWidget* widget, const QColor& colour) {
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

std::int8_t SendTagOf(std::span<const std::byte> answer) {
  return static_cast<std::int8_t>(std::to_integer<std::uint8_t>(answer[2]));
}

std::uint32_t SendKeyOf(std::span<const std::byte> answer) {
  std::uint32_t key = 0;
  for (int i = 3; i >= 0; --i) key = (key << 8) | std::to_integer<std::uint32_t>(answer[4 + static_cast<std::size_t>(i)]);
  return key;
}

std::string SendLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The directory part of an item's server path, with its separator.
std::string SendPathDirectory(const InfoIndexRecord& record) {
  std::string path(reinterpret_cast<const char*>(record.data()) + 75, 80);
  path = path.substr(0, path.find('\0'));
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<std::byte> SendFileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // No more than the whole attachment space and one byte: a larger file is refused by its size.
  const qint64 size = file.size();
  const QByteArray bytes = file.read(std::min<qint64>(size, static_cast<qint64>(kAttachmentSpace) + 1));
  std::vector<std::byte> data(static_cast<std::size_t>(bytes.size()));
  if (!data.empty()) std::memcpy(data.data(), bytes.constData(), data.size());
  return data;
}

}  // namespace

InfoPublisher& GetInfoPublisher() {
  static InfoPublisher publisher;
  return publisher;
}

CInfoSend* InfoSendDialog() { return g_infoSend; }

CInfoSend::CInfoSend(QWidget* parent, CInfoSend** holder)
    : COrvBaseDialog(kInfoSendTemplate, parent), m_holder(holder) {
  if (controls::FindDialogTemplate(kInfoSendTemplate) == nullptr) RegisterInfoSendTemplate();
  m_refresh.setInterval(is_::kRefreshMs);
  connect(&m_refresh, &QTimer::timeout, this, [this] { RequestIndexList(); });
  if ((GetInfoPublisher().rights & kSendOperatorBits) == 0) return;
  if (holder != nullptr) SetOwnerSlot(OwnerSlot(holder));
  Create(kInfoSendTemplate, parent);
  childframe::AddCommDataWindow(this);
}

CInfoSend::~CInfoSend() {
  // A command still waiting for the editor's page ends now, while the dialog is whole.
  htmleditor::FinishEditorTasks();
  childframe::RemoveCommDataWindow(this);
  m_refresh.stop();
  m_editor.reset();
  if (m_holder != nullptr && *m_holder == this) *m_holder = nullptr;
}

void CInfoSend::OnDestroy() {
  htmleditor::FinishEditorTasks();
  m_refresh.stop();
  m_editor.reset();
  COrvBaseDialog::OnDestroy();
}

void CInfoSend::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, is_::kItemList, m_itemList);
  controls::DDX_ControlEx(exchange, is_::kAttachmentList, m_attachmentList);
}

void CInfoSend::Say(const std::string& text, bool warning) {
  m_lastMessage = text;
  platform::MessageBox(this, text,
                       {platform::MessageBoxButtons::Ok,
                        warning ? platform::MessageBoxIcon::Warning : platform::MessageBoxIcon::Information});
}

bool CInfoSend::OnInitDialog() {
  if ((GetInfoPublisher().rights & kSendOperatorBits) == 0) return true;
  COrvBaseDialog::OnInitDialog();
  const settings::CInfoUserRights& user = settings::GetInfoUserRights();
  setWindowTitle(QString::fromStdString(std::string(kInfoSendCaption) + "    账号:[" + childframe::GetLoginUserName() +
                                        "]" + "名称[" + user.userName + "]"));
  // The recent titles.
  if (auto* title = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle))) {
    title->setEditable(true);
    if (title->lineEdit() != nullptr) {
      title->lineEdit()->setMaxLength(kSendTitleLimit);
      title->lineEdit()->installEventFilter(this);
    }
    title->installEventFilter(this);
  }
  LoadRecentTitles();
  if (auto* who = qobject_cast<QComboBox*>(GetDlgItem(is_::kWho))) {
    who->clear();
    who->addItems({QStringLiteral("作者"), QStringLiteral("编辑")});
    who->setCurrentIndex(-1);
  }
  const InfoPublisher& publisher = GetInfoPublisher();
  m_operatorNo = publisher.operatorNo;
  m_rights = publisher.rights & kSendOperatorBits;
  m_departNo = publisher.departNo;
  m_starOpen = settings::GetInfoStarOpen();
  if (QWidget* departments = GetDlgItem(is_::kDepartment)) departments->setEnabled(false);
  FillStarTextMap(m_stars);
  if (auto* star = qobject_cast<QComboBox*>(GetDlgItem(is_::kStar))) {
    const auto own = m_stars.find(StarBitsOf(0, publisher.rights));
    FillComboFromMap(m_stars, star, own != m_stars.end() ? own->second.position : 0, false);
  }
  if (!m_starOpen) {
    if (QWidget* label = GetDlgItem(is_::kStarLabel)) label->hide();
    if (QWidget* star = GetDlgItem(is_::kStar)) star->hide();
  }
  ClearAttachments();
  m_attachmentList.SetListStyle(22);
  m_attachmentList.setHeaderHidden(true);
  m_attachmentList.setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_attachmentList.InsertColumn(0, "附件列表", std::max(40, m_attachmentList.viewport()->width() - 30));
  m_itemList.SetListStyle(21);
  m_itemList.SetDragEnabled(false);
  m_itemList.setSelectionMode(QAbstractItemView::SingleSelection);
  m_itemList.setHeaderHidden(false);
  m_itemList.header()->setSectionsClickable(true);
  const int unit = std::max(6, fontMetrics().horizontalAdvance(QLatin1Char('A')));
  const std::pair<const char*, int> columns[] = {
      {"标题列表", 50}, {"审核状态", 12}, {"退回状态", 12}, {"有效状态", 12}, {"营业部", 14}};
  for (int c = 0; c < 5; ++c) m_itemList.InsertColumn(c, columns[c].first, columns[c].second * unit);
  m_sortFlags.fill(false);
  // "存在退回资讯  [个数:N]" takes two lines in the narrow column.
  if (auto* returned = qobject_cast<QLabel*>(GetDlgItem(is_::kReturnedCount))) returned->setWordWrap(true);
  connect(m_itemList.header(), &QHeaderView::sectionClicked, this, [this](int column) { OnIndexColumnClick(column); });
  if (!CreateEditorAndToolBar()) {
    platform::MessageBox(this, "Error creating CHtmlEditor",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error}, "Error");
    EndDialog(controls::kIdCancel);
    return true;
  }
  if (auto* check = qobject_cast<QCheckBox*>(GetDlgItem(is_::kAutoRefresh))) check->setChecked(true);
  OnAutoRefresh();
  return true;
}

bool CInfoSend::CreateEditorAndToolBar() {
  QWidget* place = GetDlgItem(is_::kEditorPlace);
  if (place == nullptr) return false;
  m_editorRect = place->geometry();
  m_toolBarRect = QRect(m_editorRect.left(), m_editorRect.top() - is_::kToolBarHeight, m_editorRect.width(),
                        is_::kToolBarHeight);
  m_editor = std::make_unique<htmleditor::CHtmlEditor>();
  if (!m_editor->CreateEditor(place, Handle(), this, false, true, true)) {
    m_editor.reset();
    return false;
  }
  // The document's address goes to the hidden space label, not into the dialog's caption.
  m_toolBar = CreateInfoEditorToolBar(this, m_editor.get(), m_toolBarRect, GetDlgItem(is_::kSpaceLabel));
  if (m_toolBar != nullptr) controls::SetControlId(m_toolBar, is_::kToolBar);
  return true;
}

std::string CInfoSend::EditorHtml() const {
  return m_editor != nullptr ? m_editor->GetDocument().GetDocumentHtml() : std::string();
}

void CInfoSend::ShowEditorText(const std::string& utf8) {
  // The editor's page loads the text in its own time: the dialog goes on meanwhile.
  htmleditor::RunEditorTask(this, [this, utf8] {
    if (m_editor != nullptr) m_editor->GetDocument().LoadHtml(utf8);
  });
}

void CInfoSend::EditorToolCommand(int command) {
  if (m_editor == nullptr) return;
  htmleditor::RunEditorTask(this, [this, command] {
    if (m_editor == nullptr || RunInfoEditorToolCommand(m_toolBar, command)) return;
    if (command == is_::kToolClear) {
      m_editor->WriteBlankDocument();
    } else if (command == is_::kToolExport) {
      m_editor->SaveDocument();
    }
  });
}

// ---- Recent titles ----

void CInfoSend::LoadRecentTitles() {
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + kSendProfileFile;
  std::string value;
  if (!foundation::ReadIniString(kSendProfileSection, kSendProfileKey, value, file) || value.empty()) {
    foundation::WriteIniString(kSendProfileSection, kSendProfileKey, std::string_view(""), file);
    m_titles.clear();
  } else {
    m_titles = ParseSavedTitles(value);
  }
  FillTitleBox();
}

void CInfoSend::FillTitleBox() {
  auto* title = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle));
  if (title == nullptr) return;
  const QString typed = title->currentText();
  title->blockSignals(true);
  title->clear();
  for (const std::string& text : m_titles) title->addItem(QString::fromStdString(text));
  title->setEditText(typed);
  title->blockSignals(false);
}

void CInfoSend::SaveRecentTitles() {
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + kSendProfileFile;
  foundation::WriteIniString(kSendProfileSection, kSendProfileKey, FormatSavedTitles(m_titles), file);
}

void CInfoSend::OnTitleKillFocus() {
  auto* box = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle));
  if (box == nullptr) return;
  const std::string title = box->currentText().trimmed().toStdString();
  if (title.empty()) return;
  AddRecentTitle(m_titles, title);
  FillTitleBox();
  box->setEditText(QString::fromStdString(title));
  SaveRecentTitles();
}

void CInfoSend::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  for (const InfoSendMenuItem& item : kInfoSendMenuItems) {
    QAction* action = menu.addAction(QString::fromUtf8(item.text));
    platform::SetCommandId(action, item.command);
  }
  const std::uint32_t chosen = platform::RunPopupMenu(menu, event->globalPos());
  if (chosen != 0) OnCommand(chosen);
}

bool CInfoSend::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    auto* box = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle));
    if (box != nullptr && (watched == box || watched == box->lineEdit())) {
      const auto* focus = static_cast<QFocusEvent*>(event);
      // A pop-up of the box itself keeps the focus inside it.
      if (focus->reason() != Qt::PopupFocusReason) OnTitleKillFocus();
    }
  }
  return COrvBaseDialog::eventFilter(watched, event);
}

// ---- Commands ----

bool CInfoSend::OnCommand(std::uint32_t id) {
  switch (id) {
    case is_::kSubmit:
    case is_::kCommandSubmit: OnSubmit(); return true;
    case is_::kAuditScreen:
    case is_::kCommandAudit: OnAuditScreen(); return true;
    case is_::kClearContent:
    case is_::kCommandClear: EditorToolCommand(is_::kToolClear); return true;
    case is_::kExport:
    case is_::kCommandExport: EditorToolCommand(is_::kToolExport); return true;
    case is_::kImport: return true;
    case is_::kClose:
    case is_::kCommandClose: OnCancel(); return true;
    case is_::kAddAttachment: OnAddAttachment(); return true;
    case is_::kDeleteAttachment:
    case is_::kCommandDelete: OnDeleteAttachment(); return true;
    case is_::kDeleteAll:
    case is_::kCommandDeleteAll: ClearAttachments(); return true;
    case is_::kCommandToggleToolBar: OnToggleToolBar(); return true;
    case is_::kAutoRefresh: OnAutoRefresh(); return true;
    case is_::kRefresh:
      UpdateData(true);
      RequestIndexList();
      return true;
    case is_::kVoid: OnVoidInfo(); return true;
    default: break;
  }
  if (id >= is_::kToolCommandFirst && id <= is_::kToolCommandLast) {
    EditorToolCommand(static_cast<int>(id));
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

platform::LResult CInfoSend::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam != comm_message::kEvent) return 0;
    return OnCommData(reinterpret_cast<const CommEvent*>(lParam));
  }
  if (message == htmleditor::kEditorNotifyMessage) {
    PassEditorNotice(m_toolBar, static_cast<int>(wParam));
    return 0;
  }
  if (message == controls::kMsgListNotify) {
    OnListNotify(wParam, lParam);
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CInfoSend::OnListNotify(platform::WParam code, platform::LParam lParam) {
  if (code == 22) {
    RequestAttach(static_cast<int>(lParam));
    return;
  }
  if (code == controls::kListClicked && m_attachmentList.hasFocus()) return;
  if (code == controls::kMsgLButtonDblClk) {
    // The item list's double click: the row that carries the entry.
    for (int row = 0; row < m_itemList.GetItemCount(); ++row) {
      if (m_itemList.GetItemData(row) == static_cast<std::intptr_t>(lParam)) {
        LoadItem(row);
        return;
      }
    }
  }
}

void CInfoSend::OnSubmit() {
  if ((m_rights & kSendPublishBits) == 0) {
    Say("抱歉！！你没有权限发布信息！！请与管理员联系！！");
    return;
  }
  // The text comes from the editor's page, which answers in its own time.
  htmleditor::RunEditorTask(this, [this] { Publish(); });
}

void CInfoSend::OnAuditScreen() {
  if ((m_rights & kSendOperatorBits) == 0) Say("你没有权限维护信息！！\r\n请与管理员联系！！");
}

void CInfoSend::OnToggleToolBar() {
  if (m_editor != nullptr) {
    if (g_toolBarToggles % 2 == 1) {
      if (m_toolBar != nullptr) m_toolBar->show();
      m_editor->MoveEditor(m_editorRect.x(), m_editorRect.y(), m_editorRect.width(), m_editorRect.height());
    } else {
      if (m_toolBar != nullptr) m_toolBar->hide();
      m_editor->MoveEditor(m_editorRect.x(), m_editorRect.y() - is_::kToolBarHeight, m_editorRect.width(),
                           m_editorRect.height() + is_::kToolBarHeight);
    }
  }
  ++g_toolBarToggles;
}

void CInfoSend::OnAutoRefresh() {
  UpdateData(true);
  auto* check = qobject_cast<QCheckBox*>(GetDlgItem(is_::kAutoRefresh));
  if (check != nullptr && check->isChecked()) {
    m_refresh.start();
    if (auto* load = qobject_cast<QCheckBox*>(GetDlgItem(is_::kAutoLoad))) load->setChecked(true);
  } else {
    m_refresh.stop();
  }
}

// ---- Publishing ----

void CInfoSend::Publish() {
  InfoItemFlags flags;
  if (foundation::GetCommManager().FindServing(1) == nullptr) {
    Say("没有连接网络！");
    return;
  }
  if (!UpdateData(true)) return;
  auto* titleBox = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle));
  const std::string title = titleBox != nullptr ? titleBox->currentText().trimmed().toStdString() : std::string();
  if (title.empty()) return;
  std::string text = platform::Utf8ToGbk(EditorHtml());
  // The dialog went while the page was asked: nothing is sent.
  if (htmleditor::EditorTaskCancelled()) return;
  if (m_otherNote.HasMarker()) text += m_otherNote.ToText();
  auto* whoBox = qobject_cast<QComboBox*>(GetDlgItem(is_::kWho));
  auto* noteBox = qobject_cast<QLineEdit*>(GetDlgItem(is_::kNote));
  if (whoBox != nullptr && noteBox != nullptr) {
    const std::string who = whoBox->currentIndex() >= 0 ? whoBox->currentText().toStdString() : std::string();
    const std::string note = noteBox->text().toStdString();
    if (!who.empty() && !note.empty()) {
      ReturnNoteRecord own;
      own.Set(1, who, note);
      text += own.ToText();
    }
  }
  flags.words[0] = 1;
  auto* columnBox = qobject_cast<QComboBox*>(GetDlgItem(is_::kColumn));
  const std::string columnName = columnBox != nullptr ? columnBox->currentText().trimmed().toStdString() : std::string();
  flags.words[8] = 1;
  auto* starBox = qobject_cast<QComboBox*>(GetDlgItem(is_::kStar));
  auto star = static_cast<std::uint32_t>(starBox != nullptr && starBox->currentIndex() >= 0
                                             ? starBox->currentData().toULongLong()
                                             : 0);
  if (star == 0) star = GetInfoPublisher().rights & kInfoStarMask;
  flags.words[2] = static_cast<std::int32_t>(star);
  flags.words[1] = 0;
  SetInfoFlagsWord(flags, m_operatorNo);
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  std::vector<PublishAttachment> taken;
  const std::size_t examined = std::min<std::size_t>(m_attachments.size(), 5);
  for (std::size_t j = 0; j < examined; ++j) {
    const InfoAttachmentEntry& attachment = m_attachments[j];
    if (SendLower(attachment.name) == SendLower(kReturnedInfoName)) continue;
    if ((attachment.number & 0x80) != 0 || attachment.size == 0) {
      Say("请先下载所有的附件!!!!!");
      StartAttachmentDownload();
      return;
    }
    flags.words[3 + taken.size()] = static_cast<std::int32_t>(now + static_cast<std::int64_t>(j));
    // The stamps differ by the seconds added: the interface thread does not sleep between them.
    taken.push_back({attachment.name, attachment.data});
  }
  std::uint32_t date = 0;
  std::uint32_t time = 0;
  StampDateTime(now + static_cast<std::int64_t>(examined), date, time);
  const std::string fullTitle = "[" + columnName + "] " + title;
  const std::vector<std::byte> record = BuildInfoPublishRecord(date, time, fullTitle, flags, text, taken);
  if (PostInfoPacket(kInfoPublishType, record)) ++m_published;
}

// ---- Attachments ----

std::vector<std::string> CInfoSend::AttachmentNames() const {
  std::vector<std::string> names;
  for (const InfoAttachmentEntry& attachment : m_attachments) names.push_back(attachment.name);
  return names;
}

void CInfoSend::OnAddAttachment() {
  if (m_attachments.size() >= static_cast<std::size_t>(kMaxAttachments)) {
    char text[64];
    std::snprintf(text, sizeof text, "不能超过%d个附件！！", kMaxAttachments);
    Say(text);
    return;
  }
  platform::FilePickRequest request;
  request.title = "添加附件";
  request.filter = "All files(*.*)";
  request.mustExist = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  const std::string path = reply.paths.front();
  const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  if (CheckNewAttachment({}, 0, name, 1) == AttachmentCheck::kRefusedKind) return;
  AddAttachment(name, SendFileBytes(path));
}

bool CInfoSend::AddAttachment(const std::string& name, std::vector<std::byte> data) {
  switch (CheckNewAttachment(AttachmentNames(), m_attachmentTotal, name, data.size())) {
    case AttachmentCheck::kTooMany: {
      char text[64];
      std::snprintf(text, sizeof text, "不能超过%d个附件！！", kMaxAttachments);
      Say(text);
      return false;
    }
    case AttachmentCheck::kNoSpace: {
      char text[512];
      std::snprintf(text, sizeof text, "上传附件（%s）%llu字节大于剩余附件空间%llu字节！", name.c_str(),
                    static_cast<unsigned long long>(data.size()),
                    static_cast<unsigned long long>(kAttachmentSpace - std::min<std::uint64_t>(m_attachmentTotal, kAttachmentSpace)));
      Say(text, true);
      return false;
    }
    case AttachmentCheck::kAccepted: break;
    default: return false;
  }
  InfoAttachmentEntry entry;
  entry.size = static_cast<std::uint32_t>(data.size());
  entry.id = static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch());
  entry.number = 0;
  const std::string gbk = platform::Utf8ToGbk(name);
  entry.name = platform::GbkToUtf8(gbk.substr(0, platform::GbkPrefixLength(gbk, 80)));
  entry.data = std::move(data);
  m_attachmentTotal += entry.size;
  m_attachments.push_back(std::move(entry));
  const InfoAttachmentEntry& added = m_attachments.back();
  const int row = m_attachmentList.InsertItem(m_attachmentList.GetItemCount(), AttachmentRowText(added.name, added.size), 0);
  (void)row;
  RefreshAttachmentRows();
  return true;
}

void CInfoSend::RefreshAttachmentRows() {
  for (int row = 0; row < m_attachmentList.GetItemCount(); ++row) m_attachmentList.SetItemData(row, row);
}

void CInfoSend::OnDeleteAttachment() {
  for (int row = 0; row < m_attachmentList.GetItemCount();) {
    if ((m_attachmentList.GetItemState(row, controls::lvis::kSelected) & controls::lvis::kSelected) == 0 ||
        row >= static_cast<int>(m_attachments.size())) {
      ++row;
      continue;
    }
    m_attachmentTotal -= std::min<std::uint64_t>(m_attachmentTotal, m_attachments[static_cast<std::size_t>(row)].size);
    m_attachments.erase(m_attachments.begin() + row);
    m_attachmentList.DeleteItem(row);
  }
  RefreshAttachmentRows();
}

void CInfoSend::ClearAttachments() {
  m_attachments.clear();
  m_attachmentList.DeleteAllItems();
  m_attachmentTotal = 0;
}

// ---- Answers ----

int CInfoSend::OnCommData(const CommEvent* event) {
  if (event == nullptr || event->answer == nullptr || event->state != comm_event::kAnswerComplete ||
      event->totalLength < 8) {
    return 0;
  }
  std::size_t size = static_cast<std::size_t>(event->totalLength);
  if (event->receivedLength > 0) size = std::min(size, static_cast<std::size_t>(event->receivedLength));
  return HandleAnswer(std::span<const std::byte>(event->answer, size));
}

int CInfoSend::HandleAnswer(std::span<const std::byte> answer) {
  if (answer.size() < 8) return 0;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if (type == kInfoPublishType) {
    if (auto* title = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle))) title->setEditText(QString());
    EditorToolCommand(is_::kToolClear);
    ClearAttachments();
    return 1;
  }
  if (SendKeyOf(answer) != Token()) return 0;
  if (type == kInfoActionType) {
    std::uint32_t token = 0;
    std::string text;
    if (!ReadInfoActionPacket(answer, token, text)) return 0;
    const std::optional<InfoActionAnswer> parsed = ParseInfoActionAnswer(platform::GbkToUtf8(text));
    if (!parsed) return 0;
    OnActionAnswer(*parsed);
    return 1;
  }
  const std::int8_t tag = SendTagOf(answer);
  switch (type) {
    case kInfoTreeListType:
    case kInfoListType:
      if (!m_listAsked || tag != m_listTag) return 0;
      OnIndexListAnswer(InfoAnswerData(answer));
      return 1;
    case kInfoContentType:
      if (!m_itemAsked || tag != m_itemTag) return 0;
      OnContentAnswer(InfoAnswerData(answer));
      return 1;
    case kInfoAttachmentType:
      if (!m_itemAsked || tag != m_itemTag) return 0;
      OnAttachmentAnswer(InfoAnswerData(answer));
      AfterAttachmentAnswer();
      return 1;
    default: return 0;
  }
}

void CInfoSend::OnActionAnswer(const InfoActionAnswer& answer) {
  if (answer.action == "getdepartment") {
    auto* box = qobject_cast<QComboBox*>(GetDlgItem(is_::kDepartment));
    FillComboFromList(m_departments, answer.names, answer.values, box, false);
    const auto own = m_departments.find(static_cast<std::uint32_t>(m_departNo));
    if (box != nullptr && own != m_departments.end()) box->setCurrentIndex(own->second.position);
    return;
  }
  ParseColumnList(m_parents, m_columns, m_groups, answer.names, answer.values);
  FillComboFromMap(m_columns, qobject_cast<QComboBox*>(GetDlgItem(is_::kColumn)), 0, false);
  WriteServiceTreeFile(m_columns);
}

void CInfoSend::RequestIndexList() {
  if (foundation::GetCommManager().FindServing(1) == nullptr) {
    Say("没有连接网络！");
    return;
  }
  auto* columnBox = qobject_cast<QComboBox*>(GetDlgItem(is_::kColumn));
  if (columnBox == nullptr) {
    Say("找不到栏目列表!");
    return;
  }
  // The user's record may come after the dialog opened: its department counts from then on.
  if (m_departNo == 0) m_departNo = settings::GetInfoUserRights().departNo;
  m_listTag = childframe::AdvanceRequestTag(1);
  m_listAsked = true;
  m_itemList.DeleteAllItems();
  m_entries.clear();
  std::vector<std::vector<std::byte>> requests;
  for (int i = 0; i < columnBox->count(); ++i) {
    const QVariant data = columnBox->itemData(i);
    if (!data.isValid()) continue;
    const std::string column = std::to_string(data.toULongLong());
    std::vector<std::byte> request =
        foundation::BuildInfoFileRequest(nullptr, static_cast<std::uint8_t>(m_listTag), kInfoListType, {}, Token(),
                                         nullptr, kServiceTreeSection, column, kServiceTreeFile);
    if (!request.empty()) requests.push_back(std::move(request));
  }
  if (requests.empty()) return;
  const std::vector<std::byte> combined = BuildInfoCombinedPacket(requests);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame != nullptr && !combined.empty()) frame->SendRequest(combined, 1, 1);
}

void CInfoSend::OnIndexListAnswer(std::span<const std::byte> data) {
  for (const InfoListedRecord& listed : ReadInfoListRecords(data)) {
    const InfoItemFlags flags = InfoItemFlags::Of(listed.record);
    if (GetInfoFlagsWord(flags) != m_operatorNo || flags.words[8] != m_departNo) continue;
    m_entries.push_back(InfoListEntry{static_cast<std::uint32_t>(flags.words[0]), listed.record, listed.position});
  }
  SortAndFill(0, true);
}

void CInfoSend::SortAndFill(int column, bool descending) {
  if (column < 0 || m_entries.empty()) {
    ShowReturnedCount();
    return;
  }
  SortInfoListEntries(m_entries, column, descending, m_departments);
  m_itemList.DeleteAllItems();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const InfoListEntry& entry = m_entries[i];
    const InfoItemFlags flags = InfoItemFlags::Of(entry.record);
    const int row = m_itemList.InsertItem(static_cast<int>(i), FormatInfoListTitle(entry.record),
                                          InfoAttachmentCount(entry.record) > 0 ? 1 : 0);
    m_itemList.SetItemText(row, 1, FormatAuditState(flags.words[1]));
    m_itemList.SetItemText(row, 2, FormatReturnState(flags.words[1]));
    m_itemList.SetItemText(row, 3, FormatVoidState(flags.words[1]));
    m_itemList.SetItemText(row, 4, FormatMapText(static_cast<std::uint32_t>(flags.words[8]), m_departments));
    m_itemList.SetItemData(row, static_cast<std::intptr_t>(i));
  }
  ColourRows();
  ShowReturnedCount();
}

void CInfoSend::ColourRows() {
  for (int row = 0; row < m_itemList.GetItemCount(); ++row) {
    QTreeWidgetItem* item = m_itemList.topLevelItem(row);
    if (item == nullptr) continue;
    const std::int32_t state =
        row < static_cast<int>(m_entries.size()) ? InfoItemFlags::Of(m_entries[static_cast<std::size_t>(row)].record).words[1] : -1;
    const QColor colour = state < 0 ? SendColour(0x007FFF) : SendColour(InfoRowColour(state));
    for (int c = 0; c < m_itemList.GetColumnCount(); ++c) {
      item->setForeground(c, colour);
      item->setBackground(c, Qt::white);
    }
  }
}

void CInfoSend::OnIndexColumnClick(int column) {
  column = std::clamp(column, 0, 4);
  const bool descending = m_sortFlags[static_cast<std::size_t>(column)];
  for (std::size_t c = 0; c < m_sortFlags.size(); ++c) {
    if (static_cast<int>(c) != column) m_sortFlags[c] = false;
  }
  m_sortFlags[static_cast<std::size_t>(column)] = !descending;
  SortAndFill(column, descending);
}

void CInfoSend::ShowReturnedCount() {
  const int count = CountReturnedItems(m_entries);
  QWidget* label = GetDlgItem(is_::kReturnedCount);
  if (count == 0) {
    SetDlgItemText(is_::kReturnedCount, "没有退回资讯.");
    SetSendTextColour(label, QColor(63, 127, 255));
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "存在退回资讯  [个数:%d]", count);
    SetDlgItemText(is_::kReturnedCount, text);
    SetSendTextColour(label, QColor(255, 0, 0));
  }
}

void CInfoSend::LoadItem(int row) {
  const std::intptr_t index = row >= 0 && row < m_itemList.GetItemCount() ? m_itemList.GetItemData(row) : -1;
  if (index < 0 || index >= static_cast<std::intptr_t>(m_entries.size())) {
    m_hasCurrent = false;
    return;
  }
  const InfoListEntry entry = m_entries[static_cast<std::size_t>(index)];
  m_downloading = true;
  SetDlgItemText(is_::kReturnedText, "");
  if (auto* title = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle))) title->setEditText(QString());
  EditorToolCommand(is_::kToolClear);
  ClearAttachments();
  m_ownNote.Reset();
  m_otherNote.Reset();
  SetDlgItemText(is_::kNote, m_ownNote.Note());
  m_hasCurrent = InfoAttachmentCount(entry.record) > 0;
  if (m_hasCurrent) m_current = entry.record;
  m_itemTag = childframe::AdvanceRequestTag(1);
  m_itemAsked = true;
  const std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      nullptr, static_cast<std::uint8_t>(m_itemTag), kInfoContentType, {}, Token(), entry.record.data(),
      kServiceTreeSection, std::to_string(entry.column), {});
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame != nullptr && !request.empty()) frame->SendRequest(request, 1, 1);
  if (auto* title = qobject_cast<QComboBox*>(GetDlgItem(is_::kTitle))) {
    title->setEditText(QString::fromStdString(StripColumnPrefix(InfoTitle(entry.record))));
  }
  const auto star = static_cast<std::uint32_t>(InfoItemFlags::Of(entry.record).words[2]) & kInfoStarMask;
  const auto found = m_stars.find(star);
  if (found != m_stars.end()) {
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(is_::kStar))) box->setCurrentIndex(found->second.position);
  }
}

void CInfoSend::OnContentAnswer(std::span<const std::byte> data) {
  if (data.empty()) return;
  m_ownNote.Reset();
  m_otherNote.Reset();
  ClearAttachments();
  std::string text;
  ParseInfoContent(m_hasCurrent ? m_current.data() : nullptr, data, text, m_attachments, &m_ownNote.Bytes(),
                   &m_otherNote.Bytes());
  if (m_hasCurrent) {
    for (std::size_t i = 0; i < m_attachments.size(); ++i) {
      const int row = m_attachmentList.InsertItem(static_cast<int>(i),
                                                  AttachmentRowText(m_attachments[i].name, m_attachments[i].size), 0);
      m_attachmentList.SetItemData(row, static_cast<std::intptr_t>(i));
    }
    StartAttachmentDownload();
  } else {
    m_downloading = false;
  }
  if (auto* who = qobject_cast<QComboBox*>(GetDlgItem(is_::kWho))) {
    const QString wanted = QString::fromStdString(m_ownNote.Who());
    for (int i = 0; i < who->count() && !wanted.isEmpty(); ++i) {
      if (who->itemText(i).startsWith(wanted) || wanted.startsWith(who->itemText(i))) who->setCurrentIndex(i);
    }
  }
  SetDlgItemText(is_::kNote, m_ownNote.Note());
  ShowEditorText(platform::GbkToUtf8(text));
}

void CInfoSend::StartAttachmentDownload() {
  if (m_attachmentList.GetItemCount() == 0) {
    m_downloading = false;
    return;
  }
  m_downloading = true;
  m_downloadIndex = 0;
  m_attachmentList.setFocus();
  m_attachmentList.SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused,
                                controls::lvis::kSelected | controls::lvis::kFocused);
  m_attachmentList.SetSelectionMark(0);
  m_downloading = RequestAttach(0);
}

bool CInfoSend::RequestAttach(int row) {
  if (row < 0 || row >= m_attachmentList.GetItemCount() || row >= static_cast<int>(m_attachments.size())) return false;
  const InfoAttachmentEntry& attachment = m_attachments[static_cast<std::size_t>(row)];
  if (!m_downloading && (attachment.number & 0x80) == 0 && !attachment.data.empty()) {
    OpenDataAsTempFile(attachment.data, attachment.name);
    return false;
  }
  if (!m_hasCurrent) return false;
  const int number = attachment.number & 0x7F;
  if (number < 1 || number - 1 >= InfoAttachmentCount(m_current)) return false;
  const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                  [this](const InfoListEntry& e) { return e.record == m_current; });
  if (entry == m_entries.end()) return false;
  InfoIndexRecord copy = m_current;
  char path[96];
  std::snprintf(path, sizeof path, "%s%i", SendPathDirectory(m_current).c_str(),
                InfoItemFlags::Of(m_current).words[3 + static_cast<std::size_t>(std::min(row, 4))]);
  std::fill(copy.begin() + 75, copy.begin() + 155, std::byte{0});
  std::memcpy(copy.data() + 75, path, std::min<std::size_t>(std::strlen(path), 79));
  std::fill(copy.begin() + 155, copy.begin() + 163, std::byte{0});
  const std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      nullptr, static_cast<std::uint8_t>(m_itemTag), kInfoAttachmentType, {}, Token(), copy.data(),
      kServiceTreeSection, std::to_string(entry->column), {});
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr || request.empty()) return false;
  frame->SendRequest(request, 1, 1);
  return true;
}

void CInfoSend::OnAttachmentAnswer(std::span<const std::byte> data) {
  const int row = m_downloading ? m_downloadIndex : m_attachmentList.GetSelectionMark();
  if (row < 0 || row >= static_cast<int>(m_attachments.size())) return;
  InfoAttachmentEntry& attachment = m_attachments[static_cast<std::size_t>(row)];
  attachment.data.assign(data.begin(), data.end());
  attachment.size = static_cast<std::uint32_t>(data.size());
  attachment.number = static_cast<std::uint8_t>(attachment.number & 0x7F);
  if (SendLower(attachment.name) == SendLower(kReturnedInfoName)) {
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(is_::kReturnedText))) {
      edit->setPlainText(QString::fromStdString(platform::GbkToUtf8(
          std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))));
      SetSendTextColour(edit, QColor(255, 0, 0));
    }
  }
  m_attachmentList.SetItemText(row, 0, AttachmentRowText(attachment.name, attachment.size));
  m_attachmentList.SetItemImage(row, 1);
  RefreshAttachmentRows();
}

void CInfoSend::AfterAttachmentAnswer() {
  if (!m_downloading) return;
  ++m_downloadIndex;
  if (m_hasCurrent && m_downloadIndex < InfoAttachmentCount(m_current) &&
      m_downloadIndex < m_attachmentList.GetItemCount()) {
    m_attachmentList.SetSelectionMark(m_downloadIndex);
    m_attachmentList.SetItemState(m_downloadIndex, controls::lvis::kSelected | controls::lvis::kFocused,
                                  controls::lvis::kSelected | controls::lvis::kFocused);
    if (RequestAttach(m_downloadIndex)) return;
  }
  m_downloading = false;
  m_downloadIndex = 0;
}

void CInfoSend::OnVoidInfo() {
  const int row = m_itemList.GetSelectionMark();
  const std::intptr_t index = row >= 0 && row < m_itemList.GetItemCount() ? m_itemList.GetItemData(row) : -1;
  if (index < 0 || index >= static_cast<std::intptr_t>(m_entries.size())) return;
  InfoListEntry& entry = m_entries[static_cast<std::size_t>(index)];
  InfoItemFlags flags = InfoItemFlags::Of(entry.record);
  if ((flags.words[1] & kInfoLockedBits) != 0) {
    Say("不能修改该资讯!!");
    return;
  }
  flags.words[1] |= kInfoVoid;
  flags.WriteTo(entry.record);
  SendVoidRecord(entry.record, entry.position, 0);
  m_itemList.SetItemText(row, 3, "已作废");
}

// ---- Opening ----

CInfoSend* OpenInfoSendDialog(QWidget* parent) {
  InfoPublisher& publisher = GetInfoPublisher();
  const settings::CInfoUserRights& user = settings::GetInfoUserRights();
  publisher.departNo = user.departNo;
  publisher.operatorNo = static_cast<std::int32_t>(std::strtol(user.userNo.c_str(), nullptr, 10));
  // The rights are the user's record's: a user whose record gives no operator right has none here
  // (the client never grants itself rights the server did not give).
  publisher.rights = user.rightsWord;
  if ((publisher.rights & kSendOperatorBits) == 0) {
    platform::MessageBox(parent, "抱歉！！你没有权限发布信息！！请与管理员联系！！");
    return nullptr;
  }
  if (g_infoSend != nullptr) {
    g_infoSend->ShowDialog(controls::sw::kShowNormal);
    g_infoSend->raise();
    g_infoSend->activateWindow();
    return g_infoSend;
  }
  g_infoSend = new CInfoSend(parent, &g_infoSend);
  if (!g_infoSend->IsCreated()) {
    delete g_infoSend;
    return nullptr;
  }
  g_infoSend->ShowDialog(controls::sw::kShow);
  return g_infoSend;
}

void InstallInfoSendCommands() {
  commands::InstallCommandTarget(kCommandInfoSend, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    CInfoSend* dialog = OpenInfoSendDialog(frame.window());
    if (dialog == nullptr) return false;
    // The department and column lists come as action answers with the dialog's token.
    for (const char* action : {"getdepartment", "getservicedetail"}) {
      const std::vector<std::byte> request = BuildInfoActionRequest(action, dialog->Token());
      if (!request.empty()) frame.SendRequest(request, 0, 1);
    }
    return true;
  });
}

}  // namespace info
