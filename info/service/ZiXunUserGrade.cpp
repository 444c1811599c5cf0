#include "info/service/ZiXunUserGrade.h"

#include <QtCore/QVariant>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QTextCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <cstdio>
#include <cstdlib>

#include "childframe/CommDataWindows.h"
#include "controls/ListCtrl.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/IniFile.h"
#include "foundation/InfoPackets.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "info/service/ZiXunAnswerReader.h"
#include "foundation/OutsideRecords.h"
#include "platform/Library.h"
#include "platform/MessageBox.h"
#include "settings/InfoUserRights.h"

namespace info {
namespace {

namespace gw = grade_wizard;
using controls::DialogItem;
using controls::ItemKind;
namespace is = controls::item_style;

constexpr char kGradeAgreementCaption[] = "资讯等级申请协议";
constexpr const char* kGradePeriodNames[] = {"一月", "季度", "半年", "一年"};
constexpr char kGradePromptSection[] = "GradeAutoUpdatePrompt";
constexpr char kGradePromptKey[] = "AutoUpdatePrompt";

void RegisterGradeWizardTemplate() {
  controls::DialogTemplate t;
  t.id = kGradeWizardTemplate;
  t.caption = "用户等级申请向导";
  t.size = QSize(400, 292);
  t.items = {
      DialogItem{gw::kTitle, ItemKind::Static, "", QRect(10, 6, 380, 12), 0},
      DialogItem{gw::kUser, ItemKind::Static, "用户：", QRect(10, 22, 185, 10), 0},
      DialogItem{gw::kName, ItemKind::Static, "名称：", QRect(200, 22, 190, 10), 0},
      DialogItem{gw::kCurrent, ItemKind::Static, "您目前等级：", QRect(10, 34, 185, 10), 0},
      DialogItem{gw::kHighest, ItemKind::Static, "您可申请最高等级：", QRect(200, 34, 190, 10), 0},
      DialogItem{gw::kMethodLabel, ItemKind::Static, "申请方式", QRect(10, 50, 36, 10), 0},
      DialogItem{gw::kMethod, ItemKind::ComboBox, "", QRect(48, 48, 110, 100), 0},
      DialogItem{gw::kGradeLabel, ItemKind::Static, "申请等级", QRect(168, 50, 36, 10), 0},
      DialogItem{gw::kGrade, ItemKind::ComboBox, "", QRect(206, 48, 96, 100), 0},
      DialogItem{gw::kPeriod, ItemKind::ComboBox, "", QRect(310, 48, 80, 100), 0},
      DialogItem{gw::kColumnList, ItemKind::ListView, "", QRect(10, 66, 380, 118), 0},
      DialogItem{gw::kCommissionList, ItemKind::ListView, "", QRect(10, 66, 380, 118), is::kHidden},
      DialogItem{gw::kFeeList, ItemKind::ListView, "", QRect(10, 66, 380, 118), is::kHidden},
      DialogItem{gw::kText, ItemKind::MultiLineEdit, "", QRect(10, 188, 380, 76), is::kReadOnly},
      DialogItem{gw::kAutoPrompt, ItemKind::CheckBox, "自动升级提示", QRect(10, 272, 90, 12), 0},
      DialogItem{gw::kUpdateInfo, ItemKind::PushButton, "更新信息", QRect(110, 270, 50, 16), is::kHidden},
      DialogItem{gw::kLogInAgain, ItemKind::PushButton, "重新登陆", QRect(110, 270, 50, 16), is::kHidden},
      DialogItem{gw::kPrev, ItemKind::PushButton, "上一步", QRect(200, 270, 58, 16), 0},
      DialogItem{gw::kNext, ItemKind::PushButton, "下一步", QRect(264, 270, 58, 16), 0},
      DialogItem{controls::kIdCancel, ItemKind::PushButton, "退出", QRect(330, 270, 58, 16), 0},
      DialogItem{controls::kIdOk, ItemKind::DefPushButton, "申请", QRect(10, 270, 50, 16), is::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

GradeAgreementHook& GradeAgreementSlot() {
  static GradeAgreementHook hook;
  return hook;
}

void*& BusinessContainerSlot() {
  static void* handle = nullptr;
  return handle;
}

// Looks for the business-container library once; its handle stays null without it.
void LoadBusinessContainer() {
  static platform::Library library;
  static bool tried = false;
  if (tried) return;
  tried = true;
  if (!library.Load("Horvo.dll")) return;
  using EntryFn = void*(int);
  if (auto* entry = library.Bind<EntryFn>("DLLHorvo")) BusinessContainerSlot() = entry(0);
}

std::string GradePromptFile() { return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FennoStar.ini"; }

std::int32_t GradeDecimal(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool GradeNameEquals(const QString& a, const std::string& b) {
  return a.compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string GradeIndexTypeName(std::int32_t type) {
  switch (type) {
    case 1: return "日均资产";
    case 2: return "日均交易量";
    default: return {};
  }
}

std::string GradeCell(const foundation::CZiXunTable& table, int row, const char* column) {
  return table.GetCell(row, table.GetColumnIndex(std::string_view(column)));
}

}  // namespace

GradeAgreementHook InstallGradeAgreement(GradeAgreementHook hook) {
  GradeAgreementHook before = std::move(GradeAgreementSlot());
  GradeAgreementSlot() = std::move(hook);
  return before;
}

void* GetBusinessContainerHandle() { return BusinessContainerSlot(); }

CZiXunUserGrade::CZiXunUserGrade(QWidget* parent) : COrvBaseDialog(kGradeWizardTemplate, parent) {
  if (controls::FindDialogTemplate(kGradeWizardTemplate) == nullptr) RegisterGradeWizardTemplate();
  LoadBusinessContainer();
  childframe::AddCommDataWindow(this);
}

CZiXunUserGrade::~CZiXunUserGrade() { childframe::RemoveCommDataWindow(this); }

int CZiXunUserGrade::RunModal(int, int) { return DoModal(); }

QComboBox* CZiXunUserGrade::Combo(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }
controls::CListCtrl* CZiXunUserGrade::List(int id) const { return qobject_cast<controls::CListCtrl*>(GetDlgItem(id)); }

void CZiXunUserGrade::ShowControl(int id, bool show) {
  if (QWidget* control = GetDlgItem(id)) control->setVisible(show);
}

void CZiXunUserGrade::EnableControl(int id, bool enable) {
  if (QWidget* control = GetDlgItem(id)) control->setEnabled(enable);
}

void CZiXunUserGrade::SetItemText(int id, const std::string& text, int mode) {
  if (auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(id))) {
    QString shown = QString::fromStdString(text);
    shown.replace("\r\n", "\n");
    if (mode == 0) {
      edit->setPlainText(shown);
    } else {
      const QString before = edit->toPlainText();
      edit->setPlainText(before + (mode == 2 && !before.isEmpty() ? QString("\n") : QString()) + shown);
      // What was added is in view.
      edit->moveCursor(QTextCursor::End);
      edit->ensureCursorVisible();
    }
    return;
  }
  const std::string before = GetDlgItemText(id);
  if (mode == 0) {
    SetDlgItemText(id, text);
  } else {
    SetDlgItemText(id, before + (mode == 2 && !before.empty() ? "\r\n" : "") + text);
  }
}

bool CZiXunUserGrade::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  const settings::CInfoUserRights& user = settings::GetInfoUserRights();
  if (controls::CListCtrl* list = List(gw::kCommissionList)) {
    m_charWidth = std::max(1, QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("A")));
  }
  if (auto* title = qobject_cast<QLabel*>(GetDlgItem(gw::kTitle))) title->setAlignment(Qt::AlignCenter);
  if (QComboBox* method = Combo(gw::kMethod)) {
    if (user.assetMethod == 1) {
      method->addItem(QStringLiteral("日均资产（万元）"), kMethodAssets);
      method->setCurrentIndex(method->count() - 1);
    }
    if (user.feeMethod == 1) {
      method->addItem(QStringLiteral("会员模式（元）"), kMethodFee);
      method->setCurrentIndex(method->count() - 1);
    }
    connect(method, &QComboBox::activated, this, [this] { ShowMethodPage(); });
  }
  if (QComboBox* period = Combo(gw::kPeriod)) {
    for (int i = 1; i <= 3; ++i) period->addItem(QString::fromUtf8(kGradePeriodNames[i]));
    period->setCurrentIndex(0);
  }
  if (QComboBox* grade = Combo(gw::kGrade)) {
    connect(grade, &QComboBox::activated, this, [this] { OnGradeChanged(); });
  }
  GetZiXunGradeGlobals().departNo = user.departNo;
  GetZiXunGradeGlobals().currentGrade = user.RankNoValue();
  m_userNo = user.userNo;
  m_departNo = std::to_string(user.departNo);
  SetDlgItemText(gw::kUser, "用户：" + m_userNo);
  SetDlgItemText(gw::kName, "名称：" + user.userName);
  SetDlgItemText(gw::kCurrent, "您目前等级：" + user.rankName);
  SetDlgItemText(gw::kHighest, "您可申请最高等级：" + user.ApplicableRankName());
  for (int id : {gw::kColumnList, gw::kCommissionList, gw::kFeeList}) {
    if (controls::CListCtrl* list = List(id)) {
      list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
      list->setRootIsDecorated(false);
    }
  }
  if (controls::CListCtrl* fees = List(gw::kFeeList)) {
    connect(fees, &QTreeWidget::itemClicked, this, [this, fees](QTreeWidgetItem* item, int column) {
      OnFeeListClick(fees->indexOfTopLevelItem(item), column);
    });
  }
  if (controls::CListCtrl* commissions = List(gw::kCommissionList)) {
    connect(commissions, &QTreeWidget::itemClicked, this, [this, commissions](QTreeWidgetItem* item, int) {
      OnCommissionListClick(commissions->indexOfTopLevelItem(item));
    });
  }
  m_step = 0;
  m_method = -1;
  m_gradePosition = -1;
  m_period = -1;
  int prompt = 0;
  foundation::ReadIniInt(kGradePromptSection, kGradePromptKey, prompt, GradePromptFile());
  if (auto* check = qobject_cast<QCheckBox*>(GetDlgItem(gw::kAutoPrompt))) check->setChecked(prompt == 0);
  m_step = -1;
  ShowStep();
  OnUpdateInfo();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  m_caption = windowTitle().toStdString();
  return true;
}

bool CZiXunUserGrade::OnCommand(std::uint32_t id) {
  switch (id) {
    case gw::kNext: OnNext(); return true;
    case gw::kPrev: OnPrev(); return true;
    case gw::kAutoPrompt: OnAutoPromptCheck(); return true;
    case gw::kUpdateInfo: OnUpdateInfo(); return true;
    case gw::kLogInAgain: RequestGradeTable(); return true;
    default: break;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CZiXunUserGrade::OnOK() {}

void CZiXunUserGrade::OnCancel() { OnExit(); }

platform::LResult CZiXunUserGrade::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam != comm_message::kEvent) return 0;
    std::span<const std::byte> data;
    if (!ReadOwnZiXunData(reinterpret_cast<const CommEvent*>(lParam), Token(), data)) return 0;
    return HandleAnswer(data);
  }
  if (message == kGradeWizardMessage) return OnWizardMessage(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CZiXunUserGrade::PostWizardMessage(const std::string& text, bool send, int code) {
  WizardMessageRecord record;
  record.id = ++m_nextMessage;
  record.text = text;
  record.caption = kGradeAgreementCaption;
  m_messages.push_back(std::move(record));
  const platform::LParam id = m_messages.back().id;
  if (send) {
    platform::SendMessage(Handle(), kGradeWizardMessage, static_cast<platform::WParam>(code), id);
  } else {
    platform::PostMessage(Handle(), kGradeWizardMessage, static_cast<platform::WParam>(code), id);
  }
}

int CZiXunUserGrade::OnWizardMessage(platform::WParam code, platform::LParam id) {
  // The message's own copy of its text, taken out of the queue.
  WizardMessageRecord record;
  for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
    if (it->id == static_cast<std::uint32_t>(id)) {
      record = std::move(*it);
      m_messages.erase(it);
      break;
    }
  }
  switch (code) {
    case 0: return 1;
    case 1:
      platform::MessageBox(this, record.text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information},
                           record.caption);
      COrvBaseDialog::OnCancel();
      return 1;
    case 3:
      platform::MessageBox(this, record.text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Question},
                           record.caption);
      return 1;
    case 4:
      if (m_servicesReady == 2 && m_assetsReady == 2) {
        m_step = 0;
        ShowStep();
      }
      return 1;
    case 5:
      m_assetsReady = 1;
      RequestAssetGrade(-1);
      return 1;
    default: return 0;
  }
}

void CZiXunUserGrade::SendRequest(const foundation::CZiXunTable& table, const std::vector<std::string>& values) {
  const std::vector<std::byte> packet =
      foundation::BuildZiXunPacket(table.FormatRequest(values), table.GetFunctionNo(), Token());
  foundation::SendZiXunRequest(packet, Token());
}

void CZiXunUserGrade::OnUpdateInfo() {
  PostWizardMessage("", false, 5);
  RequestGradeTable();
}

void CZiXunUserGrade::RequestGradeTable() {
  SendRequest(m_rankTable, {std::to_string(GetZiXunGradeGlobals().departNo), "0", "0", "3", "", "0"});
}

void CZiXunUserGrade::RequestAssetGrade(double value) {
  const settings::CInfoUserRights& user = settings::GetInfoUserRights();
  char index[64];
  std::snprintf(index, sizeof index, "%f", static_cast<double>(static_cast<float>(value)));
  const foundation::CZiXunRankByIndexTable table;
  SendRequest(table, {std::to_string(user.departNo), user.userNo, index});
}

int CZiXunUserGrade::HandleAnswer(std::span<const std::byte> data) {
  if (data.empty()) return 0;
  const ZiXunAnswer answer = ReadZiXunAnswer(data);
  // A prefix that announces another length is told, and the answer read all the same; the box
  // leaves the wizard open, so no application in progress is cut off by it.
  if (answer.prefixMismatch) PostWizardMessage("Worning!!!!", false, 3);
  switch (answer.kind) {
    case ZiXunAnswer::Kind::kIgnored: return 0;
    case ZiXunAnswer::Kind::kNotice:
      if (answer.header.errorWord < 0) PostWizardMessage(answer.text, false, 1);
      return 0;
    case ZiXunAnswer::Kind::kError: PostWizardMessage(answer.text, false, 1); return 0;
    case ZiXunAnswer::Kind::kTable: break;
  }
  const auto failed = [this](const foundation::CZiXunTable& table, const char* prefix) {
    PostWizardMessage((table.GetErrorNo() == 0 ? std::string(prefix) : std::string()) + table.GetErrorText(), false, 1);
  };
  switch (answer.header.function) {
    case 20012:
      if (m_rankTable.ParseAnswer(answer.packet) == 0) {
        failed(m_rankTable, "验证等级...");
      } else if (m_rankTable.GetErrorNo() != 0) {
        PostWizardMessage(m_rankTable.GetErrorText(), false, 1);
      } else {
        HandleGrades();
      }
      return 1;
    case 20037:
      if (m_rankServiceTable.ParseAnswer(answer.packet) == 0) {
        failed(m_rankServiceTable, "获取资讯对应服务...");
      } else if (m_rankServiceTable.GetErrorNo() != 0) {
        PostWizardMessage(m_rankServiceTable.GetErrorText(), false, 1);
      } else {
        HandleGradeColumns();
      }
      return 1;
    case 20030:
      if (m_applyTable.ParseAnswer(answer.packet) == 0) {
        failed(m_applyTable, "申请等级...");
        m_step = 0;
        ShowStep();
      } else if (m_applyTable.GetErrorNo() != 0) {
        PostWizardMessage(m_applyTable.GetErrorText(), false, 1);
        m_servicesReady = 2;
        PostWizardMessage("", false, 4);
      } else {
        PostWizardMessage("恭喜您已成功升级" + m_chosenGrade + "等级，下次登陆时自动生效。", false, 3);
      }
      return 1;
    case 20111: {
      foundation::CZiXunRankByIndexTable table;
      if (table.ParseAnswer(answer.packet) == 0) {
        failed(table, "计算日均资产:");
      } else if (table.GetErrorNo() != 0) {
        PostWizardMessage(table.GetErrorText(), false, 1);
      } else {
        HandleAssetGrade(table);
      }
      return 1;
    }
    default: return 0;
  }
}

void CZiXunUserGrade::HandleGrades() {
  const foundation::CZiXunRankTable& table = m_rankTable;
  const int rows = table.GetRowCount();
  if (rows > 0 && table.GetColCount() > 0) {
    m_grades.clear();
    const auto n = static_cast<std::size_t>(rows);
    m_commissionTable.assign(n + 1, std::vector<std::string>(4));
    m_feeTable.assign(n + 1, std::vector<std::string>(4));
    m_commissionTable[0] = {"等级", "指标类型", "最小值", "最大值"};
    m_feeTable[0] = {"等级", "季度", "半年", "一年"};
    for (int r = 0; r < rows; ++r) {
      const std::string name = GradeCell(table, r, "vc_rank_name");
      const auto number = static_cast<std::uint32_t>(GradeDecimal(GradeCell(table, r, "l_rank_no")));
      m_grades[number] = ZiXunListEntry{r, name, GradeDecimal(GradeCell(table, r, "l_rank_ts")),
                                        LineBreaksFrom03(GradeCell(table, r, "vc_agreement"))};
      const auto row = static_cast<std::size_t>(r) + 1;
      m_commissionTable[row] = {name, GradeIndexTypeName(GradeDecimal(GradeCell(table, r, "c_index_type"))),
                                GradeCell(table, r, "en_index_min"), GradeCell(table, r, "en_index_max")};
      m_feeTable[row] = {name, GradeCell(table, r, "en_rank_fee2"), GradeCell(table, r, "en_rank_fee1"),
                         GradeCell(table, r, "en_rank_fee")};
    }
    // The user answer carries the present grade's number only: its name comes from the grades.
    settings::CInfoUserRights& user = settings::GetInfoUserRights();
    const auto present = m_grades.find(static_cast<std::uint32_t>(user.RankNoValue()));
    if (user.rankName.empty() && !user.rankNo.empty() && present != m_grades.end()) {
      user.rankName = present->second.name;
      SetDlgItemText(gw::kCurrent, "您目前等级：" + user.rankName);
    }
    const std::int32_t applicable = settings::GetInfoUserRights().ApplicableRankNo();
    const auto found = m_grades.find(static_cast<std::uint32_t>(applicable));
    FillComboFromMap(m_grades, Combo(gw::kGrade), found != m_grades.end() ? found->second.position : -1, true);
    const std::vector<int> widths(4, 20 * m_charWidth);
    FillReportList(List(gw::kCommissionList), m_commissionTable, widths, -1, true);
    FillReportList(List(gw::kFeeList), m_feeTable, widths, -1, true);
  }
  SendRequest(m_rankServiceTable, {std::to_string(GetZiXunGradeGlobals().departNo), "0", "0", "0", "", "0"});
}

void CZiXunUserGrade::HandleGradeColumns() {
  const foundation::CZiXunRankServiceTable& table = m_rankServiceTable;
  const int rows = std::max(0, table.GetRowCount());
  std::vector<int> used;
  for (int r = 0; r < rows; ++r) {
    if (QString::fromStdString(GradeCell(table, r, "vc_service_site")).size() == 1) used.push_back(r);
  }
  m_columns.clear();
  for (int r : used) {
    const auto number = static_cast<std::uint32_t>(GradeDecimal(GradeCell(table, r, "l_service_no")));
    if (m_columns.count(number) != 0) continue;
    m_columns[number] = ZiXunListEntry{static_cast<std::int32_t>(m_columns.size()), GradeCell(table, r, "vc_service_name"),
                                       0, GradeCell(table, r, "vc_service_content")};
  }
  // The table is as large as the highest positions need, so a grade number sent twice (which
  // leaves fewer grades than rows) still finds its row.
  std::size_t gradeRows = 0;
  for (const auto& [key, entry] : m_grades) gradeRows = std::max(gradeRows, static_cast<std::size_t>(entry.position) + 1);
  const std::size_t columnCount = m_columns.size();
  m_columnTable.assign(gradeRows + 1, std::vector<std::string>(columnCount + 1, "※"));
  m_columnTable[0][0].clear();
  for (std::size_t i = 1; i <= gradeRows; ++i) m_columnTable[i][0].clear();
  for (const auto& [key, entry] : m_columns) m_columnTable[0][static_cast<std::size_t>(entry.position) + 1] = entry.name;
  for (const auto& [key, entry] : m_grades) m_columnTable[static_cast<std::size_t>(entry.position) + 1][0] = entry.name;
  m_readable.clear();
  for (int r : used) {
    const auto grade = m_grades.find(static_cast<std::uint32_t>(GradeDecimal(GradeCell(table, r, "l_rank_no"))));
    const auto column = m_columns.find(static_cast<std::uint32_t>(GradeDecimal(GradeCell(table, r, "l_service_no"))));
    if (grade == m_grades.end() || column == m_columns.end()) continue;
    const bool content = GradeDecimal(GradeCell(table, r, "l_title")) == 1;
    m_columnTable[static_cast<std::size_t>(grade->second.position) + 1]
                 [static_cast<std::size_t>(column->second.position) + 1] = content ? "●" : "△";
    if (!content) continue;
    const std::string line = column->second.name + ":" + column->second.text;
    std::string& readable = m_readable[grade->second.name];
    readable += (readable.empty() ? "" : "\r\n") + line;
  }
  FillReportList(List(gw::kColumnList), m_columnTable, {}, -1, true);
  m_servicesReady = 2;
  PostWizardMessage("", false, 4);
}

void CZiXunUserGrade::HandleAssetGrade(foundation::CZiXunRankByIndexTable& table) {
  std::string name;
  std::string number;
  if (settings::ReadApplicableRank(GradeCell(table, 0, "vc_applicate_rank"), name, number)) {
    settings::GetInfoUserRights().applicableRank = name + "\r\n" + number;
    SetDlgItemText(gw::kHighest, "您可申请最高等级：" + name);
    if (QComboBox* grade = Combo(gw::kGrade)) {
      for (int i = 0; i < grade->count(); ++i) {
        if (grade->itemText(i).startsWith(QString::fromStdString(name), Qt::CaseInsensitive)) {
          grade->setCurrentIndex(i);
          break;
        }
      }
    }
  }
  m_assetsReady = 2;
  PostWizardMessage("", false, 4);
}

std::string CZiXunUserGrade::ColumnDescription() const {
  std::string text =
      "青禾资讯服务由澄湖证券面向全体投资者推出的证券投资资讯分级服务，您可以在允许的范围内申请相应的服务等级，"
      "一旦申请成功后即可浏览相应的资讯信息。\r\n\r\n"
      "※:表示不提供此项服务  △:表示只能浏览资讯标题  ●:表示可以查看资讯内容\r\n\r\n";
  std::vector<const ZiXunListEntry*> order(m_columns.size(), nullptr);
  for (const auto& [key, entry] : m_columns) {
    if (entry.position >= 0 && static_cast<std::size_t>(entry.position) < order.size()) order[static_cast<std::size_t>(entry.position)] = &entry;
  }
  for (const ZiXunListEntry* entry : order) {
    if (entry != nullptr) text += entry->name + ":\r\n\t" + entry->text + "\r\n\r\n";
  }
  return text;
}

void CZiXunUserGrade::HidePageControls() {
  for (int id : {gw::kFeeList, gw::kCommissionList, gw::kColumnList, gw::kGrade, gw::kMethod, gw::kPeriod,
                 gw::kMethodLabel, gw::kGradeLabel, gw::kUpdateInfo, gw::kLogInAgain}) {
    ShowControl(id, false);
  }
  EnableControl(gw::kPrev, false);
  EnableControl(gw::kNext, false);
  ShowControl(controls::kIdOk, false);
}

int CZiXunUserGrade::ShowStep() {
  if (m_step < -1 || m_step > 2) m_step = 0;
  if (m_step == -1) {
    controls::CListCtrl* columns = List(gw::kColumnList);
    if (columns != nullptr && columns->GetItemCount() > 0) {
      m_step = 0;
    } else {
      HidePageControls();
      ShowControl(gw::kColumnList, true);
      SetDlgItemText(gw::kTitle, "正在下载...等级对应服务明细表");
      SetDlgItemText(gw::kNext, "下一步");
      SetItemText(gw::kText, "正在下载相应数据.请耐心等待.....", 0);
      return 1;
    }
  }
  switch (m_step) {
    case 0:
      HidePageControls();
      ShowControl(gw::kColumnList, true);
      SetDlgItemText(gw::kTitle, "等级对应服务明细表");
      SetDlgItemText(gw::kNext, "下一步");
      EnableControl(gw::kNext, true);
      EnableControl(gw::kPrev, false);
      SetItemText(gw::kText, ColumnDescription(), 0);
      return 1;
    case 1: ShowMethodPage(); return 1;
    default: return ConfirmAndApply();
  }
}

void CZiXunUserGrade::ShowMethodPage() {
  QComboBox* method = Combo(gw::kMethod);
  if (method != nullptr && method->currentIndex() < 0 && method->count() > 0) method->setCurrentIndex(0);
  HidePageControls();
  for (int id : {gw::kMethod, gw::kMethodLabel, gw::kGrade, gw::kGradeLabel}) ShowControl(id, true);
  m_method = method != nullptr && method->currentIndex() >= 0 ? method->currentData().toInt() : -1;
  if (m_method == kMethodAssets) {
    ShowControl(gw::kCommissionList, true);
    SetDlgItemText(gw::kTitle, "等级对应佣金明细表");
  } else if (m_method == kMethodFee) {
    ShowControl(gw::kPeriod, true);
    ShowControl(gw::kFeeList, true);
    SetDlgItemText(gw::kTitle, "等级对应费用明细表");
  }
  SetDlgItemText(gw::kNext, "申请");
  EnableControl(gw::kNext, true);
  EnableControl(gw::kPrev, true);
  if (method != nullptr) method->setFocus();
}

int CZiXunUserGrade::ConfirmAndApply() {
  EnableControl(gw::kNext, false);
  EnableControl(gw::kPrev, false);
  QComboBox* grade = Combo(gw::kGrade);
  QComboBox* period = Combo(gw::kPeriod);
  QComboBox* method = Combo(gw::kMethod);
  if (grade == nullptr || period == nullptr || method == nullptr) return 0;
  m_gradePosition = grade->currentIndex() + 1;
  const std::string gradeText = grade->currentText().toStdString();
  std::string fee;
  std::string confirmation;
  if (m_method == kMethodAssets) {
    m_period = 0;
    if (m_gradePosition < 1) return 0;
    confirmation = "您选择的申请等级是：" + gradeText;
  } else if (m_method == kMethodFee) {
    m_period = period->currentIndex() + 1;
    if (m_gradePosition < 1 || m_period < 1 || m_period > 3) return 0;
    for (std::size_t r = 1; r < m_feeTable.size(); ++r) {
      if (!m_feeTable[r].empty() && GradeNameEquals(grade->currentText(), m_feeTable[r][0])) {
        fee = m_feeTable[r][static_cast<std::size_t>(m_period)];
        break;
      }
    }
    confirmation = "您选择的申请等级是：" + gradeText + "，缴费时间是" + kGradePeriodNames[m_period] + "，缴费金额为：" + fee;
  } else {
    return 0;
  }
  SetItemText(gw::kText, confirmation, 2);
  const std::string question = "您选择的申请方式是：" + method->currentText().toStdString() + "\r\n" + confirmation;
  if (platform::MessageBox(this, question, {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2},
                           m_caption) != platform::MessageBoxAnswer::Yes) {
    return 0;
  }
  const auto number = static_cast<std::uint32_t>(grade->currentData().toULongLong());
  const auto entry = m_grades.find(number);
  if (entry == m_grades.end()) return 0;
  std::string agreement = entry->second.text + "\r\n\r\n";
  if (const auto readable = m_readable.find(gradeText); readable != m_readable.end()) {
    agreement += "您可浏览的栏目列表为：\r\n" + readable->second;
  }
  const bool accepted = GradeAgreementSlot() && GradeAgreementSlot()(this, kGradeAgreementCaption, agreement);
  if (!accepted) {
    m_step = 1;
    ShowStep();
    return 1;
  }
  m_chosenGrade = gradeText;
  const std::vector<std::string> values = {std::to_string(GetZiXunGradeGlobals().departNo),
                                           m_userNo,
                                           std::string(1, static_cast<char>('1' + m_period)),
                                           fee,
                                           "3",
                                           std::to_string(GetZiXunGradeGlobals().currentGrade),
                                           std::to_string(number),
                                           "2",
                                           std::string(1, static_cast<char>('0' + m_method)),
                                           "1"};
  SendRequest(m_applyTable, values);
  return 1;
}

void CZiXunUserGrade::OnNext() {
  ++m_step;
  if (ShowStep() == 0) {
    --m_step;
    ShowStep();
  }
  const std::string applicable = settings::GetInfoUserRights().ApplicableRankName();
  if (!settings::GetInfoUserRights().applicableRank.empty()) {
    if (QComboBox* grade = Combo(gw::kGrade)) {
      for (int i = 0; i < grade->count(); ++i) {
        if (GradeNameEquals(grade->itemText(i), applicable)) {
          grade->setCurrentIndex(i);
          break;
        }
      }
    }
  }
}

void CZiXunUserGrade::OnPrev() {
  --m_step;
  ShowStep();
}

void CZiXunUserGrade::OnExit() {
  if (platform::MessageBox(this, "您确定退出申请？",
                           {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Warning, 2},
                           m_caption) == platform::MessageBoxAnswer::Yes) {
    COrvBaseDialog::OnCancel();
  }
}

void CZiXunUserGrade::OnAutoPromptCheck() {
  auto* check = qobject_cast<QCheckBox*>(GetDlgItem(gw::kAutoPrompt));
  const int value = check != nullptr && check->isChecked() ? 0 : 1;
  foundation::WriteIniInt(kGradePromptSection, kGradePromptKey, value, GradePromptFile());
}

void CZiXunUserGrade::OnGradeChanged() {
  QComboBox* grade = Combo(gw::kGrade);
  if (grade == nullptr || grade->currentIndex() < 0) return;
  const int s = grade->currentIndex();
  for (int id : {gw::kCommissionList, gw::kFeeList}) {
    controls::CListCtrl* list = List(id);
    if (list == nullptr) continue;
    const int row = list->GetItemCount() - s - 1;
    if (row < 0 || row >= list->GetItemCount()) continue;
    list->scrollToItem(list->topLevelItem(row));
    list->SetItemState(row, controls::lvis::kSelected | controls::lvis::kFocused,
                       controls::lvis::kSelected | controls::lvis::kFocused);
  }
}

void CZiXunUserGrade::OnFeeListClick(int item, int subItem) {
  QComboBox* grade = Combo(gw::kGrade);
  if (grade == nullptr || item < 0 || item >= grade->count()) return;
  grade->setCurrentIndex(grade->count() - item - 1);
  QComboBox* period = Combo(gw::kPeriod);
  if (subItem > 0 && period != nullptr && period->count() >= subItem) period->setCurrentIndex(subItem - 1);
}

void CZiXunUserGrade::OnCommissionListClick(int item) {
  QComboBox* grade = Combo(gw::kGrade);
  if (grade == nullptr || item < 0 || item >= grade->count()) return;
  grade->setCurrentIndex(grade->count() - item - 1);
}

void RunGradeWizard(int mode, int value) {
  CZiXunUserGrade wizard(nullptr);
  wizard.RunModal(mode, value);
}

}  // namespace info
