#include "outside/Teskel/FormulaSetFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cctype>
#include <memory>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CompileErrors.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace teskel {
namespace {

// The largest formula source file read; bigger files are refused unread.
constexpr std::size_t kMaxFormulaFileBytes = 8 * 1024 * 1024;

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The record code of the formula editor for a kind word, or -1.
int RecordCodeOf(std::string_view kind, bool mainChart) {
  if (kind == "TECH") return mainChart ? 3 : 4;
  if (kind == "EXPLORER") return 0;
  if (kind == "SYSTEM") return 1;
  if (kind == "KCOLOR") return 5;
  return -1;
}

std::uint8_t KindOfRecordCode(int code) {
  switch (code) {
    case 0: return formula::kFormulaKindExplorer;
    case 1: return formula::kFormulaKindSystem;
    case 5: return formula::kFormulaKindColourK;
    default: return formula::kFormulaKindTech;
  }
}

void Note(std::vector<std::string>* problems, std::string text) {
  if (problems != nullptr) problems->push_back(std::move(text));
}

// Finishes the formula being read: kept when it has a name, a known kind and some text.
void Finish(FormulaSource& source, const std::string& kindWord, std::vector<FormulaSource>& out,
            std::vector<std::string>* problems) {
  const std::string where = "第" + std::to_string(source.line) + "行";
  const int code = RecordCodeOf(kindWord, source.mainChart);
  if (source.name.empty()) {
    Note(problems, where + "的公式没有名称");
  } else if (code < 0) {
    Note(problems, "公式 " + source.name + "（" + where + "）的类型 " + kindWord + " 无法识别");
  } else if (TrimBlanks(source.text).empty()) {
    Note(problems, "公式 " + source.name + "（" + where + "）没有正文");
  } else {
    source.kind = KindOfRecordCode(code);
    if (source.kind != formula::kFormulaKindTech) source.mainChart = false;
    out.push_back(std::move(source));
  }
}

}  // namespace

