// The document's editing operations at the selection: editing commands, the element and the table
// cell at the cursor, inserting HTML, tables, rows and columns, paragraphs, and font sizes in pixels.
#include "htmleditor/CDomDocument.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <limits>

#include <QAction>
#include <QStringList>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEnginePage>

#include "controls/OrvFileDialog.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/EditCommands.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/HtmlText.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"

namespace htmleditor {
namespace {

// The inline tags climbed over from the cursor to its block, and to its font.
constexpr const char* kParagraphClimbTags = "<FONT><A><B><U><I><EM><STRONG><NOBR><DIV>";
constexpr const char* kFontSizeClimbTags = "<A><B><U><I><EM><STRONG><NOBR>";

constexpr const char* kSpanningCellsMessage = "选中的内容不能跨越多个单元格。";
constexpr const char* kNoCellMessage = "请把光标放到表格的单元格中！";

// Editing commands that the engine's own command of that name carries out in the document.
struct EditingCommandName {
  int command;
  const char* name;
};
constexpr EditingCommandName kEditingCommandNames[] = {
    {cmd::kDelete, "delete"},           {cmd::kFontName, "fontName"},
    {cmd::kFontSize, "fontSize"},       {cmd::kJustifyFull, "justifyFull"},
    {cmd::kBackColor, "hiliteColor"},   {cmd::kBold, "bold"},
    {cmd::kForeColor, "foreColor"},     {cmd::kItalic, "italic"},
    {cmd::kJustifyCenter, "justifyCenter"}, {cmd::kJustifyLeft, "justifyLeft"},
    {cmd::kJustifyRight, "justifyRight"},   {cmd::kUnderline, "underline"},
    {cmd::kStrikeThrough, "strikeThrough"}, {cmd::kUnlink, "unlink"},
    {cmd::kHorizontalRule, "insertHorizontalRule"}, {cmd::kIndent, "indent"},
    {cmd::kOutdent, "outdent"},         {cmd::kOrderedList, "insertOrderedList"},
    {cmd::kUnorderedList, "insertUnorderedList"}, {cmd::kRemoveFormat, "removeFormat"},
};

const char* EditingCommandNameOf(int command) {
  for (const EditingCommandName& entry : kEditingCommandNames) {
    if (entry.command == command) return entry.name;
  }
  return nullptr;
}

// Commands the page carries out as the user's own actions (the clipboard, undo).
bool PageActionOf(int command, QWebEnginePage::WebAction& action) {
  switch (command) {
    case cmd::kCopy: action = QWebEnginePage::Copy; return true;
    case cmd::kCut: action = QWebEnginePage::Cut; return true;
    case cmd::kPaste: action = QWebEnginePage::Paste; return true;
    case cmd::kRedo: action = QWebEnginePage::Redo; return true;
    case cmd::kUndo: action = QWebEnginePage::Undo; return true;
    case cmd::kSelectAll: action = QWebEnginePage::SelectAll; return true;
    default: return false;
  }
}

// Commands that ask the user or need nothing of this engine.
bool IsEditorOwnCommand(int command) {
  switch (command) {
    case cmd::kSaveAs:
    case cmd::kOpen:
    case cmd::kImage:
    case cmd::kHyperlink:
    case cmd::kBrowseMode:
    case cmd::kEditMode:
    case cmd::kAutoDetectAddresses:
    case cmd::kKeepSelection:
    case cmd::kFontSizePixels:
      return true;
    default:
      return false;
  }
}

void ShowEditorError(const CHtmlEditor* editor, const char* text) {
  // A command that only ends (its editor is going) tells the user nothing; nor does one that failed
  // because the page left it unanswered (the editor says so over the page).
  if (EditorTaskCancelled()) return;
  const DomBridge* bridge = editor != nullptr ? editor->GetDocument().Bridge() : nullptr;
  if (bridge != nullptr && !bridge->AnsweredLastCall()) return;
  platform::MessageBox(editor != nullptr ? editor->GetMessageOwner() : nullptr, text,
                       {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error}, "错误");
}

// The file of the picker, or empty when it was cancelled.
std::string PickEditorFile(const CHtmlEditor* editor, bool open, const std::string& fileName, const std::string& filter) {
  if (EditorTaskCancelled()) return {};
  controls::COrvFileDialogBase dialog(open, open ? std::string() : std::string("htm"), fileName,
                                      open ? controls::ofn::kFileMustExist : controls::ofn::kOverwritePrompt, filter,
                                      editor != nullptr ? editor->GetMessageOwner() : nullptr);
  dialog.SetInitialFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
  if (dialog.DoModal() != 1) return {};
  return dialog.GetPathName();
}

}  // namespace

int FontSizeToPixels(int size) {
  static constexpr int kPixels[] = {10, 14, 16, 18, 24, 32, 48};
  return size >= 1 && size <= 7 ? kPixels[size - 1] : 0;
}

int CssLengthToPixels(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
  std::int64_t number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = std::min<std::int64_t>(number * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
  }
  if (negative) number = -number;
  const auto after = [&](std::string_view unit) { return text.size() > 1 && text.find(unit, 1) != std::string_view::npos; };
  std::int64_t pixels = number;
  if (after("pt")) {
    pixels = number * 4 / 3;
  } else if (after("mm")) {
    pixels = number * 38 / 10;
  } else if (after("cm")) {
    pixels = number * 38;
  } else if (after("pc")) {
    pixels = number * 16;
  } else if (after("in")) {
    pixels = number * 96;
  }
  return static_cast<int>(std::clamp<std::int64_t>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool CDomDocument::ExecCommand(int command, const QVariant& value, bool prompt) {
  if (!m_bridge || m_bridge->Page() == nullptr) return false;
  QWebEnginePage* page = m_bridge->Page();
  switch (command) {
    case cmd::kFontSizePixels:
      if (value.metaType().id() != QMetaType::Int) return false;
      return SetSelectionFontSize(value.toInt());
    case cmd::kKeepSelection:
    case cmd::kAutoDetectAddresses:
      return true;
    case cmd::kEditMode:
    case cmd::kBrowseMode:
      return SetDesignMode(command == cmd::kEditMode);
    case cmd::kSaveAs: {
      // The whole document, as ASCII text whose other characters are references.
      QString name = QDir::fromNativeSeparators(value.toString());
      name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
      if (name.isEmpty()) name = QStringLiteral("DhtmlEdit.htm");
      if (!prompt) return false;
      const std::string path = PickEditorFile(m_editor, false, name.toStdString(), "HTML 文件|*.htm;*.html|所有文件|*|");
      // A cancelled choice saves nothing and is no failure.
      if (path.empty()) return true;
      return platform::WriteFileAtomically(path, BstrToEscapedText(QString::fromStdString(GetDocumentHtml())));
    }
    case cmd::kOpen: {
      if (!prompt) return false;
      const std::string path = PickEditorFile(m_editor, true, {}, "HTML 文件|*.htm;*.html|所有文件|*|");
      // A cancelled choice opens nothing and is no failure.
      if (path.empty()) return true;
      QFile file(QString::fromStdString(path));
      if (!file.open(QIODevice::ReadOnly)) return false;
      // The page in the encoding it was written in (its mark, its charset, or its bytes).
      const QByteArray bytes = file.readAll();
      return LoadHtml(DecodeHtmlFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    }
    case cmd::kImage: {
      QString address = value.metaType().id() == QMetaType::QString ? value.toString() : QString();
      if (address.isEmpty() && prompt) {
        const std::string path =
            PickEditorFile(m_editor, true, {}, "图片文件|*.png;*.jpg;*.jpeg;*.gif;*.bmp|所有文件|*|");
        if (path.empty()) return true;  // cancelled: nothing inserted, nothing to report
        address = QUrl::fromLocalFile(QString::fromStdString(path)).toString();
      }
      if (address.isEmpty()) return false;
      return AnsweredTrue(m_bridge->Call(
          QStringLiteral("return document.execCommand('insertImage',false,%1);").arg(JsString(address))));
    }
    case cmd::kHyperlink: {
      // The address comes with the command (the tool bar asks for it in its link dialog).
      const QString address = value.metaType().id() == QMetaType::QString ? value.toString() : QString();
      return CreateLink(address.toStdString(), {}, {});
    }
    default:
      break;
  }
  QWebEnginePage::WebAction action{};
  if (PageActionOf(command, action)) {
    page->triggerAction(action);
    // The pasted text is cleaned by the next poll.
    if (command == cmd::kPaste && m_editor != nullptr) m_editor->StartRefreshTimer();
    return true;
  }
  const char* name = EditingCommandNameOf(command);
  if (name == nullptr) return false;
  const QString argument = value.isValid() && !value.isNull() ? JsString(VariantToText(value)) : QStringLiteral("null");
  // Font commands write FONT elements, which the editor's subset keeps.
  return AnsweredTrue(m_bridge->Call(
      QStringLiteral("document.execCommand('styleWithCSS',false,false);return document.execCommand(%1,false,%2);")
          .arg(JsString(std::string(name)), argument)));
}

int CDomDocument::QueryCommandStatus(int command) const {
  if (!m_bridge || m_bridge->Page() == nullptr) return 0;
  QWebEnginePage::WebAction action{};
  if (PageActionOf(command, action)) {
    QAction* item = m_bridge->Page()->action(action);
    return cmd::kStatusSupported | (item != nullptr && item->isEnabled() ? cmd::kStatusEnabled : 0);
  }
  if (IsEditorOwnCommand(command)) return cmd::kStatusSupported | cmd::kStatusEnabled;
  const char* name = EditingCommandNameOf(command);
  if (name == nullptr) return 0;
  const auto answer = m_bridge->Call(QStringLiteral("var n=%1;if(!document.queryCommandSupported(n))return 0;"
                                                    "var b=1;if(document.queryCommandEnabled(n))b|=2;"
                                                    "if(document.queryCommandState(n))b|=4;return b;")
                                         .arg(JsString(std::string(name))));
  return answer ? answer->toInt() : 0;
}

bool CDomDocument::GetCommandValue(int command, QVariant& value) {
  if (command == cmd::kFontSizePixels) {
    if (!IsValid()) return false;
    value = QVariant(GetSelectionFontSize());
    return true;
  }
  const char* name = EditingCommandNameOf(command);
  if (!m_bridge || name == nullptr) return false;
  const auto answer = m_bridge->Call(
      QStringLiteral("var n=%1;return document.queryCommandSupported(n)?[document.queryCommandValue(n)]:null;")
          .arg(JsString(std::string(name))));
  if (!answer || answer->toList().size() != 1) return false;
  value = answer->toList().front();
  return true;
}

void CDomDocument::QueryEditingState(const std::vector<int>& commands,
                                     std::function<void(std::optional<EditingState>)> done) {
  if (!m_bridge || m_bridge->Page() == nullptr) {
    done(std::nullopt);
    return;
  }
  // The commands the page answers go by name; the others are answered here as QueryCommandStatus does.
  QStringList names;
  std::vector<int> local(commands.size(), -1);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    QWebEnginePage::WebAction action{};
    const char* name = EditingCommandNameOf(commands[i]);
    if (PageActionOf(commands[i], action)) {
      QAction* item = m_bridge->Page()->action(action);
      local[i] = cmd::kStatusSupported | (item != nullptr && item->isEnabled() ? cmd::kStatusEnabled : 0);
    } else if (IsEditorOwnCommand(commands[i])) {
      local[i] = cmd::kStatusSupported | cmd::kStatusEnabled;
    } else if (name == nullptr) {
      local[i] = 0;
    }
    names.push_back(name != nullptr && local[i] < 0 ? JsString(std::string(name)) : QStringLiteral("''"));
  }
  // The font size climbs from the selected element (as GetSelectedElement with empty selections)
  // over the inline tags to each FONT, as GetSelectionFontSize does; the BODY rule of the embedded
  // sheet stands behind them.
  const QString script =
      QStringLiteral(
          "var d=document,N=[%1],L=%2,out=[String(d.designMode).toLowerCase()==='on',[],null,[],''];"
          "for(var i=0;i<N.length;++i){var n=N[i],b=0;if(n&&d.queryCommandSupported(n)){b=1;"
          "if(d.queryCommandEnabled(n))b|=2;if(d.queryCommandState(n))b|=4;}out[1].push(b);}"
          "if(d.queryCommandSupported('fontName'))out[2]=[String(d.queryCommandValue('fontName'))];"
          "var x=B.selected(),e=null;if(x){if(x.control)e=x.control;else{var r=x.range;"
          "if(r.startContainer===r.endContainer&&r.startContainer.nodeType===1&&r.endOffset-r.startOffset===1){"
          "var c=r.startContainer.childNodes[r.startOffset];if(c&&c.nodeType===1)e=c;}"
          "if(!e){e=r.commonAncestorContainer;if(e.nodeType!==1)e=e.parentElement;}}}"
          "while(e){var f=e;while(f&&L.indexOf('<'+f.tagName+'>')>=0)f=f.parentElement;"
          "if(!f||f.tagName!=='FONT')break;var v=f.getAttribute('size');"
          "out[3].push([f.style.getPropertyValue('font-size'),v===null?'':v]);e=f.parentElement;}"
          "var s=d.styleSheets;for(var k=0;k<s.length;++k){if(s[k].href||!s[k].ownerNode||s[k].ownerNode.tagName!=='STYLE')continue;"
          "var q=s[k].cssRules;for(var j=0;j<q.length;++j){if(typeof q[j].selectorText==='string'&&"
          "q[j].selectorText.toUpperCase()==='BODY'){out[4]=q[j].style.getPropertyValue('font-size');break;}}break;}"
          "return out;")
          .arg(names.join(QLatin1Char(',')), JsString(std::string(kFontSizeClimbTags)));
  m_bridge->CallAsync(script, [local = std::move(local), done = std::move(done)](std::optional<QVariant> answer) {
    if (!answer) {
      done(std::nullopt);
      return;
    }
    const QVariantList list = answer->toList();
    if (list.size() != 5) {
      done(std::nullopt);
      return;
    }
    EditingState state;
    state.designMode = list.at(0).toBool();
    const QVariantList bits = list.at(1).toList();
    for (std::size_t i = 0; i < local.size(); ++i) {
      state.status.push_back(local[i] >= 0 ? local[i] : bits.value(static_cast<qsizetype>(i)).toInt());
    }
    const QVariantList name = list.at(2).toList();
    state.hasFontName = name.size() == 1;
    if (state.hasFontName) state.fontName = name.front().toString().toStdString();
    for (const QVariant& font : list.at(3).toList()) {
      const QVariantList pair = font.toList();
      const int styled = CssLengthToPixels(pair.value(0).toString().toStdString());
      const int sized = FontSizeToPixels(std::atoi(pair.value(1).toString().toStdString().c_str()));
      state.fontSizePixels = styled != 0 ? styled : sized;
      if (state.fontSizePixels != 0) break;
    }
    if (state.fontSizePixels == 0) {
      state.fontSizePixels = CssLengthToPixels(list.at(4).toString().toStdString());
      if (state.fontSizePixels < 4) state.fontSizePixels = 16;
    }
    done(std::move(state));
  });
}

CDomElement CDomDocument::GetSelectedElement(bool withEmpty) const {
  if (!m_bridge) return {};
  return CDomElement(MakeHandle(
      m_bridge, m_bridge->Call(QStringLiteral("var x=B.selected();if(!x)return null;if(x.control)return B.hold(x.control);"
                                              "var r=x.range;if(!%1&&r.toString()==='')return null;"
                                              "if(r.startContainer===r.endContainer&&r.startContainer.nodeType===1&&"
                                              "r.endOffset-r.startOffset===1){var s=r.startContainer.childNodes[r.startOffset];"
                                              "if(s&&s.nodeType===1)return B.hold(s);}"
                                              "var n=r.commonAncestorContainer;if(n.nodeType!==1)n=n.parentElement;"
                                              "return B.hold(n);")
                                   .arg(withEmpty ? QStringLiteral("true") : QStringLiteral("false")))));
}

void CDomDocument::MakeImageSourcesAbsolute() const {
  if (GetUrl() == "about:blank") return;
  CDomElementCollection images;
  const int count = GetElementsByTagName("IMG", images);
  for (int i = 0; i < count; ++i) {
    const CDomImage image(GetChildAt(i, images));
    if (!image.IsValid()) continue;
    const std::string address = image.GetHref();
    if (!address.empty()) image.SetSrc(address);
  }
}

bool CDomDocument::InsertHtml(const std::string& html) const {
  if (!m_bridge) return false;
  return AnsweredTrue(m_bridge->Call(QStringLiteral("var x=B.selected();if(!x)return false;"
                                                    "if(x.control){x.control.parentNode.removeChild(x.control);"
                                                    "x=B.selected();if(!x)return false;}"
                                                    "return B.paste(x.range,%1);")
                                         .arg(JsString(html))));
}

std::string CDomDocument::GetSelectionText() const {
  if (!m_bridge) return {};
  const auto answer = m_bridge->Call(QStringLiteral("var s=window.getSelection();return s?s.toString():'';"));
  return answer && answer->metaType().id() == QMetaType::QString ? answer->toString().toStdString() : std::string();
}

bool CDomDocument::CreateLink(const std::string& address, const std::string& text, const std::string& target) const {
  if (!m_bridge) return false;
  const QString href = QString::fromStdString(address).trimmed();
  if (!IsLinkAddress(href)) return false;
  // A new link is made as an element (its text and attributes escaped by the engine) and pasted;
  // a kept selection is linked by the engine's own command, and its links then get the target.
  return AnsweredTrue(m_bridge->Call(
      QStringLiteral("var a=%1,t=%2,g=%3,s=window.getSelection();if(!s||s.rangeCount===0)return false;"
                     "var r=s.getRangeAt(0);"
                     "if(r.collapsed||(t!==''&&t!==s.toString())){var e=document.createElement('a');"
                     "e.setAttribute('href',a);if(g)e.setAttribute('target',g);e.textContent=t===''?a:t;"
                     "return B.paste(r,e.outerHTML);}"
                     "if(!document.execCommand('createLink',false,a))return false;"
                     "var k=s.rangeCount?s.getRangeAt(0):null,l=document.getElementsByTagName('A');"
                     "for(var i=0;i<l.length;++i){if(l[i].getAttribute('href')!==a||(k&&!k.intersectsNode(l[i])))continue;"
                     "if(g)l[i].setAttribute('target',g);else l[i].removeAttribute('target');}"
                     "return true;")
          .arg(JsString(href), JsString(text), JsString(target))));
}

bool CDomDocument::SurroundSelection(const std::string& prefix, const std::string& suffix) const {
  if (!m_bridge) return false;
  const auto answer = m_bridge->Call(QStringLiteral("var x=B.selected();return x?B.rangeHtml(x.range):null;"));
  if (!answer || answer->metaType().id() != QMetaType::QString || answer->toString().isEmpty()) return false;
  const std::string inner = StripTagWrapper(BstrToEscapedText(answer->toString()), "Div");
  return AnsweredTrue(m_bridge->Call(
      QStringLiteral("var x=B.selected();return x?B.paste(x.range,%1):false;").arg(JsString(prefix + inner + suffix))));
}

bool CDomDocument::InsertTable(int rows, int columns) const {
  if (rows <= 0 || columns <= 0) return false;
  std::string html = "<TABLE border=1 cellpadding=3>";
  for (int r = 0; r < rows; ++r) {
    html += "<TR>";
    for (int c = 0; c < columns; ++c) html += "<TD><P>&nbsp;</P></TD>";
    html += "</TR>";
  }
  html += "</TABLE>";
  return InsertHtml(html);
}

CDomTableCell CDomDocument::GetCurrentCell() const {
  const CDomElement element = GetSelectedElement(true);
  const std::string tag = element.GetTagName();
  if (tag == "TR" || tag == "TBODY" || tag == "TABLE") {
    ShowEditorError(m_editor, kSpanningCellsMessage);
    return {};
  }
  const CDomTableCell cell(element.FindAncestorByTag("TD"));
  if (!cell.IsValid()) ShowEditorError(m_editor, kNoCellMessage);
  return cell;
}

void CDomDocument::InsertRowAtCursor(bool below) const {
  const CDomTableCell cell = GetCurrentCell();
  if (!cell.IsValid()) return;
  const CDomTable table = cell.GetParentTable();
  if (table.IsValid()) table.InsertRow(cell.GetRowIndex() + (below ? 1 : 0), -1);
}

void CDomDocument::InsertColumnAtCursor(bool right) const {
  const CDomTableCell cell = GetCurrentCell();
  if (!cell.IsValid()) return;
  const CDomTable table = cell.GetParentTable();
  if (table.IsValid()) table.InsertColumn(cell.GetColumnIndex() + (right ? cell.GetColSpan() : 0));
}

CDomElement CDomDocument::EnsureParagraph(const CDomElement& element) const {
  const CDomElement block = element.FindAncestorNotIn(kParagraphClimbTags);
  if (!block.IsValid()) return {};
  const std::string tag = block.GetTagName();
  if (tag == "P") return block;
  block.SetInnerHtml("<P>" + block.GetInnerHtml() + "</P>");
  if (tag == "BODY" || tag == "TBODY") return {};
  return block;
}

int CDomDocument::GetSelectedParagraphs(std::vector<CDomElement>& paragraphs) const {
  if (!m_bridge) return 0;
  const auto answer = m_bridge->Call(QStringLiteral(
      "var x=B.selected();if(!x)return null;if(x.control)return [B.hold(x.control)];"
      "if(B.rangeHtml(x.range)!=='')return [];"
      "var n=x.range.commonAncestorContainer;if(n.nodeType!==1)n=n.parentElement;return [B.hold(n)];"));
  if (!answer) return static_cast<int>(paragraphs.size());
  for (const QVariant& token : answer->toList()) {
    const CDomElement paragraph = EnsureParagraph(CDomElement(MakeHandle(m_bridge, token)));
    if (paragraph.IsValid()) paragraphs.push_back(paragraph);
  }
  return static_cast<int>(paragraphs.size());
}

int CDomDocument::GetSelectionFontSize() {
  CDomElement element = GetSelectedElement(true);
  // Each FONT passed over leaves its parent for the next round; a document is finite.
  while (element.IsValid()) {
    const CDomElement font = element.FindAncestorNotIn(kFontSizeClimbTags);
    if (!font.IsValid() || font.GetTagName() != "FONT") break;
    const int styled = CssLengthToPixels(font.GetStyle().GetProperty(kFontSize));
    if (styled != 0) return styled;
    const int sized = FontSizeToPixels(std::atoi(font.GetAttribute("size").c_str()));
    if (sized != 0) return sized;
    element = font.GetParent();
  }
  return GetBodyFontSize();
}

int CDomDocument::GetBodyFontSize() {
  if (m_bodyFontSize < 4) {
    // Read without making a sheet where there is none.
    const CDomStyleSheet sheet = FindEmbeddedSheet();
    m_bodyFontSize = sheet.IsValid() ? CssLengthToPixels(sheet.FindRuleStyle("BODY").GetProperty(kFontSize)) : 0;
    if (m_bodyFontSize < 4) m_bodyFontSize = 16;
  }
  return m_bodyFontSize;
}

bool CDomDocument::SetSelectionFontSize(int pixels) {
  if (pixels <= 0) return false;
  if (!ExecCommand(cmd::kFontSize, QStringLiteral("7"), true)) return false;
  const CDomElement font = GetSelectedElement(true).FindAncestorNotIn(kFontSizeClimbTags);
  if (!font.IsValid()) return false;
  // Only the FONTs the selection touches: the climb may end at a block that holds others.
  return AnsweredTrue(font.GetElementPtr()->Call(
      QStringLiteral("var x=B.selected();if(!x)return false;var r=x.range,px=%1,st=[o];"
                     "while(st.length){var e=st.pop();if(e.tagName==='FONT'&&e.getAttribute('size')&&r.intersectsNode(e)){"
                     "e.removeAttribute('size');e.style.fontSize=px;}"
                     "for(var c=e.lastElementChild;c;c=c.previousElementSibling)st.push(c);}return true;")
          .arg(JsString(std::to_string(static_cast<unsigned>(pixels)) + "px"))));
}

void CDomDocument::ReplaceFontSizeAttribute(const CDomElement& element, const std::string& sizeText) const {
  if (!element.IsValid()) return;
  element.GetElementPtr()->Call(
      QStringLiteral("var px=%1,st=[o];while(st.length){var e=st.pop();"
                     "if(e.tagName==='FONT'&&e.getAttribute('size')){e.removeAttribute('size');e.style.fontSize=px;}"
                     "for(var c=e.lastElementChild;c;c=c.previousElementSibling)st.push(c);}return true;")
          .arg(JsString(sizeText)));
}

}  // namespace htmleditor
