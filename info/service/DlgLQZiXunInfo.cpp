#include "info/service/DlgLQZiXunInfo.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>
#include <cstdio>
#include <cstdlib>

#include "childframe/CommDataWindows.h"
#include "childframe/InfoUserSettings.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"
#include "foundation/InfoPackets.h"
#include "frame/RegisteredMessages.h"
#include "info/service/ContactChecks.h"
#include "info/service/ZiXunAnswerReader.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace info {
namespace {

namespace rv = reservation;
using controls::DialogItem;
using controls::ItemKind;
namespace is = controls::item_style;

constexpr int kReservationNumberRole = Qt::UserRole;
constexpr std::size_t kReservationTextLimit = 1024;
constexpr int kReservationContactLimit = 100;
const QColor kReservationPanelBack(247, 247, 255);

// The help box's place below the tree (dialog units); without help the tree takes it.
const QRect kReservationTreeRect(8, 8, 120, 150);
const QRect kReservationHelpRect(8, 162, 120, 82);

void RegisterReservationTemplate() {
  controls::DialogTemplate t;
  t.id = kReservationTemplate;
  t.caption = "预约功能申请";
  t.size = QSize(300, 252);
  t.items = {
      DialogItem{rv::kTree, ItemKind::TreeView, "", kReservationTreeRect, 0},
      DialogItem{rv::kHeading, ItemKind::Static, "", QRect(136, 8, 156, 10), 0},
      DialogItem{rv::kText, ItemKind::MultiLineEdit, "", QRect(136, 20, 156, 92), 0},
      DialogItem{rv::kGroup, ItemKind::GroupBox, "", QRect(136, 116, 156, 82), is::kHidden},
      DialogItem{rv::kNameLabel, ItemKind::Static, "姓名", QRect(142, 132, 58, 10), is::kHidden},
      DialogItem{rv::kName, ItemKind::Edit, "", QRect(202, 130, 84, 12), is::kHidden},
      DialogItem{rv::kTelephoneLabel, ItemKind::Static, "电话号码", QRect(142, 152, 58, 10), is::kHidden},
      DialogItem{rv::kTelephone, ItemKind::Edit, "", QRect(202, 150, 84, 12), is::kHidden | is::kAutoHScroll},
      DialogItem{rv::kEmailLabel, ItemKind::Static, "邮箱地址(EMail)", QRect(142, 172, 58, 10), is::kHidden},
      DialogItem{rv::kEmail, ItemKind::Edit, "", QRect(202, 170, 84, 12), is::kHidden | is::kAutoHScroll},
      DialogItem{rv::kHelp, ItemKind::MultiLineEdit, "", kReservationHelpRect, is::kReadOnly},
      DialogItem{controls::kIdOk, ItemKind::DefPushButton, "我要预约", QRect(136, 226, 60, 16), is::kHidden},
      DialogItem{rv::kRefresh, ItemKind::PushButton, "刷新", QRect(200, 226, 44, 16), 0},
      DialogItem{controls::kIdCancel, ItemKind::PushButton, "关闭", QRect(248, 226, 44, 16), 0},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void SetReservationColours(QWidget* widget, const QColor& back, const QColor& text) {
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::Window, back);
  palette.setColor(QPalette::Text, text);
  widget->setPalette(palette);
}

QColor ReservationColour(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

int ReadColumnHelp(ColumnHelp& help) {
  const std::string profile = settings::GetProfileFilePath();
  const std::string key = "YYKH";
  help.open = platform::ReadProfileInt(profile, "LQ_ZXINFO_HELP", key + "_OPEN", 0);
  std::string text = platform::ReadProfileString(profile, "LQ_ZXINFO_HELP", key + "_INFO", "");
  for (std::size_t at = text.find("\\r\\n"); at != std::string::npos; at = text.find("\\r\\n", at + 2)) {
    text.replace(at, 4, "\r\n");
  }
  help.text = text;
  const std::string colour = platform::ReadProfileString(profile, "LQ_ZXINFO_HELP", key + "_COLOR", "");
  unsigned int value = 0;
  help.colour = std::sscanf(colour.c_str(), "0X%6X", &value) == 1 ? static_cast<std::int32_t>(value) : -1;
  return 1;
}

CDlgLQZiXunInfo::CDlgLQZiXunInfo(QWidget* parent) : COrvBaseDialog(kReservationTemplate, parent) {
  if (controls::FindDialogTemplate(kReservationTemplate) == nullptr) RegisterReservationTemplate();
  childframe::AddCommDataWindow(this);
}

CDlgLQZiXunInfo::~CDlgLQZiXunInfo() { childframe::RemoveCommDataWindow(this); }

QTreeWidget* CDlgLQZiXunInfo::Tree() const { return qobject_cast<QTreeWidget*>(GetDlgItem(rv::kTree)); }

std::string CDlgLQZiXunInfo::Text() const {
  auto* box = qobject_cast<QPlainTextEdit*>(GetDlgItem(rv::kText));
  return box != nullptr ? box->toPlainText().toStdString() : std::string();
}

bool CDlgLQZiXunInfo::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (QTreeWidget* tree = Tree()) {
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
    connect(tree, &QTreeWidget::itemPressed, this, [tree](QTreeWidgetItem* item) {
      if (item != nullptr) tree->setCurrentItem(item);
    });
  }
  ArrangeControls();
  OnRefresh();
  return true;
}

void CDlgLQZiXunInfo::ArrangeControls() {
  if (auto* text = qobject_cast<QPlainTextEdit*>(GetDlgItem(rv::kText))) {
    connect(text, &QPlainTextEdit::textChanged, this, [text] {
      const QString all = text->toPlainText();
      if (static_cast<std::size_t>(all.size()) > kReservationTextLimit) text->setPlainText(all.left(static_cast<int>(kReservationTextLimit)));
    });
  }
  for (int id : {rv::kTelephone, rv::kEmail}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) edit->setMaxLength(kReservationContactLimit);
  }
  for (int id : {rv::kNameLabel, rv::kTelephoneLabel, rv::kEmailLabel, rv::kName, rv::kTelephone, rv::kEmail,
                 rv::kGroup}) {
    if (QWidget* control = GetDlgItem(id)) control->show();
  }
  if (auto* group = qobject_cast<QGroupBox*>(GetDlgItem(rv::kGroup))) group->setTitle("请留下您的联系方式");
  if (auto* name = qobject_cast<QLineEdit*>(GetDlgItem(rv::kName))) {
    name->setReadOnly(true);
    name->setText(QString::fromStdString(childframe::GetInfoSharedSettings().InfoUserName));
  }
  ColumnHelp help;
  ReadColumnHelp(help);
  auto* helpBox = qobject_cast<QPlainTextEdit*>(GetDlgItem(rv::kHelp));
  if (helpBox != nullptr) {
    helpBox->setReadOnly(true);
    if (help.open != 0) {
      SetReservationColours(helpBox, kReservationPanelBack, help.colour >= 0 ? ReservationColour(help.colour) : QColor(Qt::black));
      QString shown = QString::fromStdString(help.text);
      helpBox->setPlainText(shown.replace("\r\n", "\n"));
      helpBox->show();
    } else {
      helpBox->hide();
      if (QTreeWidget* tree = Tree()) tree->setGeometry(MapDialogRect(kReservationTreeRect.united(kReservationHelpRect)));
    }
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(GetDlgItem(rv::kText))) text->setReadOnly(false);
  if (QWidget* send = GetDlgItem(controls::kIdOk)) {
    SetDlgItemText(controls::kIdOk, "我要预约");
    send->show();
  }
  SetDlgItemText(rv::kHeading, "预约说明");
  setWindowTitle(QStringLiteral("预约功能申请"));
}

void CDlgLQZiXunInfo::SetTextBox(const std::string& text, std::uint32_t colour) {
  auto* box = qobject_cast<QPlainTextEdit*>(GetDlgItem(rv::kText));
  if (box == nullptr) return;
  SetReservationColours(box, kReservationPanelBack, ReservationColour(static_cast<std::int32_t>(colour)));
  QString shown = QString::fromStdString(text);
  box->setPlainText(shown.replace("\r\n", "\n"));
}

void CDlgLQZiXunInfo::OnRefresh() {
  QTreeWidget* tree = Tree();
  constexpr std::uint32_t kBlue = 0xFF0000;
  constexpr std::uint32_t kRed = 0x0000FF;
  const bool connected = foundation::GetCommManager().FindServing(1) != nullptr;
  if (tree != nullptr) SetReservationColours(tree, kReservationPanelBack, connected ? QColor(0, 0, 255) : QColor(255, 0, 0));
  if (!connected) {
    SetTextBox("无法连接到服务器...", kRed);
    return;
  }
  SetTextBox("正在更新数据...", kBlue);
  const std::vector<std::string> values = {"0"};
  const std::vector<std::byte> packet =
      foundation::BuildZiXunPacket(m_listTable.FormatRequest(values), m_listTable.GetFunctionNo(), Token());
  foundation::SendZiXunRequest(packet, Token());
}

bool CDlgLQZiXunInfo::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(rv::kRefresh)) {
    OnRefresh();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

platform::LResult CDlgLQZiXunInfo::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam != comm_message::kEvent) return 0;
    std::span<const std::byte> data;
    if (!ReadOwnZiXunData(reinterpret_cast<const CommEvent*>(lParam), Token(), data)) return 0;
    return HandleAnswer(data);
  }
  if (message == kReservationMessage) return OnShowMessage(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CDlgLQZiXunInfo::ShowMessage(const std::string& text, bool wait) {
  MessageRecord record;
  record.id = ++m_nextMessage;
  record.text = text;
  record.caption = windowTitle().toStdString();
  m_messages.push_back(std::move(record));
  const platform::LParam id = m_messages.back().id;
  if (wait) {
    platform::SendMessage(Handle(), kReservationMessage, 1, id);
  } else {
    platform::PostMessage(Handle(), kReservationMessage, 1, id);
  }
}

int CDlgLQZiXunInfo::OnShowMessage(platform::WParam wParam, platform::LParam lParam) {
  if (wParam != 1) return 0;
  for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
    if (it->id != static_cast<std::uint32_t>(lParam)) continue;
    const MessageRecord record = std::move(*it);
    m_messages.erase(it);
    platform::MessageBox(this, record.text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information},
                         record.caption);
    return 1;
  }
  return 0;
}

