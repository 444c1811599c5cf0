#include "info/browse/PimReplaceText.h"

#include <QtCore/QByteArray>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

#include <cstdio>
#include <memory>

#include "childframe/LeftInfoPage.h"
#include "formula/compiler/FormulaText.h"
#include "foundation/HttpDownloader.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"

namespace info {
namespace {

constexpr std::size_t kPimFetchPiece = 1023;
// The longest single wait of a transfer between two looks at its stop check.
constexpr int kPimWaitSliceMs = 50;
constexpr std::size_t kPimMaxHeaderBytes = 64 * 1024;
// The request's header block, exactly as it goes out (40 characters).
constexpr std::string_view kPimHeaderBlock = "Accept:   */*   User-Agent:HttpClient   ";

std::string PimTrimAscii(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r' || text[begin] == '\n')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return std::string(text.substr(begin, end - begin));
}

void PimShowFetchError(bool show, std::string_view text) {
  if (show) platform::MessageBox(nullptr, text);
}

// The Content-Length of a header block: -1 when missing or not a plain decimal number that fits
// 32 bits.
std::int64_t PimContentLength(std::string_view headers) {
  std::size_t pos = 0;
  while (pos < headers.size()) {
    std::size_t end = headers.find("\r\n", pos);
    if (end == std::string_view::npos) end = headers.size();
    const std::string_view line = headers.substr(pos, end - pos);
    pos = end + 2;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (formula::ToUpperAscii(PimTrimAscii(line.substr(0, colon))) != "CONTENT-LENGTH") continue;
    const std::string value = PimTrimAscii(line.substr(colon + 1));
    if (value.empty() || value.size() > 10) return -1;
    std::int64_t number = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return -1;
      number = number * 10 + (c - '0');
    }
    return number > 0x7fffffff ? -1 : number;
  }
  return -1;
}

// The value of a header (the first of its name), trimmed; "" when missing.
std::string PimHeaderValue(std::string_view headers, std::string_view name) {
  std::size_t pos = 0;
  while (pos < headers.size()) {
    std::size_t end = headers.find("\r\n", pos);
    if (end == std::string_view::npos) end = headers.size();
    const std::string_view line = headers.substr(pos, end - pos);
    pos = end + 2;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (formula::ToUpperAscii(PimTrimAscii(line.substr(0, colon))) == formula::ToUpperAscii(name)) {
      return PimTrimAscii(line.substr(colon + 1));
    }
  }
  return {};
}

// Closes the file on every way out; removes it when the transfer did not end well.
struct PimFetchFile {
  std::FILE* file = nullptr;
  std::string path;
  bool keep = false;
  ~PimFetchFile() {
    if (file == nullptr) return;
    std::fclose(file);
    if (!keep) std::remove(path.c_str());
  }
};

}  // namespace

std::string DescribeFetchStatus(int status) {
  if (status <= 0) return "服务器没有回答";
  return "服务器回答 " + std::to_string(status) + " (" + foundation::GetHttpStatusText(status) + ")";
}

