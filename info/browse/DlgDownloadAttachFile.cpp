#include "info/browse/DlgDownloadAttachFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "childframe/RequestTag.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/AnswerInflateQueue.h"
#include "foundation/CommChannel.h"
#include "foundation/CurrentSite.h"
#include "foundation/InfoSites.h"
#include "foundation/WindowHelpers.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "info/browse/DownloadKinds.h"
#include "info/browse/PimReplaceText.h"
#include "info/service/ViewerCheck.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "platform/WebLinks.h"

namespace info {
namespace {

constexpr platform::TimerId kAttachTimeoutTimer = 0x5A17;
constexpr char kAttachClickMessageName[] = "HTML_MSG_CLICKURL";
constexpr char kAttachDownloadMessageName[] = "Inter_MSG_DownloadFile";
constexpr char kAttachDefaultReaderPage[] = "https://www.pdfreaders.org/";
constexpr std::size_t kAttachDataOffset = 420;
constexpr std::size_t kAttachLengthOffset = 416;
// The information connection of the manager's ConnectAll.
constexpr int kAttachConnectionKind = 3;
constexpr char kAttachTreeFile[] = "InfoTree.ini";

DownloadedFileOpener& AttachOpenerSlot() {
  static DownloadedFileOpener opener;
  return opener;
}

ColumnTitlesAnswerHandler& AttachTitlesHandlerSlot() {
  static ColumnTitlesAnswerHandler handler;
  return handler;
}

CDlgDownloadAttachFile*& AttachLinkDialogSlot() {
  static CDlgDownloadAttachFile* dialog = nullptr;
  return dialog;
}

// The download dialog of a link clicked in a browser view outside the browser page.
CDlgDownloadAttachFile*& AttachViewLinkSlot() {
  static CDlgDownloadAttachFile* dialog = nullptr;
  return dialog;
}

// The title download dialog of an information-tree entry.
CDlgDownloadAttachFile*& AttachTitlesDialogSlot() {
  static CDlgDownloadAttachFile* dialog = nullptr;
  return dialog;
}

// Closes the dialog of the slot as its 退出 does (a dialog whose fetch thread still runs closes
// when the thread has ended).
void AttachCloseSlotDialog(CDlgDownloadAttachFile*& slot) {
  if (slot != nullptr) slot->OnCancel();
}

void AttachRegisterTemplate(int id) {
  using controls::DialogItem;
  using controls::ItemKind;
  namespace is = controls::item_style;
  const bool files = id == kAttachmentTemplate;
  controls::DialogTemplate t;
  t.id = id;
  t.caption = files ? "文件下载" : "下载...";
  t.size = QSize(236, 96);
  t.items = {
      DialogItem{attach::kIcon, ItemKind::Static, "", QRect(8, 8, 20, 20), 0},
      DialogItem{attach::kLabel, ItemKind::Static, files ? "文件名称" : "名称", QRect(34, 8, 40, 10), 0},
      DialogItem{attach::kFileName, ItemKind::Static, "", QRect(76, 8, 152, 10), 0},
      DialogItem{attach::kDetection, ItemKind::Static, "", QRect(34, 22, 194, 18), 0},
      DialogItem{attach::kProgress, ItemKind::Progress, "", QRect(8, 44, 220, 12), 0},
      DialogItem{attach::kAutoOpen, ItemKind::CheckBox, "自动打开文件", QRect(8, 62, 80, 10), files ? 0 : is::kHidden},
      DialogItem{controls::kIdOk, ItemKind::DefPushButton, "下载", QRect(60, 76, 50, 14), 0},
      DialogItem{attach::kOpen, ItemKind::PushButton, files ? "打开" : "取消", QRect(118, 76, 50, 14), 0},
      DialogItem{controls::kIdCancel, ItemKind::PushButton, "退出", QRect(176, 76, 50, 14), 0},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::int32_t AttachReadI32(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

bool AttachIsPlainSuffix(std::string_view suffix) {
  if (suffix.size() < 2 || suffix.size() > 16 || suffix.front() != '.') return false;
  for (char c : suffix.substr(1)) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Shared by the dialog and its fetch thread: how the thread ended.
struct CDlgDownloadAttachFile::FetchState {
  std::atomic<int> exitCode{0};
  // Written by the thread before it ends, read after it has.
  std::string contentType;
};

std::atomic<bool>& AttachProgressStarted() {
  static std::atomic<bool> started{false};
  return started;
}

bool ParseReportLink(std::string_view text, ReportLink& link) {
  const std::size_t marker = text.find(kReportLinkMarker);
  if (marker == std::string_view::npos) return false;
  link.url = std::string(text.substr(0, marker == 0 ? 0 : marker - 1));
  std::vector<std::string> fields;
  std::string rest(text.substr(marker));
  std::size_t pos = 0;
  for (std::size_t at; (at = rest.find('&', pos)) != std::string::npos; pos = at + 1) fields.push_back(rest.substr(pos, at - pos));
  fields.push_back(rest.substr(pos));
  if (fields.size() <= 2) return false;
  link.id = fields[1];
  const std::string& type = fields[2];
  if (link.id.empty() || type.empty() || type.size() > 4) return false;
  int value = 0;
  for (char c : type) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 0 || value > 4) return false;
  link.type = value;
  return true;
}

DownloadedFileOpener InstallDownloadedFileOpener(DownloadedFileOpener opener) {
  DownloadedFileOpener previous = std::move(AttachOpenerSlot());
  AttachOpenerSlot() = std::move(opener);
  return previous;
}

bool OpenDownloadedFile(const std::string& path) {
  foundation::WriteRunLog("打开下载的文件 " + path);
  if (AttachOpenerSlot()) return AttachOpenerSlot()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

namespace {

// A download that is not opened: the user is told what and where, and shown its folder.
void AttachTellKept(const std::string& path, std::string_view fileName, DocumentCheck check) {
  const std::string name = PlainDownloadName(fileName);
  foundation::WriteRunLog("下载的文件 " + name + " " + DescribeDocumentCheck(check) + "，没有打开，保存为 " + path);
  platform::MessageBoxStyle style;
  style.icon = platform::MessageBoxIcon::Warning;
  platform::MessageBox(nullptr,
                       "下载的文件“" + name + "”" + DescribeDocumentCheck(check) + "，没有打开。\n已保存到 " + path,
                       style);
  const std::string folder = KeptDownloadFolder();
  foundation::WriteRunLog("显示下载文件夹 " + folder);
  if (AttachOpenerSlot()) {
    AttachOpenerSlot()(folder);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
  }
}

std::string AttachSuffixOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot));
}

}  // namespace

std::string MakeAttachTempName(std::string_view suffix) {
  std::string pattern = QDir::tempPath().toStdString() + "/attachXXXXXX" + std::string(suffix);
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

std::string OpenDataAsTempFile(std::span<const std::byte> data, std::string_view fileName, std::string_view contentType) {
  const DocumentCheck check = CheckOpenableDocument(fileName, data, contentType);
  const std::string suffix = AttachSuffixOf(fileName);
  const std::string path = check == DocumentCheck::kOpenable
                               ? MakeAttachTempName(AttachIsPlainSuffix(suffix) ? suffix : std::string_view())
                               : NewKeptDownloadPath(fileName);
  if (path.empty()) return {};
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return {};
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(path.c_str());
    return {};
  }
  if (check == DocumentCheck::kOpenable) {
    OpenDownloadedFile(path);
  } else {
    AttachTellKept(path, fileName, check);
  }
  return path;
}

std::string OpenOrKeepDownloadedFile(const std::string& path, std::string_view fileName, std::string_view contentType) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(static_cast<qint64>(kDocumentCheckBytes));
  file.close();
  const DocumentCheck check = CheckOpenableDocument(
      fileName, std::span<const std::byte>(reinterpret_cast<const std::byte*>(head.constData()), static_cast<std::size_t>(head.size())),
      contentType);
  if (check == DocumentCheck::kOpenable) {
    OpenDownloadedFile(path);
    return path;
  }
  const std::string kept = NewKeptDownloadPath(fileName);
  if (kept.empty() || (!QFile::rename(QString::fromStdString(path), QString::fromStdString(kept)) &&
                       !(QFile::copy(QString::fromStdString(path), QString::fromStdString(kept)) &&
                         QFile::remove(QString::fromStdString(path))))) {
    std::remove(path.c_str());
    return {};
  }
  AttachTellKept(kept, fileName, check);
  return kept;
}

void InstallColumnTitlesAnswerHandler(ColumnTitlesAnswerHandler handler) { AttachTitlesHandlerSlot() = std::move(handler); }

std::string ReaderDownloadAddress() {
  return foundation::ReadIniStringValue("DownloadAttach", "ReaderDownloadUrl", kAttachDefaultReaderPage,
                                        frame::AppProfilePath());
}

CDlgDownloadAttachFile::CDlgDownloadAttachFile(QWidget* parent, CDlgDownloadAttachFile** ownerSlot, int templateId)
    : COrvBaseDialog(templateId, parent),
      m_templateId(templateId),
      m_ownerSlot(ownerSlot),
      m_stop(std::make_shared<platform::Event>(platform::EventReset::Manual, false)) {
  if (controls::FindDialogTemplate(templateId) == nullptr) AttachRegisterTemplate(templateId);
  m_commMessage = frame::CommDataMessage();
  m_clickMessage = platform::RegisterMessage(kAttachClickMessageName);
  m_downloadMessage = platform::RegisterMessage(kAttachDownloadMessageName);
  setAttribute(Qt::WA_QuitOnClose, false);
}

CDlgDownloadAttachFile::~CDlgDownloadAttachFile() {
  // The window goes only after the thread has ended; a thread still here is joined first.
  if (m_thread) {
    m_stop->Set();
    m_thread->Join();
  }
  m_manager.CloseAll();
}

bool CDlgDownloadAttachFile::CreateAndShow() {
  if (!Create(m_templateId, ParentWnd())) return false;
  foundation::CenterWindowOnScreen(this);
  show();
  return true;
}

QProgressBar* CDlgDownloadAttachFile::Progress() const { return qobject_cast<QProgressBar*>(GetDlgItem(attach::kProgress)); }

std::string CDlgDownloadAttachFile::ProgressText() const {
  const QProgressBar* bar = Progress();
  return bar != nullptr ? bar->format().toStdString() : std::string();
}
int CDlgDownloadAttachFile::ProgressValue() const { return Progress() != nullptr ? Progress()->value() : 0; }
int CDlgDownloadAttachFile::ProgressMaximum() const { return Progress() != nullptr ? Progress()->maximum() : 0; }
std::string CDlgDownloadAttachFile::DetectionText() const {
  const auto* label = qobject_cast<const QLabel*>(GetDlgItem(attach::kDetection));
  return label != nullptr ? QString(label->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).toStdString() : std::string();
}
bool CDlgDownloadAttachFile::DetectionIsLink() const {
  const auto* label = qobject_cast<const QLabel*>(GetDlgItem(attach::kDetection));
  return label != nullptr && label->text().contains(QStringLiteral("<a "));
}
std::string CDlgDownloadAttachFile::LabelText() const { return GetDlgItemText(attach::kLabel); }
bool CDlgDownloadAttachFile::IsFetching() const { return m_thread && !m_thread->HasEnded(); }

void CDlgDownloadAttachFile::SetStatus(const std::string& text) {
  if (QProgressBar* bar = Progress()) {
    bar->setTextVisible(true);
    bar->setFormat(QString::fromStdString(text));
  }
}

void CDlgDownloadAttachFile::EnableButton(int id, bool on) {
  if (QWidget* control = GetDlgItem(id)) control->setEnabled(on);
}

bool CDlgDownloadAttachFile::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  setAttribute(Qt::WA_QuitOnClose, false);
  EnableButton(controls::kIdOk, false);
  if (!m_caption.empty()) setWindowTitle(QString::fromStdString(m_caption));
  if (!m_label.empty()) SetDlgItemText(attach::kLabel, m_label);
  if (!m_noConnection) {
    // An information connection of the dialog's own (on the quote server's protocol), switched to
    // the current site of the kinds the user has switched on: the server the page frames reach.
    foundation::CCommManager::ConnectAllRequest request;
    request.window = Handle();
    request.message = m_commMessage;
    request.info = 2;
    m_kind = kAttachConnectionKind;
    m_manager.SetAutoStart(false);
    m_manager.ConnectAll(request);
    foundation::CommSiteOverride site;
    if (foundation::FillCurrentSite(site, foundation::CountEnabledKinds())) {
      m_manager.SwitchSite(m_kind, true, &site, 0);
    } else {
      m_manager.SwitchSite(m_kind, true, nullptr, 0);
    }
  }
  if (auto* name = qobject_cast<QLabel*>(GetDlgItem(attach::kFileName))) {
    name->setText(QString::fromStdString(m_fileName));
    name->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: rgb(247,247,255);"));
  }
  if (m_templateId == kAttachmentTemplate) {
    m_viewer = IsViewerInstalled(m_fileName) != 0;
    auto* detection = qobject_cast<QLabel*>(GetDlgItem(attach::kDetection));
    if (detection != nullptr) {
      detection->setWordWrap(true);
      if (m_viewer) {
        detection->setText(QStringLiteral("已经检测到相应软件,您可以直接下载阅读此文件."));
        detection->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
      } else {
        m_autoStart = false;
        detection->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
        const QString text = QStringLiteral("未安装相应的软件,请到相关网站下载并安装.");
        const std::string lower = QString::fromStdString(m_fileName).toLower().toStdString();
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pdf") == 0) {
          detection->setText(QStringLiteral("<a href=\"%1\" style=\"color: rgb(255,0,0);\">%2</a>")
                                 .arg(QString::fromStdString(EscapeHtmlText(ReaderDownloadAddress())), text));
          detection->setCursor(Qt::PointingHandCursor);
          connect(detection, &QLabel::linkActivated, detection,
                  [](const QString& link) { platform::OpenWebLink(link.toStdString()); });
        } else {
          detection->setText(text);
        }
      }
    }
    QFileIconProvider icons;
    const QIcon icon = icons.icon(QFileInfo(QString::fromStdString(m_fileName)));
    setWindowIcon(icon);
    if (auto* iconLabel = qobject_cast<QLabel*>(GetDlgItem(attach::kIcon))) iconLabel->setPixmap(icon.pixmap(32, 32));
    if (auto* check = qobject_cast<QCheckBox*>(GetDlgItem(attach::kAutoOpen))) check->setChecked(true);
    EnableButton(attach::kOpen, false);
  }
  return true;
}

