// The "HTML Format" clipboard block and the copy of the editor's selection.
#include "htmleditor/CDomDocument.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "htmleditor/HtmlText.h"

namespace htmleditor {
namespace {

constexpr std::string_view kHtmlFormatHead =
    "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\nEndFragment:00000000\r\n"
    "<html><body>\r\n<!--StartFragment -->\r\n";
constexpr std::string_view kHtmlFormatTail = "\r\n<!--EndFragment-->\r\n</body>\r\n</html>";
// Every number has eight digits: a longer block could not say where it ends.
constexpr std::size_t kLargestHtmlFormatBlock = 99999999;

// Writes the number over the eight zeros after "key:"; false when the key is not there.
bool WriteHtmlFormatNumber(std::string& block, std::string_view key, std::size_t number) {
  const std::size_t at = block.find(key);
  if (at == std::string::npos || at + key.size() + 9 > block.size()) return false;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08u", static_cast<unsigned>(number));
  block.replace(at + key.size() + 1, 8, digits, 8);
  block[at + key.size() + 9] = '\r';
  return true;
}

}  // namespace

std::string BuildHtmlFormatBlock(std::string_view fragment) {
  // The block is zero-terminated text: a fragment ends at its first zero.
  fragment = fragment.substr(0, std::min(fragment.size(), fragment.find('\0')));
  if (kHtmlFormatHead.size() + fragment.size() + kHtmlFormatTail.size() > kLargestHtmlFormatBlock) return {};
  std::string block;
  block.reserve(fragment.size() + 400);
  block.append(kHtmlFormatHead).append(fragment).append(kHtmlFormatTail);
  const std::size_t startHtml = block.find("<html>");
  const std::size_t startFragment = block.find("<!--StartFrag");
  const std::size_t endFragment = block.find("<!--EndFrag");
  if (!WriteHtmlFormatNumber(block, "StartHTML", startHtml) || !WriteHtmlFormatNumber(block, "EndHTML", block.size()) ||
      !WriteHtmlFormatNumber(block, "StartFragment", startFragment) ||
      !WriteHtmlFormatNumber(block, "EndFragment", endFragment)) {
    return {};
  }
  return block;
}

std::int32_t CopyHtmlToClipboard(std::string_view fragment, const std::string& text) {
  const std::string block = BuildHtmlFormatBlock(fragment);
  if (block.empty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return kClipboardFailed;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return kClipboardFailed;
  auto* data = new QMimeData;
  // The block whole, with its terminating zero, as programs that read this format expect it.
  data->setData(QStringLiteral("HTML Format"), QByteArray(block.c_str(), static_cast<qsizetype>(block.size() + 1)));
  const std::size_t startHtml = block.find("<html>");
  data->setHtml(QString::fromLatin1(block.substr(startHtml)));
  data->setText(QString::fromStdString(text));
  clipboard->setMimeData(data);
  return 0;
}

std::int32_t CDomDocument::BuildClipboardHtml() const {
  if (!m_bridge) return kClipboardFailed;
  const auto answer = m_bridge->Call(QStringLiteral(
      "var x=B.selected();if(!x)return null;"
      "if(x.control)return [x.control.outerHTML,x.control.innerText||''];"
      "return [B.rangeHtml(x.range),x.range.toString()];"));
  if (!answer) return kClipboardFailed;
  const QVariantList parts = answer->toList();
  if (parts.size() != 2) return kClipboardFailed;
  const QString html = parts.at(0).toString();
  const QString text = parts.at(1).toString();
  if (html.isEmpty() && text.isEmpty()) return kClipboardFailed;
  return CopyHtmlToClipboard(BstrToEscapedText(html), text.toStdString());
}

}  // namespace htmleditor
