#include "controls/AboutDialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

#include "controls/VersionStamps.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StartupFiles.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace controls {
namespace {

constexpr int kAboutTitle = 26108;
constexpr int kAboutVersionLabel = 26112;
constexpr int kAboutNotice = 26109;
constexpr int kAboutModules = 26107;
constexpr std::string_view kVersionSection = "主程序版本名称";

constexpr int kTipText = 1003;
constexpr int kTipHeader = 1267;
constexpr int kTipFooter = 1264;
constexpr int kTipStartup = 2001;
constexpr int kTipNext = 2002;
constexpr std::string_view kTipSection = "Tip";
constexpr std::size_t kMaxTipLine = 4096;

void RegisterAboutTemplates() {
  DialogTemplate picture;
  picture.id = kAboutPictureTemplate;
  picture.size = {200, 120};
  picture.style = 0;
  RegisterDialogTemplate(std::move(picture));

  DialogTemplate classic;
  classic.id = kAboutClassicTemplate;
  classic.caption = "关于";
  classic.size = {260, 170};
  classic.items = {
      {kAboutTitle, ItemKind::Static, "", {7, 7, 246, 10}},
      {kAboutVersionLabel, ItemKind::Static, "", {7, 22, 246, 8}},
      {kAboutModules, ItemKind::ListView, "", {7, 33, 246, 95}},
      {kAboutNotice, ItemKind::Static, "", {7, 132, 246, 16}},
      {kIdOk, ItemKind::DefPushButton, "确定", {203, 151, 50, 14}},
  };
  RegisterDialogTemplate(std::move(classic));

  DialogTemplate tip;
  tip.id = kTipOfDayTemplate;
  tip.caption = "每日提示";
  tip.size = {231, 164};
  tip.items = {
      {kTipHeader, ItemKind::Static, "", {46, 12, 170, 12}},
      {kTipText, ItemKind::Static, "", {46, 30, 170, 80}},
      {kTipFooter, ItemKind::Static, "", {46, 112, 170, 12}},
      {kTipStartup, ItemKind::CheckBox, "程序启动时显示", {7, 144, 85, 10}},
      {kTipNext, ItemKind::PushButton, "下一条(&N)", {116, 142, 50, 14}},
      {kIdOk, ItemKind::DefPushButton, "关闭", {174, 142, 50, 14}},
  };
  RegisterDialogTemplate(std::move(tip));
}

void EnsureTemplates() {
  if (FindDialogTemplate(kAboutClassicTemplate) == nullptr) RegisterAboutTemplates();
}

std::string SettingFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

std::string TimeText(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  char buffer[64] = {};
  const std::time_t when = info.st_mtime;
  std::tm local{};
  ::localtime_r(&when, &local);
  std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
  std::string text(buffer);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

}  // namespace

// ---- CVerInfoDlg ----

CVerInfoDlg::CVerInfoDlg(int templateId, QWidget* parent) : COrvBaseDialog(templateId, parent), m_templateId(templateId) {
  EnsureTemplates();
}

int CVerInfoDlg::ShowAbout(QWidget* parent) {
  const bool picture = platform::IsRegularFile(SettingFolder() + "about.bmp");
  CVerInfoDlg dialog(picture ? kAboutPictureTemplate : kAboutClassicTemplate, parent);
  return dialog.DoModal();
}

bool CVerInfoDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (m_templateId == kAboutPictureTemplate) {
    if (marketdata::LoadBitmapFile(m_picture, SettingFolder() + "about.bmp", nullptr) != 1) return false;
    setWindowFlag(Qt::FramelessWindowHint, true);
    resize(m_picture.size());
    setFixedSize(m_picture.size());
    return true;
  }
  if (m_templateId != kAboutClassicTemplate) return true;
  const std::string cfg = foundation::GetAdvanceFileCfgPath();
  SetDlgItemText(kAboutTitle, foundation::ReadIniStringValue(kVersionSection, "小标题", "行情分析系统", cfg));
  SetDlgItemText(kAboutVersionLabel, "版本信息:");
  SetDlgItemText(kAboutNotice, foundation::ReadIniStringValue(kVersionSection, "关于", "本系统提供的行情与分析仅供参考。", cfg));
  if (auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(kAboutModules))) {
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("程序名称"), QStringLiteral("版本号")});
    list->setColumnWidth(0, 200);
    list->setColumnWidth(1, 80);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    for (const auto& [name, version] : ModuleRows()) {
      auto* item = new QTreeWidgetItem(list);
      item->setText(0, QString::fromStdString(name));
      item->setText(1, QString::fromStdString(version));
    }
  }
  for (int id : {kAboutTitle, kAboutVersionLabel, kAboutNotice}) {
    if (QWidget* label = GetDlgItem(id)) label->setStyleSheet(QStringLiteral("color: rgb(0,0,255)"));
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> CVerInfoDlg::ModuleRows() const {
  // The executable itself, then the shared libraries beside it.
  std::vector<std::string> lines;
  const QString program = QCoreApplication::applicationFilePath();
  if (!program.isEmpty()) ScanStampLines(program.toStdString(), lines, 1);
  ScanStampLines(foundation::GetAppDirectory() + "*.so", lines, 1);
  std::vector<std::pair<std::string, std::string>> rows;
  int n = 0;
  for (const std::string& line : lines) {
    const std::size_t tab = line.find('\t');
    std::string version = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    rows.emplace_back(std::to_string(++n) + "、" + line.substr(0, tab), version);
  }
  return rows;
}

void CVerInfoDlg::OnPaint(QPainter& painter, const QRect& dirty) {
  if (m_templateId == kAboutPictureTemplate && !m_picture.isNull()) {
    painter.drawImage(QPoint(0, 0), m_picture);
    return;
  }
  COrvBaseDialog::OnPaint(painter, dirty);
}

void CVerInfoDlg::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  COrvBaseDialog::OnMouseDown(button, point, modifiers);
  if (m_templateId == kAboutPictureTemplate && (button == Qt::LeftButton || button == Qt::RightButton)) OnCancel();
}

