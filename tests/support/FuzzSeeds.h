#pragma once
// Seeds of the fuzz targets that serve several readers and choose one by the input's first byte:
// files of a prepared program folder (the sample data and settings the terminal starts with),
// each written with its reader's byte in front into the corpus folder that libFuzzer reads and
// grows. Written once, from LLVMFuzzerInitialize, before libFuzzer reads its corpus.

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace testsupport {

// Seeds longer than this are cut: a cut file is as good a start, and long inputs slow every run.
inline constexpr qint64 kMaxSeedBytes = 64 * 1024;

struct FuzzSeed {
  std::uint8_t reader = 0;  // the first byte of the seed
  // Files below the program folder: a folder and a name pattern ("InitDat/*.int"); "**/" in front
  // searches every folder below.
  const char* pattern = "";
  // At most this many files of the pattern.
  int count = 3;
  // Turns a file's bytes into the reader's input (wrapped into an answer, say); none: as they are.
  std::function<QByteArray(const QString& name, const QByteArray& bytes)> shape;
};

// The folder libFuzzer writes new inputs to: its first argument that is not a flag.
inline QString FirstCorpusFolder(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return QString::fromLocal8Bit(argv[i]);
  }
  return {};
}

// Writes "sample-<reader>-<file name>" for the files of each seed into the corpus folder, unless
// such a file is there already; the number written.
inline int WriteSampleSeeds(const std::string& programFolder, const QString& corpus, std::span<const FuzzSeed> seeds) {
  if (corpus.isEmpty() || !QDir().mkpath(corpus)) return 0;
  int written = 0;
  const QDir root(QString::fromStdString(programFolder));
  for (const FuzzSeed& seed : seeds) {
    QString pattern = QString::fromUtf8(seed.pattern);
    const bool deep = pattern.startsWith(QStringLiteral("**/"));
    if (deep) pattern = pattern.mid(3);
    const QString folder = deep ? root.path() : root.filePath(QFileInfo(pattern).path());
    QDirIterator files(folder, {QFileInfo(pattern).fileName()}, QDir::Files,
                       deep ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    for (int taken = 0; taken < seed.count && files.hasNext();) {
      QFile file(files.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString name = QFileInfo(file.fileName()).fileName();
      QByteArray bytes = file.read(kMaxSeedBytes);
      if (seed.shape) bytes = seed.shape(name, bytes);
      const QString target = corpus + QStringLiteral("/sample-%1-%2").arg(seed.reader).arg(name);
      ++taken;
      if (QFileInfo::exists(target)) continue;
      QFile out(target);
      if (!out.open(QIODevice::WriteOnly)) continue;
      out.write(QByteArray(1, static_cast<char>(seed.reader)) + bytes);
      ++written;
    }
  }
  return written;
}

}  // namespace testsupport
