#include "pages/CViewExternExePage.h"

#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <filesystem>
#include <map>

#include "foundation/ProgramPaths.h"
#include "pages/CViewExternDllPage.h"
#include "pages/InsertContent.h"
#include "platform/Archive.h"
#include "platform/Profile.h"

namespace pages {

const platform::CRuntimeClass CViewExternExePage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewExternExePage>("CViewExternExePage", &views::CZQBaseView::kRuntimeClass);

namespace {

// How long a program may take to end after it was asked to, before it is killed.
constexpr int kEndWaitMs = 3000;
// A program's output kept while looking for its window line.
constexpr qsizetype kMaxProgramOutput = 4096;

std::map<std::int64_t, QPointer<QProcess>>& ProgramTable() {
  static std::map<std::int64_t, QPointer<QProcess>> table;
  return table;
}

// A name that stays a plain name inside its folder: empty for one with a folder part.
std::string PlainName(const std::string& name) { return foundation::IsPlainFileName(name) ? name : std::string(); }

void EndProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(kEndWaitMs)) {
    process.kill();
    process.waitForFinished(kEndWaitMs);
  }
}

}  // namespace

bool ReadExternProgram(const std::string& folder, const std::string& section, std::string& program,
                       std::vector<std::string>& arguments) {
  const std::string ini = folder + kExternProgramIni;
  const std::string sectionFolder = PlainName(section);
  const std::string file = PlainName(platform::ReadProfileString(ini, section, "FileName", ""));
  if (sectionFolder.empty() || file.empty()) return false;
  program = folder + sectionFolder + "/" + file;
  arguments.clear();
  const QString parameters = QString::fromStdString(platform::ReadProfileString(ini, section, "Param", ""));
  for (const QString& argument : QProcess::splitCommand(parameters)) arguments.push_back(argument.toStdString());
  return true;
}

std::vector<std::int64_t> RunningExternPrograms() {
  std::vector<std::int64_t> ids;
  for (const auto& [id, process] : ProgramTable()) {
    if (process != nullptr && process->state() != QProcess::NotRunning) ids.push_back(id);
  }
  return ids;
}

void EndAllExternPrograms() {
  auto table = std::move(ProgramTable());
  ProgramTable().clear();
  for (auto& [id, process] : table) {
    if (process != nullptr) EndProcess(*process);
  }
}

CViewExternExePage::CViewExternExePage(QWidget* parent) : views::CZQBaseView(parent) {
  setObjectName(QStringLiteral("CViewExternExePage"));
}

CViewExternExePage::~CViewExternExePage() { EndProgram(); }

std::int64_t CViewExternExePage::ProcessId() const {
  return m_process != nullptr && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

bool CViewExternExePage::StartProgram() {
  // A page never runs a second copy of its program.
  if (m_process != nullptr && m_process->state() != QProcess::NotRunning) return false;
  if (m_section.empty()) {
    if (const InsertContentItem* item = FindInsertContentItem(m_command)) m_section = item->caption;
  }
  std::string program;
  std::vector<std::string> arguments;
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternExeProgram);
  if (!ReadExternProgram(folder, m_section, program, arguments)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(program, ec)) return false;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  list << QStringLiteral("/%1").arg(Handle());
  delete m_process;
  m_process = new QProcess(this);
  m_process->setProgram(QString::fromStdString(program));
  m_process->setArguments(list);
  m_process->setProcessChannelMode(QProcess::SeparateChannels);
  m_process->setStandardErrorFile(QProcess::nullDevice());
  connect(m_process, &QProcess::readyReadStandardOutput, this, &CViewExternExePage::ReadProgramOutput);
  m_process->start();
  if (!m_process->waitForStarted()) {
    delete m_process;
    m_process = nullptr;
    return false;
  }
  ProgramTable()[m_process->processId()] = m_process;
  return true;
}

void CViewExternExePage::ReadProgramOutput() {
  if (m_process == nullptr) return;
  m_output += m_process->readAllStandardOutput();
  qsizetype end = 0;
  while ((end = m_output.indexOf('\n')) >= 0) {
    const QByteArray line = m_output.left(end).trimmed();
    m_output.remove(0, end + 1);
    if (line.startsWith("WINDOW ")) {
      bool ok = false;
      const quint64 id = line.mid(7).trimmed().toULongLong(&ok);
      if (ok && id != 0) EmbedWindow(id);
    }
  }
  if (m_output.size() > kMaxProgramOutput) m_output.clear();
}

void CViewExternExePage::EmbedWindow(quint64 windowId) {
  // Foreign windows can be taken in only on a windowing system that has them.
  if (m_container != nullptr || QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  QWindow* foreign = QWindow::fromWinId(static_cast<WId>(windowId));
  if (foreign == nullptr) return;
  m_container = QWidget::createWindowContainer(foreign, this);
  m_container->setGeometry(rect());
  m_container->show();
}

void CViewExternExePage::EndProgram() {
  delete m_container.data();
  if (m_process == nullptr) return;
  ProgramTable().erase(m_process->processId());
  EndProcess(*m_process);
  delete m_process;
  m_process = nullptr;
}

void CViewExternExePage::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                                    bool forceIntraday) {
  views::CZQBaseView::ChangeCode(record, lookup, notify, value, forceIntraday);
  if (ProcessId() == 0) StartProgram();
}

void CViewExternExePage::showEvent(QShowEvent* event) {
  views::CZQBaseView::showEvent(event);
  if (ProcessId() == 0) StartProgram();
}

void CViewExternExePage::OnSize(int width, int height) {
  views::CZQBaseView::OnSize(width, height);
  if (m_container != nullptr) m_container->setGeometry(rect());
}

void CViewExternExePage::OnDestroy() {
  EndProgram();
  views::CZQBaseView::OnDestroy();
}

platform::LResult CViewExternExePage::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == kReleaseResourcesMessage) {
    EndProgram();
    return 0;
  }
  return views::CZQBaseView::OnMessage(message, wParam, lParam);
}

bool CViewExternExePage::Serialize(platform::Archive& archive) {
  if (!views::CZQBaseView::Serialize(archive)) return false;
  if (archive.IsStoring()) return archive.WriteString(m_section) && archive.WriteLong(m_command);
  std::string section;
  std::int32_t command = 0;
  if (!archive.ReadString(section) || !archive.ReadLong(command)) return false;
  m_section = section;
  m_command = command;
  return true;
}

}  // namespace pages