// ---- CTipOfDayDlg ----

void SplitTipLine(std::string_view line, std::string& tip, std::string& header, std::string& footer) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  header = "您是否知道...";
  footer.clear();
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    tip = std::string(line);
    return;
  }
  tip = std::string(line.substr(0, tab));
  const std::string_view rest = line.substr(tab + 1);
  const std::size_t second = rest.find('\t');
  if (second == std::string_view::npos) {
    header = std::string(rest);
    return;
  }
  if (second > 0) header = std::string(rest.substr(0, second));
  std::string_view after = rest.substr(second + 1);
  while (!after.empty() && (after.front() == ' ' || after.front() == '\t')) after.remove_prefix(1);
  footer = std::string(after);
}

CTipOfDayDlg::CTipOfDayDlg(QWidget* parent) : COrvBaseDialog(kTipOfDayTemplate, parent) {
  EnsureTemplates();
  const std::string profile = settings::GetProfileFilePath();
  m_bStartup = platform::ReadProfileInt(profile, kTipSection, "StartUp", 0) == 0 ? 1 : 0;
  long position = platform::ReadProfileInt(profile, kTipSection, "FilePos", 0);
  m_tipsPath = SettingFolder() + "tips.txt";
  m_file = std::fopen(m_tipsPath.c_str(), "rb");
  if (m_file == nullptr) {
    m_strHeader = "Oops!";
    m_strTip = "文件不存在！";
    return;
  }
  const std::string stamp = TimeText(m_tipsPath);
  if (stamp != platform::ReadProfileString(profile, kTipSection, "TimeStamp", "")) {
    position = 0;
    platform::WriteProfileString(profile, kTipSection, "TimeStamp", stamp);
  }
  std::fseek(m_file, 0, SEEK_END);
  if (position < 0 || position > std::ftell(m_file)) position = 0;
  std::fseek(m_file, position, SEEK_SET);
  GetNextTipString();
}

CTipOfDayDlg::~CTipOfDayDlg() {
  if (m_file != nullptr) std::fclose(m_file);
}

void CTipOfDayDlg::GetNextTipString() {
  if (m_file == nullptr) return;
  const long here = std::ftell(m_file);
  std::fseek(m_file, 0, SEEK_END);
  if (std::ftell(m_file) == 0) return;
  std::fseek(m_file, here, SEEK_SET);
  std::string line;
  auto readLine = [&]() {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(m_file)) != EOF && c != '\n') {
      if (line.size() < kMaxTipLine) line.push_back(static_cast<char>(c));
    }
    return !(c == EOF && line.empty());
  };
  if (!readLine()) {
    std::rewind(m_file);
    if (std::ftell(m_file) != 0) {
      platform::MessageBox(this, "读取每日一贴文件时发生错误！", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning},
                           "错误");
    }
    readLine();
  }
  platform::WriteProfileString(settings::GetProfileFilePath(), kTipSection, "FilePos", std::to_string(std::ftell(m_file)));
  SplitTipLine(platform::GbkToUtf8(line), m_strTip, m_strHeader, m_strFooter);
}

void CTipOfDayDlg::DoDataExchange(CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  auto* check = qobject_cast<QCheckBox*>(GetDlgItem(kTipStartup));
  if (exchange.m_bSaveAndValidate) {
    if (check != nullptr) m_bStartup = check->isChecked() ? 1 : 0;
    return;
  }
  if (check != nullptr) check->setChecked(m_bStartup != 0);
  SetDlgItemText(kTipFooter, m_strFooter);
  SetDlgItemText(kTipHeader, m_strHeader);
  SetDlgItemText(kTipText, m_strTip);
}

bool CTipOfDayDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  UpdateData(false);
  if (m_file == nullptr) {
    if (QWidget* next = GetDlgItem(kTipNext)) next->setEnabled(false);
  }
  if (QWidget* header = GetDlgItem(kTipHeader)) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    header->setFont(font);
  }
  if (auto* text = qobject_cast<QLabel*>(GetDlgItem(kTipText))) text->setWordWrap(true);
  return true;
}

bool CTipOfDayDlg::OnCommand(std::uint32_t id) {
  if (id == kTipNext) {
    UpdateData(true);
    GetNextTipString();
    UpdateData(false);
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CTipOfDayDlg::OnOK() {
  UpdateData(true);
  platform::WriteProfileString(settings::GetProfileFilePath(), kTipSection, "StartUp", m_bStartup != 0 ? "0" : "1");
  COrvBaseDialog::OnOK();
}

void CTipOfDayDlg::OnCancel() { OnOK(); }

}  // namespace controls
