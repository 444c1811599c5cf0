#pragma once
// What the fuzz targets that serve several readers share: a program folder of their own with the
// small sample (the data and settings the terminal starts with), the application some readers
// need, the input written as a file, and the seeds. A target chooses its reader by the input's
// first byte; its seeds are files of the prepared folder, each written with its reader's byte in
// front into the corpus folder that libFuzzer reads and grows, once, from LLVMFuzzerInitialize,
// before libFuzzer reads its corpus.

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/ProgramFolder.h"
#include "tests/support/MemoryFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"

namespace testsupport {

// The target's program folder (with its trailing '/'), made and set on the first call.
inline const std::string& FuzzProgramFolder(const char* name) {
  static QTemporaryDir dir(MemoryFolderTemplate(QString::fromUtf8(name)));
  static const std::string path = [] {
    const std::string folder = dir.path().toStdString() + "/";
    platform::SetProgramFolder(folder);
    return folder;
  }();
  return path;
}

// The small sample in the current program folder: a year of day bars, a day of minutes, and the
// settings files when asked for.
inline bool WriteSmallSample(bool withSettings) {
  sampledata::SampleOptions options;
  options.years = 1;
  options.minuteDays = 1;
  options.fiveMinuteDays = 1;
  std::string error;
  return sampledata::WriteSampleData(options, nullptr, &error) &&
         (!withSettings || sampledata::WriteSettingsFiles(false, &error));
}

// The application of the offscreen display that windows, fonts and cursors need.
template <class Application>
Application* MakeFuzzApplication(const char* name) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static std::string program = name;
  static char* argv[] = {program.data(), nullptr};
  return new Application(argc, argv);
}

// The input as the whole content of a file (its folders made).
inline void WriteFuzzFile(const std::string& path, std::span<const std::byte> bytes) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
}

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

// Seeds the corpus libFuzzer reads first (see WriteSampleSeeds) from LLVMFuzzerInitialize's
// arguments; 0, what LLVMFuzzerInitialize returns.
inline int SeedFirstCorpus(const std::string& programFolder, int* argc, char*** argv, std::span<const FuzzSeed> seeds) {
  WriteSampleSeeds(programFolder, FirstCorpusFolder(*argc, *argv), seeds);
  return 0;
}

// An input of a target with `readers` readers: the reader its first byte chooses and the rest.
struct ReaderInput {
  std::uint8_t reader = 0;
  std::span<const std::byte> bytes;
};
inline std::optional<ReaderInput> SplitReaderInput(const std::uint8_t* data, std::size_t size, std::uint8_t readers) {
  if (size == 0 || readers == 0) return std::nullopt;
  return ReaderInput{static_cast<std::uint8_t>(data[0] % readers),
                     {reinterpret_cast<const std::byte*>(data + 1), size - 1}};
}

}  // namespace testsupport