int CDlgLQZiXunInfo::HandleAnswer(std::span<const std::byte> data) {
  if (data.empty()) return 0;
  const ZiXunAnswer answer = ReadZiXunAnswer(data);
  if (answer.prefixMismatch) ShowMessage("Worning!!!!", false);
  switch (answer.kind) {
    case ZiXunAnswer::Kind::kIgnored: return 0;
    case ZiXunAnswer::Kind::kNotice:
      if (answer.header.errorWord >= 0) return 1;
      ShowMessage(answer.text, false);
      return 0;
    case ZiXunAnswer::Kind::kError: ShowMessage(answer.text, false); return 0;
    case ZiXunAnswer::Kind::kTable: break;
  }
  if (answer.header.function == m_listTable.GetFunctionNo()) {
    if (m_listTable.ParseAnswer(answer.packet) == 0) {
      ShowMessage((m_listTable.GetErrorNo() == 0 ? "获取预约表..." : "") + m_listTable.GetErrorText(), false);
      return 0;
    }
    FillReservationTree();
    return 1;
  }
  if (answer.header.function == m_reservationTable.GetFunctionNo()) {
    if (m_reservationTable.ParseAnswer(answer.packet) == 0) {
      ShowMessage((m_reservationTable.GetErrorNo() == 0 ? "我的预约..." : "") + m_reservationTable.GetErrorText(),
                  false);
      return 0;
    }
    ShowMessage("预约成功,我们的工作人员将尽快与您联系", false);
    return 0;
  }
  return 0;
}