platform::LResult CDlgDownloadAttachFile::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                  platform::LParam lParam) {
  if (message == m_commMessage) return OnCommData(wParam, lParam);
  if (message == m_clickMessage) return OnClickUrl(wParam, lParam);
  if (message == m_downloadMessage) return OnDownloadFile(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

bool CDlgDownloadAttachFile::OnCommand(std::uint32_t id) {
  if (id == attach::kOpen) {
    OnOpen();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

platform::LResult CDlgDownloadAttachFile::OnCommData(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == kFetchProgressCode) {
    if (lParam != 0) {
      const auto& record = *reinterpret_cast<const FetchProgress*>(lParam);
      OnFetchProgress(record.total, record.received);
    }
    return 1;
  }
  if (lParam == 0) return 0;
  return OnConnectionEvent(*reinterpret_cast<const CommEvent*>(lParam));
}

void CDlgDownloadAttachFile::OnFetchProgress(std::int32_t total, std::int32_t received) {
  QProgressBar* bar = Progress();
  if (bar == nullptr) return;
  if (!AttachProgressStarted().exchange(true)) {
    bar->setTextVisible(false);
    bar->setFormat(QString());
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgb(247,247,255); }"));
    bar->setRange(0, std::max(0, total));
  }
  bar->setValue(std::clamp(received, 0, std::max(0, total)));
  if (received == total) AttachProgressStarted() = false;
}

platform::LResult CDlgDownloadAttachFile::OnConnectionEvent(const CommEvent& event) {
  switch (event.code) {
    case 1:
      StartTimeout(true);
      SetStatus("建立链接...");
      EnableButton(controls::kIdOk, false);
      return 1;
    case 2:
      StopTimeout();
      SetStatus("链接错误...");
      EnableButton(controls::kIdOk, false);
      return 1;
    case 4:
      SetStatus("链接成功...");
      EnableButton(controls::kIdOk, true);
      if (m_autoStart) OnOK();
      return 1;
    case 8:
      StopTimeout();
      SetStatus("断开链接...");
      EnableButton(controls::kIdOk, false);
      return 1;
    case 16:
    case 256:
    case 512:
    case 1024: return 1;
    case 32: break;
    default: return 0;
  }
  QProgressBar* bar = Progress();
  switch (event.state) {
    case 16:
      SetStatus("");
      if (bar != nullptr) {
        bar->setRange(0, 100);
        bar->setValue(0);
      }
      break;
    case 1:
      StopTimeout();
      SetStatus("");
      if (bar != nullptr) bar->setRange(0, std::max(0, event.totalLength));
      break;
    case 2:
      if (bar != nullptr) bar->setValue(std::clamp(event.receivedLength, 0, bar->maximum()));
      break;
    case 4:
      StopTimeout();
      if (bar != nullptr) bar->setValue(std::clamp(event.receivedLength, 0, bar->maximum()));
      OnCompleteAnswer(event);
      break;
    default: SetStatus("接收数据(出错)..."); break;
  }
  return 1;
}

void CDlgDownloadAttachFile::OnCompleteAnswer(const CommEvent& event) {
  if (event.answer == nullptr || event.totalLength < 4) return;
  // A broken compressed answer goes nowhere; a large one is inflated on a worker first.
  if (!m_answers) {
    m_answers = std::make_unique<foundation::AnswerInflateQueue>([this](const CommEvent& unpacked, bool) {
      OnUnpackedAnswer({unpacked.answer, static_cast<std::size_t>(unpacked.totalLength)});
    });
  }
  m_answers->Take(event);
}

void CDlgDownloadAttachFile::OnUnpackedAnswer(std::span<const std::byte> answer) {
  if (IsDestroyed() || answer.size() < 8) return;
  const auto type = static_cast<std::uint16_t>(static_cast<unsigned>(answer[0]) | static_cast<unsigned>(answer[1]) << 8);
  if (m_templateId == kAttachmentTemplate) {
    if (AttachReadI32(answer, 4) != m_requester) return;
    if (type != kAttachmentAnswerType) {
      CloseAfterAnswer();
      return;
    }
    if (answer.size() < kAttachDataOffset) return;
    const std::int32_t length = AttachReadI32(answer, kAttachLengthOffset);
    // An attachment that claims more bytes than came is broken: nothing of it is kept.
    if (length < 0 || static_cast<std::size_t>(length) > answer.size() - kAttachDataOffset) return;
    const std::span<const std::byte> data = answer.subspan(kAttachDataOffset, static_cast<std::size_t>(length));
    EnableButton(attach::kAutoOpen, true);
    const auto* check = qobject_cast<const QCheckBox*>(GetDlgItem(attach::kAutoOpen));
    if (check != nullptr && check->isChecked()) {
      OpenDataAsTempFile(data, m_fileName);
      CloseAfterAnswer();
      return;
    }
    m_kept.assign(data.begin(), data.end());
    EnableButton(attach::kOpen, true);
    return;
  }
  if (type == kColumnTitlesAnswerType && static_cast<std::int8_t>(answer[2]) == childframe::AdvanceRequestTag(0)) {
    // Shown once the connection's event has returned: the page it opens and the close of the
    // dialog's connections must not run inside the connection's own call.
    const std::vector<std::byte> titles(answer.begin(), answer.end());
    const QPointer<CDlgDownloadAttachFile> self(this);
    QTimer::singleShot(0, this, [self, titles] {
      if (self.isNull()) return;
      if (AttachTitlesHandlerSlot()) AttachTitlesHandlerSlot()(titles, self->m_fileName);
      if (!self.isNull()) self->OnCancel();
    });
    return;
  }
  CloseAfterAnswer();
}

void CDlgDownloadAttachFile::CloseAfterAnswer() {
  // The answer came inside a call of the dialog's own connection, which closing would wait for.
  platform::PostMessage(Handle(), platform::kMsgCommand, controls::kIdCancel, 0);
}

void CDlgDownloadAttachFile::OnOK() {
  if (m_request.empty()) return;
  if (foundation::CCommChannel* channel = m_manager.FindByKind(m_kind)) {
    channel->SendData(m_request.data(), static_cast<std::int32_t>(m_request.size()));
  }
  m_request.clear();
  StartTimeout(true);
  EnableButton(controls::kIdOk, false);
}

void CDlgDownloadAttachFile::StartTimeout(bool force) {
  if (m_timerId != -1 && !force) return;
  SetTimer(kAttachTimeoutTimer, kAttachTimeoutMs);
  m_timerId = static_cast<int>(kAttachTimeoutTimer);
}

void CDlgDownloadAttachFile::StopTimeout() {
  if (m_timerId == -1) return;
  KillTimer(kAttachTimeoutTimer);
  m_timerId = -1;
}

void CDlgDownloadAttachFile::OnTimer(platform::TimerId id) {
  if (m_timerId != -1 && id == kAttachTimeoutTimer) {
    StopTimeout();
    OnCancel();
    return;
  }
  COrvBaseDialog::OnTimer(id);
}

void CDlgDownloadAttachFile::OnOpen() {
  if (m_templateId == kAttachmentTemplate) {
    EnableButton(attach::kOpen, false);
    if (m_kept.empty()) return;
    OpenDataAsTempFile(m_kept, m_fileName);
    m_kept.clear();
  }
  OnCancel();
}

platform::LResult CDlgDownloadAttachFile::OnClickUrl(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == m_clickMessage && static_cast<platform::WParam>(lParam) == m_clickMessage) return 1;
  if (lParam == 0) return 0;
  auto* copy = new std::string(reinterpret_cast<const char*>(lParam));
  if (!platform::PostMessage(Handle(), m_downloadMessage, 1, reinterpret_cast<platform::LParam>(copy))) delete copy;
  return 1;
}

platform::LResult CDlgDownloadAttachFile::OnDownloadFile(platform::WParam wParam, platform::LParam lParam) {
  auto* text = reinterpret_cast<std::string*>(lParam);
  if (wParam != 1) {
    delete text;
    return 0;
  }
  if (m_thread) {
    m_stop->Set();
    if (!m_thread->WaitForEnd(1)) {
      // The running download first ends; the link comes again.
      if (!platform::PostMessage(Handle(), m_downloadMessage, wParam, lParam)) delete text;
      return 0;
    }
    m_thread->Join();
    m_thread.reset();
  }
  const std::string url = text != nullptr ? *text : std::string();
  delete text;
  ReportLink link;
  if (!ParseReportLink(url, link)) return 0;
  m_localPath = MakeAttachTempName(kAttachmentExtensions[link.type]);
  if (m_localPath.empty()) return 0;
  m_linkFileName = link.id + std::string(kAttachmentExtensions[link.type]);
  AttachProgressStarted() = false;
  m_stop->Reset();
  m_fetch = std::make_shared<FetchState>();
  auto thread = std::make_unique<platform::Thread>();
  const std::shared_ptr<platform::Event> stop = m_stop;
  const std::shared_ptr<FetchState> fetch = m_fetch;
  const platform::WindowHandle window = Handle();
  const platform::MessageId commMessage = m_commMessage;
  const std::string address = link.url;
  const std::string path = m_localPath;
  // The fetch thread: the transfer, its stop checked before every piece; when it ends by itself
  // it asks the dialog to close, which opens the file when it was written.
  const bool started = thread->Start([stop, fetch, window, commMessage, address, path] {
    WebFetchOptions options;
    options.showErrors = true;
    options.maxBytes = kMaxLinkedFileBytes;
    options.stopRequested = [stop] { return stop->Wait(5); };
    options.progress = [window, commMessage](const FetchProgress& record) {
      FetchProgress copy = record;
      platform::SendMessage(window, commMessage, kFetchProgressCode, reinterpret_cast<platform::LParam>(&copy));
    };
    std::string ignored;
    WebFetchAnswer answer;
    const WebFetchEnd end = FetchFromWeb(address, path, options, ignored, &answer);
    fetch->contentType = answer.contentType;
    fetch->exitCode = end == WebFetchEnd::kDone ? 1 : 0;
    stop->Reset();
    if (end != WebFetchEnd::kStopped) platform::PostMessage(window, platform::kMsgCommand, controls::kIdCancel, 0);
  });
  if (started) m_thread = std::move(thread);
  return 1;
}

void CDlgDownloadAttachFile::OnCancel() {
  m_stop->Set();
  if (m_thread && !m_thread->WaitForEnd(1)) {
    platform::PostMessage(Handle(), platform::kMsgCommand, controls::kIdCancel, 0);
    return;
  }
  if (m_thread) {
    m_thread->Join();
    m_thread.reset();
    // A download that did not end whole leaves no file behind.
    if (m_fetch && m_fetch->exitCode == 1) {
      // The user clicked for it: a document of an openable kind opens, anything else is kept.
      OpenOrKeepDownloadedFile(m_localPath, m_linkFileName, m_fetch->contentType);
    } else if (!m_localPath.empty()) {
      std::remove(m_localPath.c_str());
    }
    m_fetch.reset();
  }
  if (m_ownerSlot == nullptr || IsDestroyed()) return;
  StopTimeout();
  if (!m_noConnection) CloseConnections();
  AttachProgressStarted() = false;
  DestroyWindow();
}

void CDlgDownloadAttachFile::CloseConnections() { m_manager.CloseAll(); }

void CDlgDownloadAttachFile::PostNcDestroy() {
  // A dialog that closes after its successor was made leaves the successor in the slot.
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
  deleteLater();
}

CDlgDownloadAttachFile* OpenLinkDialog() { return AttachLinkDialogSlot(); }

int OpenReportLink(QWidget* parent, const std::string& url) {
  CDlgDownloadAttachFile*& slot = AttachLinkDialogSlot();
  if (slot == nullptr) {
    auto* dialog = new CDlgDownloadAttachFile(parent, &slot, kTitleDownloadTemplate);
    dialog->SetNoConnection(true);
    slot = dialog;
    if (!dialog->CreateAndShow()) {
      slot = nullptr;
      delete dialog;
      return 0;
    }
  }
  return static_cast<int>(platform::SendMessage(slot->Handle(), platform::RegisterMessage(kAttachClickMessageName), 0,
                                                reinterpret_cast<platform::LParam>(url.c_str())));
}

CDlgDownloadAttachFile* ViewLinkDialog() { return AttachViewLinkSlot(); }
CDlgDownloadAttachFile* TitleDownloadDialog() { return AttachTitlesDialogSlot(); }

int OpenViewLinkDownload(const std::string& url) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t at; (at = url.find('&', from)) != std::string::npos; from = at + 1) fields.push_back(url.substr(from, at - from));
  fields.push_back(url.substr(from));
  if (fields.size() < 2) return 0;
  CDlgDownloadAttachFile*& slot = AttachViewLinkSlot();
  AttachCloseSlotDialog(slot);
  auto* dialog = new CDlgDownloadAttachFile(nullptr, &slot, kTitleDownloadTemplate);
  dialog->SetCaption("下载...");
  dialog->SetLabel("文件名");
  dialog->SetFileName(fields[fields.size() - 2]);
  dialog->SetNoConnection(true);
  slot = dialog;
  if (!dialog->CreateAndShow()) {
    slot = nullptr;
    delete dialog;
    return 0;
  }
  platform::SendMessage(dialog->Handle(), platform::RegisterMessage(kAttachClickMessageName), 0,
                        reinterpret_cast<platform::LParam>(url.c_str()));
  return 1;
}

int OpenColumnTitlesDownload(const std::string& section, const std::string& key) {
  // The column's titles as the information tree asks for them: its entry of "InfoTree.ini" under
  // the key format of the featured columns.
  const std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      nullptr, static_cast<std::uint8_t>(childframe::AdvanceRequestTag(1)), kColumnTitlesAnswerType,
      foundation::kInfoKeyFeatured, 0, nullptr, section, key, kAttachTreeFile);
  if (request.empty()) return 0;
  CDlgDownloadAttachFile*& slot = AttachTitlesDialogSlot();
  AttachCloseSlotDialog(slot);
  auto* dialog = new CDlgDownloadAttachFile(nullptr, &slot, kTitleDownloadTemplate);
  dialog->SetCaption("下载资讯标题");
  dialog->SetLabel("栏目名称");
  dialog->SetFileName(key);
  dialog->SetPreparedRequest(request);
  slot = dialog;
  if (!dialog->CreateAndShow()) {
    slot = nullptr;
    delete dialog;
    return 0;
  }
  return 1;
}

}  // namespace info