WebFetchEnd FetchFromWeb(std::string_view url, const std::string& filePath, const WebFetchOptions& options,
                         std::string& text, WebFetchAnswer* answer) {
  text.clear();
  if (answer != nullptr) *answer = WebFetchAnswer();
  // 1. The address.
  if (url.size() <= 4) {
    PimShowFetchError(options.showErrors, "URL格式错误！");
    return WebFetchEnd::kFailed;
  }
  if (formula::ToUpperAscii(url.substr(0, 4)) == "URL:") url.remove_prefix(5);
  try {
    // 2. Server, object and port; only http.
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 ||
        parsed.host().isEmpty()) {
      PimShowFetchError(options.showErrors, "URL出错!");
      return WebFetchEnd::kFailed;
    }
    const int port = parsed.port(80);
    QByteArray object = parsed.path(QUrl::FullyEncoded).toUtf8();
    if (object.isEmpty()) object = "/";
    if (parsed.hasQuery()) object += "?" + parsed.query(QUrl::FullyEncoded).toUtf8();

    // Every wait is cut into short ones, so that a stop asked meanwhile ends the transfer at once,
    // not when a server that does not answer has timed out.
    bool stopped = false;
    const auto await = [&](const auto& wait) {
      for (int waited = 0; waited < options.timeoutMs; waited += kPimWaitSliceMs) {
        if (wait(std::min(kPimWaitSliceMs, options.timeoutMs - waited))) return true;
        if (options.stopRequested && options.stopRequested()) {
          stopped = true;
          return false;
        }
      }
      return false;
    };
    const auto end = [&stopped] { return stopped ? WebFetchEnd::kStopped : WebFetchEnd::kFailed; };
    // 3. The request: POST, no body, redirections not followed.
    QTcpSocket socket;
    socket.connectToHost(parsed.host(), static_cast<quint16>(port));
    if (!await([&socket](int ms) { return socket.waitForConnected(ms); })) return end();
    QByteArray request = "POST " + object + " HTTP/1.1\r\nHost: " + parsed.host().toUtf8();
    if (port != 80) request += ":" + QByteArray::number(port);
    request += "\r\n";
    request += QByteArray(kPimHeaderBlock.data(), static_cast<qsizetype>(kPimHeaderBlock.size())) + "\r\n";
    request += "Content-Length: 0\r\nConnection: close\r\n\r\n";
    socket.write(request);
    if (!await([&socket](int ms) { return socket.bytesToWrite() == 0 || socket.waitForBytesWritten(ms); })) return end();

    // The status line and headers.
    std::string head;
    std::size_t headEnd = std::string::npos;
    while ((headEnd = head.find("\r\n\r\n")) == std::string::npos) {
      if (head.size() > kPimMaxHeaderBytes) return WebFetchEnd::kFailed;
      if (socket.bytesAvailable() == 0 && !await([&socket](int ms) { return socket.waitForReadyRead(ms); })) return end();
      const QByteArray more = socket.readAll();
      head.append(more.constData(), static_cast<std::size_t>(more.size()));
    }
    std::string pending = head.substr(headEnd + 4);
    head.resize(headEnd);
    int status = 0;
    if (head.size() < 12 || head.compare(0, 5, "HTTP/") != 0 ||
        std::sscanf(head.c_str() + head.find(' '), " %d", &status) != 1) {
      return WebFetchEnd::kFailed;
    }
    const std::string_view headers = std::string_view(head).substr(head.find("\r\n") + 2);
    if (answer != nullptr) {
      answer->status = status;
      answer->contentType = PimHeaderValue(headers, "Content-Type");
    }
    // 4. Refused and redirected answers fail without a message.
    if (status == 401 || status == 301 || status == 302 || status == 303) return WebFetchEnd::kFailed;
    // An error page is no document: the failure and its status are what the caller gets.
    if (status < 200 || status > 299) {
      PimShowFetchError(options.showErrors, "下载失败：" + DescribeFetchStatus(status));
      return WebFetchEnd::kFailed;
    }
    // 5. The announced total.
    const std::int64_t announced = PimContentLength(headers);
    if (announced < 0) return WebFetchEnd::kFailed;
    if (options.maxBytes > 0 && announced > options.maxBytes) {
      PimShowFetchError(options.showErrors, "文件太大（" + std::to_string(announced) + " 字节），没有下载。");
      return WebFetchEnd::kFailed;
    }
    FetchProgress progress{static_cast<std::int32_t>(announced), 0};
    if (options.progress) options.progress(progress);
    // 6. The file.
    PimFetchFile file;
    if (!filePath.empty()) {
      file.path = filePath;
      file.file = std::fopen(filePath.c_str(), "wb");
      if (file.file == nullptr) {
        PimShowFetchError(options.showErrors, "无法创建文件,文件是否打开?");
        return WebFetchEnd::kFailed;
      }
    }
    // 7. The body, piece by piece, never past the announced total.
    const std::int64_t keepLimit = std::min<std::int64_t>(announced, kMaxKeptBodyBytes);
    std::int64_t received = 0;
    char piece[kPimFetchPiece];
    std::size_t pendingUsed = 0;
    while (received < announced) {
      if (options.stopRequested && options.stopRequested()) return WebFetchEnd::kStopped;
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(kPimFetchPiece, announced - received));
      std::size_t got = 0;
      if (pendingUsed < pending.size()) {
        got = std::min(want, pending.size() - pendingUsed);
        std::copy_n(pending.data() + pendingUsed, got, piece);
        pendingUsed += got;
      } else {
        if (socket.bytesAvailable() == 0 && !await([&socket](int ms) { return socket.waitForReadyRead(ms); })) {
          if (stopped) return WebFetchEnd::kStopped;
          break;
        }
        const qint64 read = socket.read(piece, static_cast<qint64>(want));
        if (read <= 0) break;
        got = static_cast<std::size_t>(read);
      }
      if (file.file != nullptr && std::fwrite(piece, 1, got, file.file) != got) return WebFetchEnd::kFailed;
      if (options.keepText && static_cast<std::int64_t>(text.size()) < keepLimit) {
        text.append(piece, static_cast<std::size_t>(
                               std::min<std::int64_t>(static_cast<std::int64_t>(got), keepLimit - static_cast<std::int64_t>(text.size()))));
      }
      received += static_cast<std::int64_t>(got);
      progress.received = static_cast<std::int32_t>(received);
      if (options.progress) options.progress(progress);
    }
    // A body cut short is no document: nothing is reported as received and its file goes.
    if (received < announced) {
      text.clear();
      return WebFetchEnd::kFailed;
    }
    // 8. Close.
    if (file.file != nullptr && std::fflush(file.file) != 0) return WebFetchEnd::kFailed;
    file.keep = true;
    return WebFetchEnd::kDone;
  } catch (...) {
    // 9. Any exception ends the transfer without a result.
    text.clear();
    return WebFetchEnd::kFailed;
  }
}