int CDlgLQZiXunInfo::FillReservationTree() {
  m_descriptions.clear();
  QTreeWidget* tree = Tree();
  if (tree != nullptr) tree->clear();
  if (m_listTable.GetColCount() < 1 || m_listTable.GetRowCount() < 1) {
    // An empty list still ends the waiting: "刷新" goes, and nothing is said.
    if (QWidget* refresh = GetDlgItem(rv::kRefresh)) refresh->hide();
    return 0;
  }
  const int nameColumn = m_listTable.GetColumnIndex(1);
  const int numberColumn = m_listTable.GetColumnIndex(0);
  const int commentColumn = m_listTable.GetColumnIndex(2);
  for (int row = 0; row < m_listTable.GetRowCount(); ++row) {
    const std::string name = m_listTable.GetCell(row, nameColumn);
    const auto number = static_cast<std::int32_t>(std::strtol(m_listTable.GetCell(row, numberColumn).c_str(), nullptr, 10));
    if (tree != nullptr) {
      auto* item = new QTreeWidgetItem(tree, QStringList{QString::fromStdString(name)});
      item->setData(0, kReservationNumberRole, number);
    }
    m_descriptions[number] = m_listTable.GetCell(row, commentColumn);
  }
  SelectItem(m_preselected);
  if (QWidget* refresh = GetDlgItem(rv::kRefresh)) refresh->hide();
  return 1;
}

