#include "info/browse/DownloadKinds.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

#include <algorithm>
#include <cstring>

#include "platform/ProgramFolder.h"

namespace info {
namespace {

enum class Family { kText, kHtml, kPdf, kOffice, kOpenXml, kRtf };

struct DocumentKind {
  const char* suffix;  // lower case
  Family family;
};

// The document kinds that are opened: what the information service and the report pages link.
constexpr DocumentKind kDocumentKinds[] = {
    {".txt", Family::kText},     {".htm", Family::kHtml},     {".html", Family::kHtml},
    {".pdf", Family::kPdf},      {".doc", Family::kOffice},   {".xls", Family::kOffice},
    {".docx", Family::kOpenXml}, {".xlsx", Family::kOpenXml}, {".rtf", Family::kRtf},
};

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The text after a byte-order mark and leading white space.
std::string_view TextStart(std::string_view text) {
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  return text;
}

// Text a desktop's opener would read as a text (or a page): no zero bytes (programs and archives
// have them in their first bytes), and not a text that the desktop runs rather than shows (a script,
// a desktop entry), which the opener recognises by its first line whatever the name says.
bool LooksLikeText(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  const std::string start = LowerAscii(TextStart(text).substr(0, 64));
  return !StartsWith(start, "#!") && !StartsWith(start, "[desktop entry]");
}

bool HasBytesOf(Family family, std::string_view bytes) {
  static constexpr char kCompound[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  switch (family) {
    case Family::kText:
    case Family::kHtml: return LooksLikeText(bytes);
    case Family::kPdf: return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
    case Family::kOffice: return StartsWith(bytes, std::string_view(kCompound, 8)) || StartsWith(bytes, "{\\rtf");
    case Family::kOpenXml:
      return StartsWith(bytes, "PK\x03\x04") && bytes.find("[Content_Types].xml") != std::string_view::npos;
    case Family::kRtf: return StartsWith(bytes, "{\\rtf");
  }
  return false;
}

// Whether the content type a server named speaks against the kind: a type the desktop runs rather
// than shows (an application entry, a script, a program, an archive of code). Servers often name
// documents with a general or a wrong type; such a type says nothing, the bytes decide.
bool TypeRefused(std::string_view contentType) {
  std::string type = LowerAscii(contentType.substr(0, contentType.find(';')));
  type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
  for (const char* runnable : {"application/x-desktop", "application/x-shellscript", "application/x-sh", "text/x-sh",
                               "application/x-executable", "application/x-elf", "application/x-msdownload",
                               "application/x-ms-dos-executable", "application/vnd.microsoft.portable-executable",
                               "application/java-archive", "application/x-java-archive", "application/x-msi",
                               "application/x-perl", "text/x-python", "application/x-python-code",
                               "application/vnd.debian.binary-package", "application/x-rpm"}) {
    if (type == runnable) return true;
  }
  return false;
}

}  // namespace

DocumentCheck CheckOpenableDocument(std::string_view fileName, std::span<const std::byte> head, std::string_view contentType) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return DocumentCheck::kNotADocumentKind;
  const std::string suffix = LowerAscii(fileName.substr(dot));
  const auto kind = std::find_if(std::begin(kDocumentKinds), std::end(kDocumentKinds),
                                 [&suffix](const DocumentKind& k) { return suffix == k.suffix; });
  if (kind == std::end(kDocumentKinds)) return DocumentCheck::kNotADocumentKind;
  const std::string_view bytes = AsText(head.first(std::min(head.size(), kDocumentCheckBytes)));
  if (!HasBytesOf(kind->family, bytes) || TypeRefused(contentType)) return DocumentCheck::kContentMismatch;
  return DocumentCheck::kOpenable;
}

std::string DescribeDocumentCheck(DocumentCheck check) {
  switch (check) {
    case DocumentCheck::kOpenable: return {};
    case DocumentCheck::kNotADocumentKind: return "不是可以直接打开的文档类型";
    case DocumentCheck::kContentMismatch: return "内容与文件类型不符";
  }
  return {};
}

std::string KeptDownloadFolder() { return platform::ProgramFolder() + "Download/"; }

std::string PlainDownloadName(std::string_view name) {
  // The last part of a path-like name; nothing of it may lead out of the folder or hide the file.
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || std::strchr(":*?\"<>|", c) != nullptr) continue;
    out.push_back(c);
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  // Cut to 120 bytes, never inside a UTF-8 character.
  if (out.size() > 120) {
    std::size_t cut = 120;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out.empty() ? std::string("download") : out;
}

std::string NewKeptDownloadPath(std::string_view name) {
  const QString folder = QString::fromStdString(KeptDownloadFolder());
  if (!QDir().mkpath(folder)) return {};
  const QString plain = QString::fromStdString(PlainDownloadName(name));
  const QFileInfo parts(plain);
  const QString suffix = parts.suffix().isEmpty() ? QString() : QStringLiteral(".") + parts.suffix();
  const QString base = suffix.isEmpty() ? plain : plain.left(plain.size() - suffix.size());
  QString candidate = folder + plain;
  for (int n = 1; QFileInfo::exists(candidate) && n < 10000; ++n) {
    candidate = folder + base + QStringLiteral("(%1)").arg(n) + suffix;
  }
  return QFileInfo::exists(candidate) ? std::string() : candidate.toStdString();
}

}  // namespace info
