#pragma once
// A temporary folder in memory (tmpfs) where the machine has one: targets that write and sync
// files for every input spend most of their time waiting on a disk otherwise.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

namespace testsupport {

// The template for a QTemporaryDir named after `name`.
inline QString MemoryFolderTemplate(const QString& name) {
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
  return base + QLatin1Char('/') + name + QStringLiteral("-XXXXXX");
}

}  // namespace testsupport