std::string CPimReplaceText::GetFromWeb(std::string_view url, const std::string& filePath, bool showErrors,
                                        platform::WindowHandle notify, bool keepText, WebFetchAnswer* answer) {
  WebFetchOptions options;
  options.showErrors = showErrors;
  options.keepText = keepText;
  if (notify != 0) {
    const platform::MessageId message = frame::CommDataMessage();
    options.progress = [notify, message](const FetchProgress& record) {
      FetchProgress copy = record;
      platform::SendMessage(notify, message, kFetchProgressCode, reinterpret_cast<platform::LParam>(&copy));
    };
  }
  std::string text;
  if (FetchFromWeb(url, filePath, options, text, answer) != WebFetchEnd::kDone) return {};
  return keepText ? text : std::string("1");
}

int CPimReplaceText::WriteTextFile(std::string_view text, const std::string& path) {
  return childframe::WriteTextFile(text, path);
}

std::string StyleTemplatePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "Style_HTML.dat";
}

std::string CPimReplaceText::LoadStyleTemplate(std::string_view tag, const std::string& path) {
  if (tag.empty()) return {};
  std::string bytes;
  if (platform::ReadWholeFile(path.empty() ? StyleTemplatePath() : path, bytes, std::size_t{4} << 20) !=
      platform::FileReadResult::kOk) {
    return {};
  }
  const std::string text = platform::GbkToUtf8(bytes);
  const std::size_t at = text.find(tag);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + tag.size();
  const std::size_t end = text.find("[END]", begin);
  if (end == std::string::npos) return {};
  return text.substr(begin, end - begin);
}

std::string CPimReplaceText::ReplaceText(std::string_view find, std::string_view replacement, std::string_view text) {
  if (text.empty() || find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t at; (at = text.find(find, pos)) != std::string_view::npos; pos = at + find.size()) {
    out.append(text.substr(pos, at - pos));
    out.append(replacement);
  }
  out.append(text.substr(pos));
  return out;
}