std::vector<FormulaSource> ParseFormulaSet(std::string_view text, std::vector<std::string>* problems) {
  std::vector<FormulaSource> out;
  FormulaSource current;
  std::string kindWord = "TECH";
  bool inFormula = false;
  bool inHeader = false;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.front() == '[') {
      if (inFormula) Finish(current, kindWord, out, problems);
      current = FormulaSource();
      kindWord = "TECH";
      const std::size_t close = line.find(']');
      current.name = std::string(TrimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      current.line = lineNumber;
      inFormula = true;
      inHeader = true;
      continue;
    }
    if (!inFormula) continue;
    if (inHeader) {
      const std::string_view trimmed = TrimBlanks(line);
      if (trimmed.empty() || trimmed.front() == ';') continue;
      const std::size_t equal = trimmed.find('=');
      if (equal != std::string_view::npos) {
        const std::string_view key = TrimBlanks(trimmed.substr(0, equal));
        const std::string value(TrimBlanks(trimmed.substr(equal + 1)));
        if (key == "类型") {
          kindWord = value;
          std::transform(kindWord.begin(), kindWord.end(), kindWord.begin(),
                         [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
          continue;
        }
        if (key == "主图") {
          current.mainChart = value == "1";
          continue;
        }
        if (key == "说明") {
          current.description = value;
          continue;
        }
        if (key == "用法") {
          current.notes = value;
          continue;
        }
      }
      inHeader = false;
    }
    if (!current.text.empty()) current.text += "\r\n";
    current.text += line;
  }
  if (inFormula) Finish(current, kindWord, out, problems);
  return out;
}

int CompileFormulaSet(const std::vector<FormulaSource>& sources, formula::CFormulaNameMap& map,
                      std::vector<std::string>* problems) {
  int stored = 0;
  for (const FormulaSource& source : sources) {
    auto made = std::make_unique<formula::CExpression>();
    formula::FormulaEditorRecord record;
    record.code = source.kind == formula::kFormulaKindTech ? (source.mainChart ? 3 : 4)
                  : source.kind == formula::kFormulaKindExplorer ? 0
                  : source.kind == formula::kFormulaKindSystem ? 1 : 5;
    record.description = &source.description;
    record.text = &source.text;
    record.notes = &source.notes;
    made->InitFromRecord(&record);
    made->SetName(source.name);
    const std::string key = made->GetFullName();
    if (map.Contains(key)) {
      Note(problems, "公式 " + source.name + " 重复，后一个不用");
      continue;
    }
    if (made->CompileText(source.text) != 0) {
      std::string text = "公式 " + source.name + " 编译错误";
      if (const formula::FormulaError* error = formula::GetCompileError(0)) {
        text += "(" + std::to_string(error->GetCode()) + "): " + formula::GetCompileErrorText(error->GetCode()) +
                " " + error->GetText();
      }
      Note(problems, std::move(text));
      continue;
    }
    auto node = std::make_unique<formula::CExpValue>();
    node->SetTarget(std::move(made));
    map.Add(key, node.release());
    ++stored;
  }
  return stored;
}

std::vector<FormulaFile> ReadFormulaFolder(const std::string& folder, std::vector<std::string>* problems) {
  const QDir dir(QString::fromStdString(folder));
  const QStringList names = dir.entryList({QStringLiteral("*.fml")}, QDir::Files, QDir::Name);
  std::vector<FormulaFile> files;
  for (const QString& name : names) {
    FormulaFile file;
    file.path = dir.filePath(name).toStdString();
    std::string bytes;
    if (platform::ReadWholeFile(file.path, bytes, kMaxFormulaFileBytes) != platform::FileReadResult::kOk) {
      Note(problems, "公式文件 " + name.toStdString() + " 无法读入");
      continue;
    }
    file.sources = ParseFormulaSet(platform::GbkToUtf8(bytes), problems);
    files.push_back(std::move(file));
  }
  return files;
}

int LoadFormulaFolder(const std::string& folder, formula::CFormulaNameMap& map,
                      std::vector<std::string>* problems, std::vector<std::string>* barren) {
  int stored = 0;
  for (const FormulaFile& file : ReadFormulaFolder(folder, problems)) {
    const int fromFile = CompileFormulaSet(file.sources, map, problems);
    if (fromFile == 0) {
      // Random bytes and an emptied file both read as "no formula": neither may pass unsaid.
      const std::string name = QFileInfo(QString::fromStdString(file.path)).fileName().toStdString();
      Note(problems, "公式文件 " + name + " 为空或已损坏，没有读入公式");
      if (barren != nullptr) barren->push_back(name);
    }
    stored += fromFile;
  }
  return stored;
}

std::string KindWord(std::uint8_t kind) {
  switch (kind) {
    case formula::kFormulaKindExplorer: return "EXPLORER";
    case formula::kFormulaKindSystem: return "SYSTEM";
    case formula::kFormulaKindColourK: return "KCOLOR";
    default: return "TECH";
  }
}

std::string FormatFormulaSet(const std::vector<FormulaSource>& sources) {
  std::string text;
  for (const FormulaSource& source : sources) {
    text += "[" + source.name + "]\r\n";
    text += "类型=" + KindWord(source.kind) + "\r\n";
    if (source.mainChart) text += "主图=1\r\n";
    // Header values are one line each.
    const auto oneLine = [](std::string value) {
      std::replace(value.begin(), value.end(), '\r', ' ');
      std::replace(value.begin(), value.end(), '\n', ' ');
      return value;
    };
    if (!source.description.empty()) text += "说明=" + oneLine(source.description) + "\r\n";
    if (!source.notes.empty()) text += "用法=" + oneLine(source.notes) + "\r\n";
    // A text line that would start a new formula is kept in this one by a leading blank.
    std::size_t pos = 0;
    const std::string body(TrimBlanks(source.text));
    while (pos <= body.size()) {
      std::size_t end = body.find('\n', pos);
      if (end == std::string::npos) end = body.size();
      std::string line = body.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pos = end + 1;
      if (!line.empty() && line.front() == '[') line.insert(line.begin(), ' ');
      text += line + "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

bool WriteFormulaFile(const FormulaFile& file) {
  return platform::WriteFileAtomically(file.path, platform::Utf8ToGbk(FormatFormulaSet(file.sources)));
}

bool IsValidFormulaName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) continue;
    if (!std::isalnum(u) && c != '_') return false;
  }
  return true;
}

}  // namespace teskel