void CDlgLQZiXunInfo::SelectItem(std::int32_t number) {
  QTreeWidget* tree = Tree();
  if (tree == nullptr) return;
  if (number < 0) {
    tree->setFocus();
    if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
    return;
  }
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    if ((*it)->data(0, kReservationNumberRole).toInt() == number) {
      tree->setFocus();
      tree->setCurrentItem(*it);
      return;
    }
  }
}

void CDlgLQZiXunInfo::OnSelChanged() {
  QTreeWidget* tree = Tree();
  QTreeWidgetItem* item = tree != nullptr ? tree->currentItem() : nullptr;
  if (item == nullptr) return;
  const auto found = m_descriptions.find(item->data(0, kReservationNumberRole).toInt());
  std::string description = found != m_descriptions.end() ? found->second : std::string();
  if (description.empty()) description = "没有说明";
  if (auto* box = qobject_cast<QPlainTextEdit*>(GetDlgItem(rv::kText))) {
    box->setPlainText(QString::fromStdString("名称: " + item->text(0).toStdString() + " \n说明: " + description));
  }
}

void CDlgLQZiXunInfo::OnOK() {
  QTreeWidget* tree = Tree();
  QTreeWidgetItem* item = tree != nullptr ? tree->currentItem() : nullptr;
  if (item == nullptr) return;
  const std::int32_t number = item->data(0, kReservationNumberRole).toInt();
  const std::string telephone = GetDlgItemText(rv::kTelephone);
  std::string email = GetDlgItemText(rv::kEmail);
  if (!IsMobileNumber(telephone, 7, true)) {
    ShowMessage("请填写必要的联系电话,以便我们的工作人员及时与你联系", false);
    if (QWidget* edit = GetDlgItem(rv::kTelephone)) edit->setFocus();
    return;
  }
  if (!IsEmailAddress(email, 0)) {
    ShowMessage("请填写正确的邮箱地址,以便我们的工作人员及时与你联系", false);
    if (QWidget* edit = GetDlgItem(rv::kEmail)) edit->setFocus();
    return;
  }
  for (char& c : email) {
    if (c == ';' || c == ',') c = ' ';
  }
  const std::vector<std::string> values = {std::to_string(childframe::GetInfoSharedSettings().InfoUserDepartNo),
                                           childframe::GetLoginUserName(),
                                           std::to_string(number),
                                           telephone,
                                           email,
                                           "",
                                           "1"};
  const std::vector<std::byte> packet = foundation::BuildZiXunPacket(
      m_reservationTable.FormatRequest(values), m_reservationTable.GetFunctionNo(), Token());
  foundation::SendZiXunRequest(packet, Token());
}

bool RunReservationDialog(childframe::CZQChildFrame&, std::uint32_t) {
  CDlgLQZiXunInfo dialog(nullptr);
  dialog.SetMode(2);
  dialog.DoModal();
  return true;
}

}  // namespace info
