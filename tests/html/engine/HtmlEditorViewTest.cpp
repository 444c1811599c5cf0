// The HTML editor view on the real engine: creation over a placeholder, the start document and the
// notifications, the shortcuts typed into the view, editing at the cursor, font sizes, the source
// view, pasting, copying as "HTML Format" and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>
#include <QWebEngineView>
#include <QWidget>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHtmlServerWnd.h"
#include "htmleditor/CHtmlSourceEdit.h"
#include "htmleditor/DomBridge.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/EditCommands.h"
#include "htmleditor/TagFilter.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"

namespace {

namespace cmd = htmleditor::cmd;

template <typename Done>
bool WaitUntil(Done done, int ms = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return true;
}

// The owner window: keeps the codes of the editor's notifications in the order they arrive.
class EditorOwner : public platform::Window {
 public:
  std::vector<int> codes;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == htmleditor::kEditorNotifyMessage) {
      codes.push_back(static_cast<int>(wParam));
      return 0;
    }
    return Window::OnMessage(message, wParam, lParam);
  }
};

class HtmlEditorView : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.resize(640, 480);
    placeholder = new QWidget(&parent);
    placeholder->setGeometry(10, 20, 400, 300);
    parent.show();
    idBase = htmleditor::CHtmlEditor::NextIdBase();
  }

  void Create(bool bodyOnly = false) {
    ASSERT_TRUE(editor.CreateEditor(placeholder, owner.Handle(), &parent, bodyOnly, true, true));
    ASSERT_TRUE(WaitUntil([&] { return editor.IsEditorReady() && editor.IsReady() && !htmleditor::EditorTaskPending(); }));
  }

  std::string Js(const std::string& body) {
    const auto answer = htmleditor::DomBridge::ForPage(editor.View()->page())->Call(QString::fromStdString(body), 30000);
    return answer ? answer->toString().toStdString() : std::string("<failed>");
  }
  std::string Body() { return Js("return document.body.innerHTML;"); }

  // Loads a body and waits until the poll after it has cleaned it.
  void LoadBody(const std::string& body) {
    ASSERT_TRUE(editor.GetDocument().LoadHtml("<HTML><HEAD></HEAD><BODY>" + body + "</BODY></HTML>"));
    ASSERT_TRUE(WaitUntil([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  }

  // Puts the cursor at the start of the element's first text, or selects the element's contents
  // (`contents`) or the element itself (`node`).
  void Select(const std::string& id, const char* how = "cursor") {
    ASSERT_EQ(Js("var e=document.getElementById('" + id + "'),r=document.createRange(),h='" + how +
                 "';if(h==='node')r.selectNode(e);else if(h==='contents')r.selectNodeContents(e);"
                 "else{var t=e;while(t.firstChild)t=t.firstChild;r.setStart(t,0);r.collapse(true);}"
                 "var s=getSelection();s.removeAllRanges();s.addRange(r);return 'ok';"),
              "ok");
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    QWidget* target = editor.View()->focusProxy();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    // The editor's keys run as tasks that go on in the page's answers.
    ASSERT_TRUE(WaitUntil([] { return !htmleditor::EditorTaskPending(); }));
  }

  QWidget parent;
  QWidget* placeholder = nullptr;
  EditorOwner owner;
  htmleditor::CHtmlEditor editor;
  int idBase = 0;
};

TEST_F(HtmlEditorView, TakesThePlaceholdersPlaceWithTheStartDocumentAndTellsTheOwner) {
  Create();
  EXPECT_EQ(editor.SourcePaneId(), idBase + 55553);
  EXPECT_EQ(editor.ViewId(), idBase + 55554);
  EXPECT_EQ(editor.PollTimerId(), idBase + 5006);
  // The next editor takes the next ids, also when its creation fails.
  htmleditor::CHtmlEditor failed;
  EXPECT_FALSE(failed.CreateEditor(nullptr, 0, nullptr, false, true, true));
  EXPECT_EQ(failed.SourcePaneId(), idBase + 55554);
  EXPECT_EQ(failed.ViewId(), idBase + 55555);
  EXPECT_EQ(failed.PollTimerId(), idBase + 5007);
  EXPECT_EQ(htmleditor::CHtmlEditor::NextIdBase(), idBase + 2);
  // Made by its class name, as a window that owns nothing yet.
  ASSERT_TRUE(htmleditor::RegisterHtmlEditorClass());
  const std::unique_ptr<platform::CObject> byName = platform::CreateObjectByName("CHtmlEditor");
  ASSERT_NE(byName, nullptr);
  EXPECT_STREQ(byName->ClassName(), "CHtmlEditor");
  EXPECT_FALSE(dynamic_cast<htmleditor::CHtmlEditor&>(*byName).IsReady());

  EXPECT_FALSE(placeholder->isVisible());
  EXPECT_EQ(editor.View()->geometry(), QRect(10, 20, 400, 300));
  EXPECT_EQ(editor.SourcePane()->geometry(), QRect(10, 20, 400, 300));
  EXPECT_TRUE(editor.View()->isVisible());
  EXPECT_FALSE(editor.SourcePane()->isVisible());
  EXPECT_EQ(editor.GetEditMode(), cmd::kEditMode);
  // The start document, its paragraph given the editor's formatting by the first clean-up.
  const std::string start = editor.GetDocument().GetDocumentHtml();
  EXPECT_EQ(start.rfind("<html><head><meta http-equiv=\"MSThemeCompatible\" content=\"yes\"></head><body><p ", 0), 0u)
      << start;
  EXPECT_EQ(Js("return document.body.children.length+document.body.textContent;"), "1");
  // Ready once: 5000 and 5003 sent, then the clean-up's 5003, then 5004 posted after the poll.
  ASSERT_TRUE(WaitUntil([&] { return owner.codes.size() >= 4; }));
  EXPECT_EQ(owner.codes, (std::vector<int>{5000, 5003, 5003, 5004}));
  using platform::RegistryRoot;
  EXPECT_EQ(platform::RegistryReadDword(RegistryRoot::kCurrentUser, "Software\\Microsoft\\Internet Explorer\\Styles",
                                        "Use My Stylesheet"),
            0u);
  EXPECT_EQ(platform::RegistryReadDword(RegistryRoot::kCurrentUser, "Software\\Microsoft\\Internet Explorer\\Settings",
                                        "Always Use My Font Size"),
            0u);
  EXPECT_EQ(platform::RegistryReadString(RegistryRoot::kCurrentUser, "Software\\Microsoft\\Internet Explorer\\Main",
                                         "Display Inline Images"),
            "yes");
  // A load arms the poll again: it cleans once more and posts 5004, but is ready only once.
  owner.codes.clear();
  LoadBody("<P>x</P>");
  ASSERT_TRUE(WaitUntil([&] { return !owner.codes.empty() && owner.codes.back() == 5004; }));
  EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), 5000), 0);

  editor.MoveEditor(0, 0, 300, 200);
  EXPECT_EQ(editor.View()->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(editor.SourcePane()->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(placeholder->geometry(), QRect(0, 0, 300, 200));
  editor.ShowEditor(false);
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_FALSE(editor.View()->isVisible());
  editor.ShowEditor(true);
  EXPECT_FALSE(placeholder->isVisible());
  EXPECT_TRUE(editor.View()->isVisible());
  // Clearing loads the start document again.
  LoadBody("<P>x</P><P>y</P>");
  editor.WriteBlankDocument();
  ASSERT_TRUE(WaitUntil([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  EXPECT_EQ(Js("return document.body.children.length+document.body.textContent;"), "1");
}

TEST_F(HtmlEditorView, ShortcutsEditAtTheCursorInDesignModeOnly) {
  Create();
  LoadBody("<TABLE border=1><TR><TD id=c><P id=cp>x</P></TD><TD>y</TD></TR></TABLE><P id=after>z</P>");
  const std::string rows = "return document.querySelectorAll('body>table>tbody>tr').length+'x'+"
                           "document.querySelector('body>table>tbody>tr').children.length;";
  ASSERT_EQ(Js(rows), "1x2");
  // Ctrl+T in a cell nests a table of two rows and two columns.
  Select("cp");
  Key(Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(Js("var t=document.getElementById('c').getElementsByTagName('TABLE');"
               "return t.length+':'+t[0].rows.length+'x'+t[0].rows[0].cells.length;"),
            "1:2x2");
  // Text typed into a cell of the new table lands there.
  ASSERT_EQ(Js("var d=document.getElementById('c').getElementsByTagName('TD')[0];d.id='inner';return 'ok';"), "ok");
  parent.activateWindow();
  editor.View()->setFocus();
  WaitUntil([&] { return editor.View()->focusProxy()->hasFocus(); }, 3000);
  Select("inner");
  Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  Key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  EXPECT_TRUE(WaitUntil([&] { return Js("return document.getElementById('inner').textContent;").find("ab") != std::string::npos; }))
      << Body();
  // Ctrl+R adds a row below, Ctrl+O a column to the right of the cell.
  Select("cp");
  Key(Qt::Key_R, Qt::ControlModifier);
  Select("cp");
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Js(rows), "2x3");
  // Ctrl+H draws a rule, Space writes a fixed blank, Ctrl+N does nothing.
  Select("after");
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Js("return document.getElementsByTagName('HR').length+'';"), "1");
  Select("after");
  const std::string before = Body();
  Key(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
  // The blank goes the way of typed letters: it is there once the page has taken the key.
  EXPECT_TRUE(WaitUntil([&] { return Js("return document.getElementById('after').textContent;") == "\u00a0z"; }))
      << Js("return document.getElementById('after').textContent;");
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_NE(Body(), before);

  // In design mode the view's own context menu is swallowed; losing the focus tells the owner.
  QWidget* keys = editor.View()->focusProxy();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), keys->mapToGlobal(QPoint(5, 5)));
  EXPECT_TRUE(QApplication::sendEvent(keys, &menu));
  owner.codes.clear();
  QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(keys, &focusOut);
  EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), 5002), 1);

  // In browse mode no shortcut works.
  editor.SetViewMode(false, false);
  ASSERT_TRUE(WaitUntil([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  ASSERT_EQ(editor.GetEditMode(), cmd::kBrowseMode);
  EXPECT_EQ(editor.QueryCommandState(cmd::kBrowseMode), cmd::kStatusLatched);
  EXPECT_EQ(editor.QueryCommandState(cmd::kBold), 0);
  const std::string browsed = Body();
  Select("cp");
  for (const int key : {Qt::Key_T, Qt::Key_H, Qt::Key_R, Qt::Key_O}) Key(key, Qt::ControlModifier);
  Key(Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_EQ(Body(), browsed);
  editor.SetViewMode(false, true);
  ASSERT_TRUE(WaitUntil([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  EXPECT_EQ(editor.GetEditMode(), cmd::kEditMode);
  EXPECT_EQ(editor.QueryCommandState(cmd::kEditMode), cmd::kStatusLatched);
}

TEST_F(HtmlEditorView, CellCommandsNeedTheCursorInOneCell) {
  Create();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  LoadBody("<TABLE border=1><TR id=r><TD id=c>a</TD><TD>b</TD></TR></TABLE><P id=p>z</P>");
  const std::string shape = "var t=document.getElementsByTagName('TABLE')[0];return t.rows.length+'x'+t.rows[0].cells.length;";
  struct Case {
    const char* id;
    const char* how;
    const char* message;
  };
  const Case cases[] = {
      {"r", "node", "选中的内容不能跨越多个单元格。"},
      {"p", "cursor", "请把光标放到表格的单元格中！"},
  };
  for (const Case& c : cases) {
    for (int command = 0; command < 4; ++command) {
      Select(c.id, c.how);
      const std::size_t shown = boxes.Requests().size();
      if (command < 2) {
        editor.GetDocument().InsertRowAtCursor(command == 1);
      } else {
        editor.GetDocument().InsertColumnAtCursor(command == 3);
      }
      ASSERT_EQ(boxes.Requests().size(), shown + 1) << c.id << command;
      EXPECT_EQ(boxes.Requests().back().text, c.message);
      EXPECT_EQ(boxes.Requests().back().title, "错误");
      EXPECT_EQ(boxes.Requests().back().style.icon, platform::MessageBoxIcon::Error);
      EXPECT_EQ(Js(shape), "1x2");
    }
  }
  // In a cell the row goes above or below, the column left or right of a wide cell's span.
  Select("c");
  editor.GetDocument().InsertRowAtCursor(false);
  EXPECT_EQ(Js("return document.getElementById('r').rowIndex+'';"), "1");
  ASSERT_EQ(Js("document.getElementById('c').colSpan=2;document.getElementById('c').nextElementSibling.remove();return 'ok';"),
            "ok");
  Select("c");
  editor.GetDocument().InsertColumnAtCursor(true);
  EXPECT_EQ(Js("return document.getElementById('r').cells.length+':'+document.getElementById('c').cellIndex;"), "2:0");
}

TEST_F(HtmlEditorView, ParagraphsAndTheSelectedElement) {
  Create();
  auto& document = editor.GetDocument();
  // A cursor in bare body text wraps the body's content in one paragraph and yields none.
  LoadBody("plain <B id=b>bold</B> text");
  Select("b");
  std::vector<htmleditor::CDomElement> paragraphs;
  EXPECT_EQ(document.GetSelectedParagraphs(paragraphs), 0);
  EXPECT_EQ(Body(), "<p>plain <b id=\"b\">bold</b> text</p>");
  // In a paragraph that paragraph; in a cell the cell, its content wrapped.
  LoadBody("<P id=p>one</P><TABLE><TR><TD id=c><FONT>cell</FONT></TD></TR></TABLE><IMG id=i src=\"x.png\">");
  Select("p");
  EXPECT_EQ(document.GetSelectedParagraphs(paragraphs), 1);
  EXPECT_EQ(paragraphs.back().GetAttribute("id"), "p");
  Select("c");
  EXPECT_EQ(document.GetSelectedParagraphs(paragraphs), 2);
  EXPECT_EQ(paragraphs.back().GetAttribute("id"), "c");
  EXPECT_EQ(Js("return document.getElementById('c').innerHTML;"), "<p><font>cell</font></p>");
  // A selection with text contributes nothing.
  Select("p", "contents");
  EXPECT_EQ(document.GetSelectedParagraphs(paragraphs), 2);
  // The selected element: a selected image itself, else the element around the selection.
  Select("i", "node");
  EXPECT_EQ(document.GetSelectedElement(true).GetTagName(), "IMG");
  Select("p");
  EXPECT_EQ(document.GetSelectedElement(true).GetTagName(), "P");
  EXPECT_FALSE(document.GetSelectedElement(false).IsValid());
  EXPECT_TRUE(document.InsertTable(0, 2) == false && document.InsertTable(2, 0) == false);
  // A selected image goes when HTML is put in its place.
  Select("i", "node");
  EXPECT_TRUE(document.InsertHtml("<B id=n>new</B>"));
  EXPECT_EQ(Js("return document.getElementsByTagName('IMG').length+':'+(document.getElementById('n')?1:0);"), "0:1");
  // Surrounding keeps the selection's HTML between the two texts.
  Select("p", "contents");
  EXPECT_TRUE(document.SurroundSelection("<U id=u>", "</U>"));
  EXPECT_EQ(Js("return document.getElementById('u').textContent;"), "one");
}

TEST_F(HtmlEditorView, FontSizesInPixels) {
  Create();
  auto& document = editor.GetDocument();
  LoadBody("<P><FONT id=three size=3>a</FONT> <FONT size=5><B><FONT id=nine size=9>b</FONT></B></FONT> "
           "<FONT id=alone size=9>c</FONT> <FONT id=styled style=\"font-size: 12pt\" size=1>d</FONT></P>");
  struct Case {
    const char* id;
    int pixels;
  };
  for (const Case& c : {Case{"three", 16}, Case{"nine", 24}, Case{"alone", 16}, Case{"styled", 16}}) {
    Select(c.id);
    EXPECT_EQ(document.GetSelectionFontSize(), c.pixels) << c.id;
  }
  // The body's size comes from the BODY rule of the embedded sheet.
  ASSERT_TRUE(document.SetStyleRule("BODY", htmleditor::kFontSize, "15px"));
  Select("alone");
  EXPECT_EQ(document.GetSelectionFontSize(), 15);

  // 20 pixels leave FONTs with an inline size and no size attribute, and only where the selection is.
  LoadBody("<P id=p>first <FONT id=other size=4>keep</FONT></P><P id=q>second</P>");
  Select("q", "contents");
  EXPECT_FALSE(editor.ExecCommand(cmd::kFontSizePixels, QStringLiteral("20"), false));
  ASSERT_TRUE(editor.ExecCommand(cmd::kFontSizePixels, 20, false));
  EXPECT_EQ(Js("return document.getElementById('q').innerHTML;"), "<font style=\"font-size: 20px;\">second</font>");
  EXPECT_EQ(Js("return document.getElementById('other').getAttribute('size');"), "4");
  std::string value;
  ASSERT_TRUE(editor.GetCommandValue(cmd::kFontSizePixels, value));
  EXPECT_EQ(value, "20");
  // The whole-subtree replacement, as the property commands use it.
  document.ReplaceFontSizeAttribute(document.GetBodyElement(false), "18px");
  EXPECT_EQ(Js("return document.getElementById('other').outerHTML;"), "<font id=\"other\" style=\"font-size: 18px;\">keep</font>");
}

TEST_F(HtmlEditorView, EditingCommandsAndTheirStates) {
  Create();
  LoadBody("<P id=p>word</P>");
  Select("p", "contents");
  EXPECT_EQ(editor.QueryCommandState(cmd::kBold) & cmd::kStatusLatched, 0);
  ASSERT_TRUE(editor.ExecCommand(cmd::kBold, QVariant(), false));
  EXPECT_EQ(Js("return document.getElementById('p').innerHTML;"), "<b>word</b>");
  EXPECT_EQ(editor.QueryCommandState(cmd::kBold), cmd::kStatusSupported | cmd::kStatusEnabled | cmd::kStatusLatched);
  // No engine counterpart: they succeed doing nothing.
  EXPECT_TRUE(editor.ExecCommand(cmd::kKeepSelection, true, false));
  EXPECT_TRUE(editor.ExecCommand(cmd::kAutoDetectAddresses, true, false));
  EXPECT_FALSE(editor.ExecCommand(12345, QVariant(), false));
  EXPECT_EQ(editor.QueryCommandState(12345), 0);
  // Links only to web and mail addresses.
  Select("p", "contents");
  EXPECT_FALSE(editor.ExecCommand(cmd::kHyperlink, QStringLiteral("javascript:alert(1)"), false));
  EXPECT_TRUE(editor.ExecCommand(cmd::kHyperlink, QStringLiteral("http://example.com/"), false));
  EXPECT_EQ(Js("return document.getElementsByTagName('A')[0].getAttribute('href');"), "http://example.com/");
  // The view goes nowhere the document sends it.
  struct Case {
    const char* url;
    bool fromDocument;
    bool allowed;
  };
  for (const Case& c : {Case{"about:blank", false, true}, Case{"data:text/html,x", false, true},
                        Case{"http://example.com/", false, false}, Case{"about:blank", true, false},
                        Case{"file:///etc/passwd", false, false}}) {
    EXPECT_EQ(editor.OnBeforeNavigate2(c.url, c.fromDocument), c.allowed) << c.url;
  }
}

TEST_F(HtmlEditorView, SourceViewShowsTheHtmlAndTakesItBack) {
  Create();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  LoadBody("<P>a<BR>b<BR>c</P>");
  owner.codes.clear();
  editor.SetViewMode(true, true);
  EXPECT_EQ(editor.GetEditMode(), cmd::kSourceMode);
  EXPECT_EQ(editor.QueryCommandState(cmd::kSourceMode), cmd::kStatusLatched);
  EXPECT_TRUE(editor.SourcePane()->isVisible());
  EXPECT_FALSE(editor.View()->isVisible());
  const std::string source = editor.SourcePane()->toPlainText().toStdString();
  EXPECT_NE(source.find(">a\n<BR>b\n<BR>c</p>"), std::string::npos) << source;
  EXPECT_EQ(source.rfind("<html>", 0), 0u) << source;
  ASSERT_TRUE(WaitUntil([&] { return !owner.codes.empty() && owner.codes.back() == 5001; }));
  // Back to the view: the edited text is loaded and cleaned by the next poll.
  editor.SourcePane()->setPlainText(QStringLiteral("<HTML><BODY><P id=n>新</P><SCRIPT>x()</SCRIPT></BODY></HTML>"));
  const std::size_t shown = boxes.Requests().size();
  editor.SetViewMode(false, true);
  EXPECT_TRUE(editor.View()->isVisible());
  EXPECT_FALSE(editor.SourcePane()->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return boxes.Requests().size() > shown; }));
  EXPECT_EQ(boxes.Requests().back().title, "Unsupported Tags");
  EXPECT_NE(boxes.Requests().back().text.find("<SCRIPT>"), std::string::npos);
  EXPECT_EQ(Js("return document.body.children.length+document.getElementById('n').textContent;"), "1新");
  // A call that changes nothing still shows the panes and posts 5001.
  owner.codes.clear();
  editor.SetViewMode(false, true);
  ASSERT_TRUE(WaitUntil([&] { return !owner.codes.empty() && owner.codes.back() == 5001; }));
}

TEST_F(HtmlEditorView, BodyOnlySourceViewHoldsTheBodysInnerHtml) {
  Create(true);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  LoadBody("<P>x<BR>y</P>");
  editor.SetViewMode(true, true);
  const std::string source = editor.SourcePane()->toPlainText().toStdString();
  EXPECT_EQ(source.rfind("<p ", 0), 0u) << source;
  EXPECT_NE(source.find(">x\n<BR>y</p>"), std::string::npos) << source;
  editor.SourcePane()->setPlainText(QStringLiteral("<CENTER>c</CENTER><P>d</P>"));
  const std::size_t shown = boxes.Requests().size();
  editor.SetViewMode(false, true);
  // The body is set and cleaned at once.
  ASSERT_EQ(boxes.Requests().size(), shown + 1);
  EXPECT_NE(boxes.Requests().back().text.find("<CENTER>"), std::string::npos);
  EXPECT_EQ(Js("return document.body.firstChild.nodeValue+document.body.children.length+document.body.textContent;"),
            "c1cd");
}

TEST_F(HtmlEditorView, PastedTextIsCleanedAndTheRemovedTagsNamed) {
  Create();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  LoadBody("<P id=p>here</P>");
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<html><body><CENTER>middle</CENTER><SCRIPT>bad()</SCRIPT><P>para</P></body></html>"));
  data->setText(QStringLiteral("middle para"));
  QGuiApplication::clipboard()->setMimeData(data);
  editor.View()->setFocus();
  Select("p");
  const std::size_t shown = boxes.Requests().size();
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([&] { return boxes.Requests().size() > shown; })) << Body();
  EXPECT_EQ(boxes.Requests().back().title, "Unsupported Tags");
  EXPECT_NE(boxes.Requests().back().text.find("<CENTER>"), std::string::npos) << boxes.Requests().back().text;
  EXPECT_EQ(Body().find("<center"), std::string::npos) << Body();
  EXPECT_EQ(Body().find("<script"), std::string::npos) << Body();
  EXPECT_NE(Body().find("middle"), std::string::npos) << Body();
}

TEST_F(HtmlEditorView, CopyPutsHtmlFormatHtmlAndPlainText) {
  Create();
  LoadBody("<P id=p>中文<B>粗</B></P><P><IMG id=i src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\"></P>");
  Select("p", "contents");
  editor.Copy();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray block = data->data(QStringLiteral("HTML Format"));
  ASSERT_FALSE(block.isEmpty());
  EXPECT_EQ(block.back(), '\0');
  const std::string text(block.constData(), static_cast<std::size_t>(block.size() - 1));
  EXPECT_EQ(text.rfind("Version:0.9\r\nStartHTML:00000097\r\n", 0), 0u);
  EXPECT_NE(text.find("&#x4E2D;&#x6587;<b>&#x7C97;</b>"), std::string::npos) << text;
  EXPECT_NE(data->html().indexOf(QStringLiteral("&#x7C97;")), -1);
  EXPECT_EQ(data->text(), QStringLiteral("中文粗"));
  // A selected image copies its element and no text.
  Select("i", "node");
  editor.Copy();
  const QMimeData* image = QGuiApplication::clipboard()->mimeData();
  const std::string imageBlock = image->data(QStringLiteral("HTML Format")).toStdString();
  EXPECT_NE(imageBlock.find("<!--StartFragment -->\r\n<img id=\"i\""), std::string::npos) << imageBlock;
  EXPECT_EQ(image->text(), QString());
  // Without a selection nothing is copied.
  ASSERT_EQ(Js("getSelection().removeAllRanges();return 'ok';"), "ok");
  EXPECT_NE(editor.GetDocument().BuildClipboardHtml(), 0);
}

TEST_F(HtmlEditorView, SaveOffersAFileAndWritesTheWholeDocument) {
  Create();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "html-editor-save";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string offered;
  std::string answer = (folder / "saved.htm").string();
  platform::FilePickAnswerer before = platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    offered = request.fileName;
    platform::FilePickReply reply;
    reply.accepted = !answer.empty();
    if (!answer.empty()) reply.paths.push_back(answer);
    return reply;
  });
  LoadBody("<P>资讯</P>");
  editor.View()->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(offered, "DhtmlEdit.htm");
  std::ifstream in(folder / "saved.htm", std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  const std::string written = saved.str();
  EXPECT_EQ(written.rfind("<html><head></head><body><p ", 0), 0u) << written;
  EXPECT_NE(written.find(">&#x8D44;&#x8BAF;</p></body></html>"), std::string::npos) << written;
  EXPECT_TRUE(boxes.Requests().empty());
  // A cancelled choice says nothing; a file that cannot be written says so.
  answer.clear();
  editor.SaveDocument();
  EXPECT_TRUE(boxes.Requests().empty());
  std::ofstream(folder / "plain").put('x');
  answer = (folder / "plain" / "saved.htm").string();
  editor.SaveDocument();
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests().back().text, "保存文件出错");
  EXPECT_EQ(boxes.Requests().back().title, "错误");
  platform::SetFilePickAnswerer(before);
  std::filesystem::remove_all(folder);
}

// A renderer held up on purpose: the editor says over its page that the page does not answer,
// and takes the notice away when the page answers again.
TEST_F(HtmlEditorView, SaysWhileItsPageDoesNotAnswer) {
  Create();
  LoadBody("<P id=p>x</P>");
  EXPECT_TRUE(editor.IsPageAnswering());
  htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(editor.View()->page());
  htmleditor::DomBridge::SetTimeouts(300, 20000);
  EXPECT_FALSE(bridge->Call(QStringLiteral("var t=Date.now();while(Date.now()-t<2500);return 1;")).has_value());
  EXPECT_FALSE(editor.GetDocument().IsDesignMode());
  htmleditor::DomBridge::SetTimeouts(5000, 20000);
  EXPECT_FALSE(editor.IsPageAnswering());
  const auto* notice = editor.View()->findChild<QWidget*>(QStringLiteral("editorNotAnswering"));
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isHidden());
  ASSERT_TRUE(WaitUntil([&] { return editor.IsPageAnswering(); }));
  EXPECT_TRUE(notice->isHidden());
  EXPECT_EQ(Js("return document.getElementById('p').textContent;"), "x");
}

}  // namespace
