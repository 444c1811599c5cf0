#include "controls/OrvFileDialog.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include "platform/FilePicker.h"

namespace controls {

std::string PickerFilterOf(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString text = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed();
    if (text.isEmpty() && patterns.isEmpty()) break;  // the closing "||"
    const QString spaced = QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
    // A text that ends with its own patterns in brackets is kept as it is.
    if (text.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')) && !patterns.contains(QLatin1Char(';'))) {
      entries << text;
    } else {
      entries << text + QStringLiteral(" (") + spaced + QLatin1Char(')');
    }
  }
  return entries.join(QStringLiteral(";;")).toStdString();
}

COrvFileDialogBase::COrvFileDialogBase(bool open, const std::string& defaultExtension, const std::string& fileName,
                                       std::uint32_t flags, const std::string& filter, QWidget* parent)
    : m_open(open),
      m_defaultExtension(defaultExtension),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_parent(parent) {}

COrvFileDialogBase::~COrvFileDialogBase() = default;

int COrvFileDialogBase::DoModal() {
  platform::FilePickRequest request;
  request.open = m_open;
  request.title = m_title;
  request.folder = m_folder;
  request.fileName = m_fileName;
  request.defaultExtension = m_defaultExtension;
  request.filter = PickerFilterOf(m_filter);
  request.multiple = m_open && (m_flags & ofn::kAllowMultiSelect);
  request.overwritePrompt = !m_open && (m_flags & ofn::kOverwritePrompt);
  request.mustExist = m_open && (m_flags & ofn::kFileMustExist);
  const platform::FilePickReply reply = platform::PickFiles(m_parent, request);
  if (!reply.accepted || reply.paths.empty()) return 2;
  m_paths = reply.paths;
  return 1;
}

std::string COrvFileDialogBase::GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }

std::string COrvFileDialogBase::GetFileName() const {
  return QFileInfo(QString::fromStdString(GetPathName())).fileName().toStdString();
}

std::string COrvFileDialogBase::GetFileTitle() const {
  return QFileInfo(QString::fromStdString(GetPathName())).completeBaseName().toStdString();
}

std::string COrvFileDialogBase::GetFileExt() const {
  return QFileInfo(QString::fromStdString(GetPathName())).suffix().toStdString();
}

std::string COrvFileDialogBase::GetFolderPath() const {
  return m_paths.empty() ? std::string() : QFileInfo(QString::fromStdString(GetPathName())).absolutePath().toStdString();
}

}  // namespace controls