int CPimReplaceText::SplitFields(std::string_view text, std::string_view separator, std::vector<std::string>& fields) {
  fields.clear();
  if (separator.empty() || text == separator || separator.size() >= text.size() ||
      text.find(separator) == std::string_view::npos) {
    return 0;
  }
  std::string whole(text);
  if (whole.size() < separator.size() || whole.compare(whole.size() - separator.size(), separator.size(), separator) != 0) {
    whole.append(separator);
  }
  std::size_t pos = 0;
  for (std::size_t at; (at = whole.find(separator, pos)) != std::string::npos; pos = at + separator.size()) {
    fields.push_back(whole.substr(pos, at - pos));
  }
  return static_cast<int>(fields.size());
}

std::string EscapeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// The report list's columns that the table knows, by their index in the header (-1: absent).
struct PimReportColumns {
  int wj = -1, bt = -1, wzwj = -1, lx = -1;
  std::vector<std::string> keys;  // every column's trimmed, upper-cased key
};

const char* PimHeaderLabel(const std::string& key) {
  if (key == "BT") return "标题";
  if (key == "WZWJ") return "附件";
  if (key == "BBRQ") return "日期";
  if (key == "CC") return "出处";
  if (key == "ZZ") return "作者";
  if (key == "PJ") return "评级";
  if (key == "CODE") return "代码";
  if (key == "JC") return "名称";
  return nullptr;
}

bool PimIsPlainCellKey(const std::string& key) {
  return key == "BBRQ" || key == "CC" || key == "ZZ" || key == "PJ" || key == "CODE" || key == "JC";
}

bool PimStopAsked(const ReportBuildContext& context) {
  if (context.state == nullptr) return false;
  const std::int32_t state = context.state->load();
  return state == 3 || state == 4;
}

void PimSetStatus(const ReportBuildContext& context, const std::string& text) {
  if (context.setStatus) context.setStatus(text);
}

const std::string& PimFieldAt(const std::vector<std::string>& fields, int index) {
  static const std::string kEmpty;
  return index >= 0 && static_cast<std::size_t>(index) < fields.size() ? fields[static_cast<std::size_t>(index)] : kEmpty;
}

}  // namespace

std::string BuildReportHtml(std::string_view listText, std::string_view fileUrlTemplate, ReportBuildContext& context) {
  using R = CPimReplaceText;
  // 1.
  if (PimStopAsked(context)) return {};
  PimSetStatus(context, "获取标题数据0%...");
  // 2. The lines.
  std::vector<std::string> lines;
  formula::SplitText(listText, "\r\n", lines);
  if (lines.size() < 2) {
    PimSetStatus(context, "没有相应的标题数据！");
    return {};
  }
  // 3. The header's columns.
  std::vector<std::string> header;
  formula::SplitText(lines[0], ",", header);
  if (header.size() <= 3) {
    PimSetStatus(context, "没有相应的标题数据！");
    return {};
  }
  // 4. Known keys and the header cells.
  const std::string titleCell = R::LoadStyleTemplate("[TABLE_TITLETD]", context.templatePath);
  PimReportColumns columns;
  std::string headerCells;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string key = formula::ToUpperAscii(PimTrimAscii(header[i]));
    columns.keys.push_back(key);
    const int index = static_cast<int>(i);
    if (key == "WJ" && columns.wj < 0) columns.wj = index;
    if (key == "BT" && columns.bt < 0) columns.bt = index;
    if (key == "WZWJ" && columns.wzwj < 0) columns.wzwj = index;
    if (key == "LX" && columns.lx < 0) columns.lx = index;
    if (const char* label = PimHeaderLabel(key)) {
      headerCells += R::ReplaceText("@@@CODE@@@", label, titleCell) + "\r\n";
    }
    if (PimStopAsked(context)) return {};
  }
  // 5.
  if (columns.bt < 0 || columns.wj < 0) {
    PimSetStatus(context, "没有相应的标题数据！");
    return {};
  }
  // 6.
  const std::string codeCell = R::LoadStyleTemplate("[TABLE_CODETD]", context.templatePath);
  const std::string hrefCell = R::LoadStyleTemplate("[TABLE_HREFTD]", context.templatePath);
  const std::string rowTemplate = R::LoadStyleTemplate("[TABLE_TR]", context.templatePath);
  const std::string headerRow = R::ReplaceText("@@@CODE@@@", headerCells, rowTemplate);
  context.rowCounter = 1;
  const int columnCount = static_cast<int>(header.size());
  const std::size_t lineCount = lines.size();

  std::string rows;
  bool continuing = false;
  std::size_t recordStart = 0;
  for (std::size_t i = 1; i < lineCount; ++i) {
    // 7.
    if (PimStopAsked(context)) return {};
    PimSetStatus(context, "获取标题数据" + std::to_string(i * 100 / lineCount) + "%...");
    std::string record;
    if (continuing) {
      for (std::size_t j = recordStart; j <= i; ++j) record += lines[j];
    } else {
      record = lines[i];
    }
    // 8. A quoted title (and a quoted file id before it).
    std::string title, fileId;
    bool idTaken = false;
    {
      std::vector<std::string> pieces;
      const int count = R::SplitFields(R::ReplaceText("\"\"\"", "\"\"", record), "\"", pieces);
      if (count >= 2) {
        std::vector<std::string> raw;
        R::SplitFields(record, ",", raw);
        const bool rawIdQuoted = PimFieldAt(raw, columns.wj).find('"') != std::string::npos;
        for (int j = 1; j + 1 < count; ++j) {
          const std::string& piece = pieces[static_cast<std::size_t>(j)];
          if (columns.wj < columns.bt && !idTaken && !piece.empty() && rawIdQuoted) {
            fileId = piece;
            idTaken = true;
            ++j;  // the piece between the id and the title
          } else {
            title += piece.empty() ? std::string("\"\"") : piece;
          }
        }
      }
    }
    std::string rest = record;
    if (!title.empty()) rest = R::ReplaceText(title, "", rest);
    if (idTaken && !fileId.empty()) rest = R::ReplaceText(fileId, "", rest);
    std::vector<std::string> fields;
    const int fieldCount = R::SplitFields(rest, ",", fields);
    // 9. The record's length.
    if (fieldCount + 1 < columnCount) {
      if (!continuing) {
        continuing = true;
        recordStart = i;
      }
      continue;
    }
    if (fieldCount > columnCount && continuing) {
      continuing = false;
      --i;  // the current line again, as a record of its own
      continue;
    }
    continuing = false;
    // 10.
    if (title.empty()) title = PimFieldAt(fields, columns.bt);
    if (!idTaken) fileId = PimFieldAt(fields, columns.wj);
    if (title.empty()) continue;
    std::string type = columns.lx >= 0 ? PimFieldAt(fields, columns.lx) : std::string();
    if (type.empty()) type = "0";
    // 11. The cells, in the header's order.
    std::string cells;
    for (int l = 0; l < columnCount; ++l) {
      const std::string& key = columns.keys[static_cast<std::size_t>(l)];
      if (PimIsPlainCellKey(key)) {
        cells += R::ReplaceText("@@@CODE@@@", EscapeHtmlText(PimFieldAt(fields, l)), codeCell) + "\r\n";
      } else if (key == "BT" && l == columns.bt) {
        if (fileId.empty()) continue;
        const std::string link = R::ReplaceText("[WJ]", fileId, fileUrlTemplate) + "&" + std::string(kReportLinkMarker) +
                                 "&" + fileId + "&" + type;
        std::string cell = R::ReplaceText("@@@CODE@@@", EscapeHtmlText(title), hrefCell);
        cells += R::ReplaceText("@@@HREFADDRESS@@@", EscapeHtmlText(link), cell) + "\r\n";
      } else if (key == "WZWJ") {
        cells += R::ReplaceText("@@@CODE@@@", "", codeCell) + "\r\n";
      }
    }
    // 12.
    cells = R::ReplaceText("@@@CLASS@@@", context.rowCounter % 2 != 0 ? "lb5" : "lb6", cells);
    ++context.rowCounter;
    rows += R::ReplaceText("@@@CODE@@@", cells, rowTemplate) + "\r\n";
  }
  // 13.
  return headerRow + rows;
}

}  // namespace info
