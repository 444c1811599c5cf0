// The editor's tool bar on the real engine: its items and boxes, the states it follows, the typed
// font size, colours, menus, the editor's notices, and the rule, table and paragraph commands with
// their dialogs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "controls/ColorPalette.h"
#include "controls/OrvMenu.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHyperToolBar.h"
#include "htmleditor/DomBridge.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/EditCommands.h"
#include "htmleditor/HtmlText.h"
#include "htmleditor/HyperPropertyDialogs.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

namespace cmd = htmleditor::cmd;
namespace bar = htmleditor::bar;
using htmleditor::CHyperToolBar;

template <typename Done>
bool WaitFor(Done done, int ms = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return true;
}

// A bar whose menus, dialogs and colour dialog answer from the test.
class ScriptedBar : public CHyperToolBar {
 public:
  using CHyperToolBar::CHyperToolBar;
  std::vector<std::vector<std::string>> menus;  // the texts of each menu shown ("-" a separator)
  int menuChoice = 0;
  std::function<int(controls::COrvBaseDialog&)> onDialog;
  std::optional<ColorRef> colourChoice;
  std::vector<ColorRef> colourAsked;

 protected:
  int TrackToolMenu(controls::COrvMenu& menu, QPoint) override {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      std::string text;
      menu.GetMenuString(i, text, controls::mf::kByPosition);
      texts.push_back(menu.GetMenuItemID(i) == 0 ? "-" : text + "=" + std::to_string(menu.GetMenuItemID(i)));
    }
    menus.push_back(texts);
    return menuChoice;
  }
  int RunPropertyDialog(controls::COrvBaseDialog& dialog) override { return onDialog ? onDialog(dialog) : 2; }
  std::optional<ColorRef> ChooseColour(ColorRef initial) override {
    colourAsked.push_back(initial);
    return colourChoice;
  }
};

// The dialog that holds editor and bar: it passes the editor's notices to the bar.
class BarHost : public platform::Window {
 public:
  CHyperToolBar* bar = nullptr;
  bool routes = false;  // passes the bar's ids back to it (and answers as not handled)

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (routes && message == platform::kMsgCommand && wParam >= htmleditor::kFirstHyperBarId &&
        wParam <= htmleditor::kLastHyperBarId) {
      bar->OnToolCommand(static_cast<int>(wParam));
      return 0;
    }
    if (message == htmleditor::kEditorNotifyMessage) {
      if (bar != nullptr && bar->IsBuilt()) bar->OnEditorNotify(static_cast<int>(wParam));
      return 0;
    }
    return Window::OnMessage(message, wParam, lParam);
  }
};

class HtmlEditorToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(900, 520);
    placeholder = new QWidget(&host);
    placeholder->setGeometry(10, 40, 700, 400);
    host.show();
    ASSERT_TRUE(editor.CreateEditor(placeholder, host.Handle(), &host, false, true, true));
    ASSERT_TRUE(WaitFor([&] { return editor.IsEditorReady() && editor.IsReady() && !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
    ASSERT_TRUE(toolBar.Create(&host));
    ASSERT_TRUE(toolBar.Build(htmleditor::kHyperBarBitmap, &editor, placeholder));
    toolBar.setGeometry(10, 12, toolBar.IdealSize().width(), 28);
    host.bar = &toolBar;
  }

  std::string Js(const std::string& body) {
    const auto answer = htmleditor::DomBridge::ForPage(editor.View()->page())->Call(QString::fromStdString(body), 30000);
    return answer ? answer->toString().toStdString() : std::string("<failed>");
  }

  // The state refresh of a 5001, which asks the page without waiting, done.
  void Refresh() {
    toolBar.OnEditorNotify(htmleditor::kNotifyUpdateUi);
    ASSERT_TRUE(WaitFor([&] { return !toolBar.IsRefreshing(); }));
  }

  void LoadBody(const std::string& body) {
    ASSERT_TRUE(editor.GetDocument().LoadHtml("<HTML><HEAD></HEAD><BODY>" + body + "</BODY></HTML>"));
    ASSERT_TRUE(WaitFor([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  }

  void Select(const std::string& id, const char* how = "cursor") {
    ASSERT_EQ(Js("var e=document.getElementById('" + id + "'),r=document.createRange(),h='" + how +
                 "';if(h==='node')r.selectNode(e);else if(h==='contents')r.selectNodeContents(e);"
                 "else{var t=e;while(t.firstChild)t=t.firstChild;r.setStart(t,0);r.collapse(true);}"
                 "var s=getSelection();s.removeAllRanges();s.addRange(r);return 'ok';"),
              "ok");
  }

  void TypeIntoSizeBox(const QString& text) {
    QLineEdit* edit = toolBar.FontSizeCombo()->lineEdit();
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_0 + c.digitValue(), Qt::NoModifier,
                      QString(c));
      QApplication::sendEvent(edit, &press);
    }
  }

  std::vector<int> AllButtons() const {
    std::vector<int> ids;
    for (int id = 33374; id <= 33402; ++id) ids.push_back(id);
    return ids;
  }

  // No box may wait for a user.
  platform::MessageBoxRecorder anyBox{platform::MessageBoxAnswer::Ok};
  BarHost host;
  QWidget* placeholder = nullptr;
  htmleditor::CHtmlEditor editor;
  ScriptedBar toolBar;
};

TEST_F(HtmlEditorToolBar, BuildsItsItemsBoxesAndImages) {
  EXPECT_STREQ(toolBar.ClassName(), "CHyperToolBar");
  EXPECT_EQ(toolBar.ControlId(), htmleditor::kStandardToolBarId);
  ASSERT_EQ(toolBar.LastItem(), 36);
  ASSERT_EQ(toolBar.Items().size(), 37u);
  // Boxes of 150 and 45, separators of 5, the items side by side in the table's order.
  EXPECT_EQ(toolBar.GetItemRect(0).width(), 150);
  EXPECT_EQ(toolBar.GetItemRect(1).width(), 45);
  for (int index : {2, 4, 13, 18, 25, 29}) EXPECT_EQ(toolBar.GetItemRect(index).width(), 5) << index;
  for (int index = 1; index <= 36; ++index) {
    EXPECT_GE(toolBar.GetItemRect(index).left(), toolBar.GetItemRect(index - 1).right()) << index;
  }
  EXPECT_EQ(toolBar.IdealSize(), QSize(toolBar.GetItemRect(36).right() + 1 + 12, 26));
  // Check buttons where the table has them; every button has its picture.
  for (int id : {bar::kBold, bar::kItalic, bar::kUnderline, bar::kStrikeThrough, bar::kAlignLeft, bar::kCentre,
                 bar::kAlignRight, bar::kNumberedList, bar::kBulletedList, bar::kDesign, bar::kSource}) {
    EXPECT_TRUE(toolBar.ButtonAction(id)->isCheckable()) << id;
  }
  for (int id : AllButtons()) {
    ASSERT_NE(toolBar.ButtonAction(id), nullptr) << id;
    EXPECT_FALSE(toolBar.ButtonAction(id)->icon().isNull()) << id;
  }
  EXPECT_FALSE(toolBar.ButtonAction(bar::kUndo)->isCheckable());
  // The buttons the bar never allows are grey from the start.
  for (int id : {bar::kParagraphMenu, bar::kUnused, bar::kSource, bar::kEditMenu}) {
    EXPECT_FALSE(toolBar.IsButtonEnabled(id)) << id;
  }

  // The font box lists the installed faces of the eight, sorted; the size box its sizes at "16".
  QStringList expected;
  for (const std::string& face : CHyperToolBar::FontList()) {
    if (QFontDatabase::families().contains(QString::fromStdString(face))) expected.push_back(QString::fromStdString(face));
  }
  std::sort(expected.begin(), expected.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  QStringList names;
  for (int i = 0; i < toolBar.FontNameCombo()->count(); ++i) names.push_back(toolBar.FontNameCombo()->itemText(i));
  EXPECT_EQ(names, expected);
  if (expected.contains(QStringLiteral("宋体"))) EXPECT_EQ(toolBar.FontNameCombo()->currentText(), QStringLiteral("宋体"));
  QStringList sizes;
  for (int i = 0; i < toolBar.FontSizeCombo()->count(); ++i) sizes.push_back(toolBar.FontSizeCombo()->itemText(i));
  EXPECT_EQ(sizes.join(','), QStringLiteral(" ,5,6,7,8,9,10,11,12,13,14,15,16,17,18,20,22,24,26,28,30,32,34,36,40,45"));
  EXPECT_EQ(toolBar.FontSizeCombo()->currentText(), QStringLiteral("16"));
  EXPECT_TRUE(toolBar.FontSizeCombo()->isEditable());

  // The bar's font goes to the boxes.
  QFont font(QStringLiteral("Sans"), 13);
  toolBar.SetBarFont(&font, true);
  EXPECT_EQ(toolBar.FontNameCombo()->font().pointSize(), 13);
  EXPECT_EQ(toolBar.FontSizeCombo()->font().pointSize(), 13);

  // Build refuses a missing bitmap, editor or status window.
  ScriptedBar other;
  EXPECT_FALSE(other.Build(-1, &editor, placeholder));
  EXPECT_FALSE(other.Build(99999, &editor, placeholder));
  EXPECT_FALSE(other.Build(htmleditor::kHyperBarBitmap, nullptr, placeholder));
  EXPECT_FALSE(other.Build(htmleditor::kHyperBarBitmap, &editor, nullptr));
  EXPECT_FALSE(other.IsBuilt());
}

TEST_F(HtmlEditorToolBar, FollowsTheModeAndTheLatchedStatesAtTheCursor) {
  LoadBody("<P id=p><B id=b>bold</B> plain</P>");
  Js("var f=document.createElement('FONT');f.id='s';f.style.fontSize='20px';f.textContent='big';"
     "document.getElementById('p').appendChild(f);return 1;");
  Select("b", "contents");
  Refresh();
  EXPECT_EQ(toolBar.CachedMode(), cmd::kEditMode);
  for (int id : AllButtons()) {
    const bool never = id == bar::kParagraphMenu || id == bar::kUnused || id == bar::kSource || id == bar::kEditMenu;
    EXPECT_EQ(toolBar.IsButtonEnabled(id), !never) << id;
  }
  EXPECT_TRUE(toolBar.FontNameCombo()->isEnabled());
  EXPECT_TRUE(toolBar.IsButtonPressed(bar::kBold));
  EXPECT_TRUE(toolBar.IsButtonPressed(bar::kDesign));
  EXPECT_FALSE(toolBar.IsButtonPressed(bar::kItalic));
  EXPECT_FALSE(toolBar.IsButtonPressed(bar::kSource));
  // The size at the cursor shows in the size box.
  Select("s");
  Refresh();
  EXPECT_FALSE(toolBar.IsButtonPressed(bar::kBold));
  EXPECT_EQ(toolBar.FontSizeCombo()->currentText(), QStringLiteral("20"));

  // Browse mode: every button but the design button goes grey; source view greys that one too.
  toolBar.SetButtonPressed(bar::kDesign, false);
  toolBar.OnToolCommand(bar::kDesign);
  ASSERT_EQ(editor.GetEditMode(), cmd::kBrowseMode);
  Refresh();
  for (int id : AllButtons()) EXPECT_EQ(toolBar.IsButtonEnabled(id), id == bar::kDesign) << id;
  EXPECT_FALSE(toolBar.FontNameCombo()->isEnabled());
  EXPECT_FALSE(toolBar.FontSizeCombo()->isEnabled());
  EXPECT_FALSE(toolBar.IsButtonPressed(bar::kDesign));
  editor.SetViewMode(true, false);
  Refresh();
  for (int id : AllButtons()) EXPECT_FALSE(toolBar.IsButtonEnabled(id)) << id;
  EXPECT_TRUE(toolBar.IsButtonPressed(bar::kSource));
  // Back to design mode: the allowed buttons come back, the four stay grey.
  // Leaving the source view keeps browse mode; design mode then comes with the design button.
  editor.SetViewMode(false, true);
  ASSERT_TRUE(WaitFor([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  EXPECT_EQ(editor.GetEditMode(), cmd::kBrowseMode);
  toolBar.SetButtonPressed(bar::kDesign, true);
  toolBar.OnToolCommand(bar::kDesign);
  ASSERT_TRUE(WaitFor([&] { return editor.GetEditMode() == cmd::kEditMode && !editor.IsPollRunning(); }));
  Refresh();
  EXPECT_TRUE(toolBar.IsButtonEnabled(bar::kBold));
  EXPECT_TRUE(toolBar.IsButtonEnabled(bar::kDesign));
  EXPECT_FALSE(toolBar.IsButtonEnabled(bar::kSource));
  EXPECT_FALSE(toolBar.IsButtonEnabled(bar::kEditMenu));
}

// 超链接 asks for the link in its dialog, filled with the selection's text, and makes it; 打开 reads
// a GBK page as it was written; a cancelled 打开 or 插入图片 says nothing. (The button once said it
// was not available and then that the selection was invalid; a cancel reported a failure.)
TEST_F(HtmlEditorToolBar, TheLinkDialogLinksTheSelectionAndOpenReadsAGbkPage) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  LoadBody("<P id=p>see the report</P>");
  Js("var t=document.getElementById('p').firstChild,r=document.createRange();r.setStart(t,4);r.setEnd(t,10);"
     "var s=getSelection();s.removeAllRanges();s.addRange(r);return 1;");
  std::string offered;
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& link = dynamic_cast<htmleditor::CHyperLinkDialog&>(dialog);
    offered = link.m_text;
    link.m_address = "https://example.com/r?a=1&b=2";
    link.m_target = 1;
    return 1;
  };
  toolBar.OnToolCommand(bar::kHyperlink);
  EXPECT_EQ(offered, "the re");
  EXPECT_EQ(Js("var a=document.querySelector('a');return a?a.getAttribute('href')+'|'+a.getAttribute('target')+'|'+a.textContent:'-';"),
            "https://example.com/r?a=1&b=2|_blank|the re");
  // At a bare cursor a new link shows the text typed (the address when none is).
  Js("var p=document.getElementById('p'),r=document.createRange();r.setStart(p,p.childNodes.length);r.collapse(true);"
     "var s=getSelection();s.removeAllRanges();s.addRange(r);return 1;");
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& link = dynamic_cast<htmleditor::CHyperLinkDialog&>(dialog);
    link.m_address = "mailto:desk@example.com";
    link.m_text = "<写信>";
    link.m_target = 0;
    return 1;
  };
  toolBar.OnToolCommand(bar::kHyperlink);
  EXPECT_EQ(Js("var l=document.querySelectorAll('a');return l.length+'|'+l[1].getAttribute('href')+'|'+l[1].hasAttribute('target')+'|'+l[1].textContent;"),
            "2|mailto:desk@example.com|false|<写信>");
  // A script address makes no link; Cancel changes nothing.
  const std::string before = Js("return document.body.innerHTML;");
  EXPECT_FALSE(editor.GetDocument().CreateLink("javascript:alert(1)", "x", ""));
  toolBar.onDialog = [](controls::COrvBaseDialog&) { return 2; };
  toolBar.OnToolCommand(bar::kHyperlink);
  EXPECT_EQ(Js("return document.body.innerHTML;"), before);
  EXPECT_TRUE(boxes.Requests().empty());

  // 打开 and 插入图片 cancelled: nothing changes and nothing is said.
  std::string answer;
  platform::FilePickAnswerer previous = platform::SetFilePickAnswerer([&](const platform::FilePickRequest&) {
    platform::FilePickReply reply;
    reply.accepted = !answer.empty();
    if (!answer.empty()) reply.paths.push_back(answer);
    return reply;
  });
  toolBar.ExecuteCommand(32);
  toolBar.ExecuteCommand(16);
  EXPECT_EQ(Js("return document.body.innerHTML;"), before);
  EXPECT_TRUE(boxes.Requests().empty()) << boxes.Texts().front();

  // 打开 of a GBK page without a charset, and of one that names it.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "html-editor-open";
  std::filesystem::create_directories(folder);
  const std::pair<std::string, std::string> pages[] = {
      {"plain.htm", "<HTML><BODY><P id=g>" + platform::Utf8ToGbk("今日行情点评") + "</P></BODY></HTML>"},
      {"named.htm", "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=gb2312\"></HEAD><BODY><P id=g>" +
                        platform::Utf8ToGbk("银行板块走强") + "</P></BODY></HTML>"},
  };
  for (const auto& [name, bytes] : pages) {
    SCOPED_TRACE(name);
    answer = (folder / name).string();
    std::ofstream(answer, std::ios::binary) << bytes;
    toolBar.ExecuteCommand(32);
    ASSERT_TRUE(WaitFor([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
    EXPECT_EQ(Js("var g=document.getElementById('g');return g?g.textContent:'-';"),
              platform::GbkToUtf8(bytes.substr(bytes.find("<P id=g>") + 8, bytes.find("</P>") - bytes.find("<P id=g>") - 8)));
  }
  EXPECT_TRUE(boxes.Requests().empty());
  platform::SetFilePickAnswerer(previous);
  std::filesystem::remove_all(folder);
}

TEST_F(HtmlEditorToolBar, ButtonsRunTheirCommandsThroughTheOwner) {
  LoadBody("<P id=p>some words</P>");
  Select("p", "contents");
  // A click goes to the owner window first; it does not take the command, so the bar runs it.
  toolBar.ButtonAction(bar::kItalic)->trigger();
  EXPECT_NE(Js("return document.body.innerHTML;").find("<i>"), std::string::npos) << Js("return document.body.innerHTML;");
  Refresh();
  EXPECT_TRUE(toolBar.IsButtonPressed(bar::kItalic));
  toolBar.ExecuteCommand(0x10000 | 6);  // only the low 16 bits count
  EXPECT_EQ(Js("return document.body.innerHTML;").find("<i>"), std::string::npos);
  // An owner that passes the id back to the bar: the command runs once all the same.
  host.routes = true;
  toolBar.ButtonAction(bar::kItalic)->trigger();
  EXPECT_NE(Js("return document.body.innerHTML;").find("<i>"), std::string::npos);
  host.routes = false;
  toolBar.ExecuteCommand(6);
  toolBar.ExecuteCommand(22);
  EXPECT_EQ(Js("return String(document.getElementsByTagName('OL').length);"), "1");
  // "加载", "颜色设置" and the unused button's 17 leave the document alone.
  const std::string before = editor.GetDocument().GetDocumentHtml();
  for (int command : {4110, 4111, 17, 13, 25, 999}) toolBar.ExecuteCommand(command);
  EXPECT_EQ(editor.GetDocument().GetDocumentHtml(), before);
  // "清空" loads the blank document.
  toolBar.ExecuteCommand(4109);
  ASSERT_TRUE(WaitFor([&] { return Js("return String(document.getElementsByTagName('OL').length);") == "0"; }));
  ASSERT_TRUE(WaitFor([&] { return !editor.IsPollRunning() && !htmleditor::EditorTaskPending(); }));
  EXPECT_EQ(Js("return String(document.body.children.length);"), "1");
}

TEST_F(HtmlEditorToolBar, TypedFontSizeAppliesOnceAfterTheDelay) {
  LoadBody("<P id=p>some words</P>");
  Select("p", "contents");
  QLineEdit* edit = toolBar.FontSizeCombo()->lineEdit();
  const auto sizeAtCursor = [&] {
    std::string text;
    editor.GetCommandValue(cmd::kFontSizePixels, text);
    return text;
  };
  const std::string start = sizeAtCursor();
  edit->clear();
  TypeIntoSizeBox(QStringLiteral("1"));
  EXPECT_TRUE(toolBar.HasTimer(htmleditor::kFontSizeTimerId));
  TypeIntoSizeBox(QStringLiteral("2"));
  EXPECT_EQ(edit->text(), QStringLiteral("12"));
  EXPECT_EQ(sizeAtCursor(), start);  // nothing before the delay
  ASSERT_TRUE(WaitFor([&] { return !toolBar.HasTimer(htmleditor::kFontSizeTimerId); }, 2000));
  EXPECT_EQ(sizeAtCursor(), "12");
  EXPECT_NE(Js("return document.body.innerHTML;").find("font-size: 12px"), std::string::npos);
  // Texts outside 4..99 or no number change nothing.
  for (const QString& text : {QStringLiteral("3"), QStringLiteral("100"), QStringLiteral(" ")}) {
    edit->clear();
    TypeIntoSizeBox(text);
    ASSERT_TRUE(WaitFor([&] { return !toolBar.HasTimer(htmleditor::kFontSizeTimerId); }, 2000));
    EXPECT_EQ(sizeAtCursor(), "12") << text.toStdString();
  }
  // The box greyed or hidden with its list closed (as the bar does by mode, or a dialog over it)
  // is no choice of a size: the size it shows is not applied (it once was, to the selection).
  QComboBox* box = toolBar.FontSizeCombo();
  box->setEditText(QStringLiteral("30"));
  for (const char* change : {"disabled", "hidden"}) {
    if (std::string(change) == "disabled") {
      box->setEnabled(false);
      box->setEnabled(true);
    } else {
      box->hidePopup();
    }
    EXPECT_FALSE(toolBar.HasTimer(htmleditor::kFontSizeTimerId)) << change;
    EXPECT_EQ(sizeAtCursor(), "12") << change;
  }
}

TEST_F(HtmlEditorToolBar, ColoursComeFromThePaletteOrTheColourDialog) {
  EXPECT_EQ(toolBar.ColourText(CHyperToolBar::kTextColourSlot), "red");
  EXPECT_EQ(toolBar.ColourText(CHyperToolBar::kHighlightSlot), "#AAFFBB");
  EXPECT_EQ(toolBar.ColourText(CHyperToolBar::kPageSlot), "#FFDDAA");
  EXPECT_EQ(toolBar.ColourText(CHyperToolBar::kCellSlot), "#CC8855");
  EXPECT_EQ(toolBar.ColourValue(CHyperToolBar::kTextColourSlot), 0x0000FFu);
  EXPECT_EQ(toolBar.PendingColourCommand(), 0xFFFF);
  LoadBody("<P id=p>some words</P><TABLE><TR><TD id=c><P id=cp>x</P></TD></TR></TABLE>");
  // A chosen colour is applied by an editor task, which goes on in the page's answers.
  const auto Settle = [] { ASSERT_TRUE(WaitFor([] { return !htmleditor::EditorTaskPending(); })); };

  // The page colour: the palette opens under its button; red chosen writes bgcolor on BODY.
  toolBar.OnToolCommand(bar::kPageColour);
  ASSERT_NE(toolBar.Palette(), nullptr);
  EXPECT_EQ(toolBar.PendingColourCommand(), 11);
  EXPECT_TRUE(toolBar.Palette()->isVisible());
  platform::SendMessage(toolBar.Handle(), controls::kMsgPaletteColorChosen, 0x0000FF, 0);
  Settle();
  EXPECT_EQ(Js("return document.body.getAttribute('bgcolor');"), "#FF0000");
  EXPECT_EQ(toolBar.ColourText(CHyperToolBar::kPageSlot), "#FF0000");
  EXPECT_EQ(toolBar.ColourValue(CHyperToolBar::kPageSlot), 0x0000FFu);

  // "更多颜色...": the colour dialog opens on the palette's colour; a cancelled one changes nothing.
  toolBar.OnToolCommand(bar::kPageColour);
  platform::SendMessage(toolBar.Handle(), controls::kMsgPaletteMoreColors, 0x00FF00, 0);
  Settle();
  ASSERT_EQ(toolBar.colourAsked.size(), 1u);
  EXPECT_EQ(toolBar.colourAsked.back(), 0x00FF00u);
  EXPECT_EQ(Js("return document.body.getAttribute('bgcolor');"), "#FF0000");
  toolBar.colourChoice = 0x123456;
  platform::SendMessage(toolBar.Handle(), controls::kMsgPaletteMoreColors, 0x00FF00, 0);
  Settle();
  EXPECT_EQ(Js("return document.body.getAttribute('bgcolor');"), "#563412");

  // The text colour goes to the selection; the cell colour comes through the table menu.
  Select("p", "contents");
  toolBar.OnToolCommand(bar::kTextColour);
  EXPECT_EQ(toolBar.PendingColourCommand(), 9);
  platform::SendMessage(toolBar.Handle(), controls::kMsgPaletteColorChosen, 0xFF0000, 0);
  Settle();
  EXPECT_EQ(toolBar.ColourText(CHyperToolBar::kTextColourSlot), "#0000FF");
  EXPECT_NE(Js("return document.body.innerHTML.toLowerCase();").find("#0000ff"), std::string::npos)
      << Js("return document.body.innerHTML;");
  Select("cp");
  toolBar.menuChoice = htmleditor::barcmd::kCellColour;
  toolBar.OnToolCommand(bar::kTableMenu);
  EXPECT_EQ(toolBar.PendingColourCommand(), htmleditor::barcmd::kCellColour);
  ASSERT_NE(toolBar.Palette(), nullptr);
  platform::SendMessage(toolBar.Handle(), controls::kMsgPaletteColorChosen, 0x00FF00, 0);
  Settle();
  EXPECT_EQ(Js("return document.getElementById('c').getAttribute('bgColor').toUpperCase();"), "#00FF00");
}

TEST_F(HtmlEditorToolBar, MenusShowTheirTablesAndRunTheChosenCommand) {
  LoadBody("<TABLE id=t><TR><TD id=a><P id=ap>x</P></TD><TD id=b><P id=bp>y</P></TD></TR></TABLE><P id=p>z</P>");
  Select("ap");
  toolBar.OnToolCommand(bar::kTableMenu);
  ASSERT_EQ(toolBar.menus.size(), 1u);
  EXPECT_EQ(toolBar.menus.back(),
            (std::vector<std::string>{"插入表格\tCtrl + T=4098", "表格属性=4099", "-", "向上添加行=4100",
                                      "向下添加行=4101", "向左添加列=4102", "向右添加列=4103", "-",
                                      "删除当前行=4104", "删除当前列=4105", "-", "拆分单元格=4106",
                                      "合并单元格=4107", "-", "表格背景色=4108"}));
  const std::string rows = "return String(document.getElementById('t').rows.length)+'x'+"
                           "document.getElementById('t').rows[0].cells.length;";
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    Select("bp");
    toolBar.ExecuteCommand(4107);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "只能合并右边还有单元格的单元格。");
    EXPECT_EQ(boxes.Requests()[0].title, "错误");
  }
  toolBar.menuChoice = 4101;
  Select("ap");
  toolBar.OnToolCommand(bar::kTableMenu);
  EXPECT_EQ(Js(rows), "2x2");
  toolBar.menuChoice = 4103;
  Select("ap");
  toolBar.OnToolCommand(bar::kTableMenu);
  EXPECT_EQ(Js(rows), "2x3");
  // The current column and row go.
  Select("ap");
  toolBar.ExecuteCommand(4105);
  EXPECT_EQ(Js(rows), "2x2");
  EXPECT_EQ(Js("return String(document.getElementById('ap'));"), "null");
  LoadBody("<TABLE id=t><TR><TD id=a><P id=ap>x</P></TD><TD id=b><P id=bp>y</P></TD></TR></TABLE><P id=p>z</P>");
  Select("ap");
  toolBar.ExecuteCommand(4101);
  Select("ap");
  toolBar.ExecuteCommand(4104);
  EXPECT_EQ(Js(rows), "1x2");
  EXPECT_EQ(Js("return String(document.getElementById('ap'));"), "null");
  LoadBody("<TABLE id=t><TR><TD id=a><P id=ap>x</P></TD><TD id=b><P id=bp>y</P></TD></TR></TABLE><P id=p>z</P>");
  Select("ap");
  toolBar.ExecuteCommand(4107);
  EXPECT_EQ(Js(rows), "1x1");
  EXPECT_EQ(Js("return document.getElementById('a').textContent;"), "x\u00a0y");
  Select("a");
  toolBar.ExecuteCommand(4106);
  EXPECT_EQ(Js(rows), "1x2");

  toolBar.menus.clear();
  toolBar.menuChoice = 4096;
  Select("p");
  toolBar.OnToolCommand(bar::kRuleMenu);
  EXPECT_EQ(toolBar.menus.back(), (std::vector<std::string>{"插入分割线=4096", "分割线属性=4097"}));
  EXPECT_EQ(Js("return String(document.getElementsByTagName('HR').length);"), "1");
  toolBar.menuChoice = 0;
  toolBar.OnToolCommand(bar::kParagraphMenu);
  EXPECT_EQ(toolBar.menus.back(), (std::vector<std::string>{"段落=4115"}));

  // The edit button's menu by mode: editing, browsing, none in source view.
  toolBar.OnToolCommand(bar::kEditMenu);
  EXPECT_EQ(toolBar.menus.back(),
            (std::vector<std::string>{"打开=32", "加载=4110", "保存=33", "清空=4109", "-", "剪切=34", "复制=35",
                                      "粘贴=36", "-", "恢复=31", "撤销=30", "-", "颜色设置=4111"}));
  const std::string before = editor.GetDocument().GetDocumentHtml();
  for (int choice : {4110, 4111}) {
    toolBar.menuChoice = choice;
    toolBar.OnToolCommand(bar::kEditMenu);
  }
  EXPECT_EQ(editor.GetDocument().GetDocumentHtml(), before);
  toolBar.menuChoice = 0;
  editor.SetViewMode(false, false);
  toolBar.OnToolCommand(bar::kEditMenu);
  EXPECT_EQ(toolBar.menus.back(), (std::vector<std::string>{"向后=4113", "向前=4114"}));
  editor.SetViewMode(true, false);
  toolBar.OnToolCommand(bar::kEditMenu);
  EXPECT_TRUE(toolBar.menus.back().empty());
}

TEST_F(HtmlEditorToolBar, WritesTheDefaultsAndShowsTheAddressOnTheEditorsNotices) {
  // The clean-up after a load tells the owner 5003, which the host passes to the bar.
  LoadBody("<P>x</P>");
  const std::string rules = Js("var s=document.querySelector('style');return s?s.textContent:'';");
  EXPECT_NE(rules.find("body { font-size: 16px; font-family: 宋体; }"), std::string::npos) << rules;
  EXPECT_NE(rules.find("table { font-size: 16px; font-family: 宋体; }"), std::string::npos) << rules;
  EXPECT_EQ(Js("return document.body.getAttribute('topMargin')+','+document.body.getAttribute('leftMargin');"),
            "2,3");
  // 5004: the decoded address goes into the status window.
  toolBar.OnEditorNotify(htmleditor::kNotifyPolled);
  ASSERT_TRUE(WaitFor([] { return !htmleditor::EditorTaskPending(); }));
  const std::string url = editor.GetDocument().GetUrl();
  EXPECT_EQ(controls::ItemText(placeholder), htmleditor::UrlDecode(url));
  // 5000 and 5002 change nothing.
  toolBar.OnEditorNotify(htmleditor::kNotifyReady);
  toolBar.OnEditorNotify(htmleditor::kNotifyFocusLost);
}

TEST_F(HtmlEditorToolBar, InsertsATableFromTheDialogsValues) {
  LoadBody("<P id=p>z</P>");
  const auto tables = [&] { return Js("return String(document.getElementsByTagName('TABLE').length);"); };
  int asked = 0;
  std::string rows = "3";
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& table = dynamic_cast<htmleditor::CHyperTableProperties&>(dialog);
    ++asked;
    EXPECT_EQ(table.m_insert, 1);
    EXPECT_EQ(table.m_rows, "4");
    EXPECT_EQ(table.m_columns, "4");
    table.m_rows = rows;
    table.m_columns = "2";
    table.m_width = "50%";
    table.m_rules = 0;
    return controls::kIdOk;
  };
  Select("p");
  toolBar.OnToolCommand(bar::kTableMenu);  // no choice: nothing
  toolBar.ExecuteCommand(htmleditor::barcmd::kInsertTable);
  ASSERT_EQ(asked, 1);
  ASSERT_EQ(tables(), "1");
  EXPECT_EQ(Js("var t=document.getElementsByTagName('TABLE')[0];return t.rows.length+'x'+t.rows[0].cells.length+"
               "'x'+t.rows[2].cells.length+' '+t.style.width;"),
            "3x2x2 50%");
  for (const char* wrong : {"0", "101"}) {
    rows = wrong;
    Select("p");
    toolBar.ExecuteCommand(15);
    EXPECT_EQ(tables(), "1") << wrong;
  }
  // Cancelled: nothing.
  toolBar.onDialog = nullptr;
  toolBar.ExecuteCommand(htmleditor::barcmd::kInsertTable);
  EXPECT_EQ(tables(), "1");
}

TEST_F(HtmlEditorToolBar, EditsRuleTableAndParagraphPropertiesAtTheCursor) {
  LoadBody("<P id=p style=\"margin-top: 5px\">para</P><HR id=hr><TABLE id=t style=\"width: 400px\" border=1>"
           "<TR><TD><P id=cp>x</P></TD><TD>y</TD><TD>w</TD></TR><TR><TD>z</TD><TD>v</TD><TD>u</TD></TR></TABLE>");
  // The clean-up gave the paragraph the editor's formatting; it then gets its own.
  Js("var p=document.getElementById('p');p.setAttribute('style','margin-top: 5px');p.removeAttribute('align');return 1;");
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  // Outside a rule, a table: the messages, and no dialog.
  int asked = 0;
  toolBar.onDialog = [&](controls::COrvBaseDialog&) { return ++asked, 2; };
  Select("p");
  toolBar.ExecuteCommand(4097);
  toolBar.ExecuteCommand(4099);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Please select a <HR> element. (horizontal line)",
                                                     "请把光标放到表格中！"}));
  EXPECT_EQ(boxes.Requests()[0].title, "错误");
  EXPECT_EQ(boxes.Requests()[0].style.icon, platform::MessageBoxIcon::Error);

  // The rule: defaults shown, the values written back.
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& rule = dynamic_cast<htmleditor::CHyperHrProperties&>(dialog);
    EXPECT_EQ(rule.m_size, "2");
    EXPECT_EQ(rule.m_width, "100%");
    EXPECT_EQ(rule.m_shade, 1);
    rule.m_size = "5";
    rule.m_width = "50%";
    rule.m_colour = "#FF0000";
    rule.m_shade = 0;
    return controls::kIdOk;
  };
  Select("hr", "node");
  toolBar.ExecuteCommand(4097);
  EXPECT_EQ(Js("var h=document.getElementById('hr');return h.getAttribute('size')+' '+h.getAttribute('width')+' '+"
               "String(h.getAttribute('color')).toUpperCase()+' '+h.hasAttribute('noshade');"),
            "5 50% #FF0000 true");

  // The table: the width without "px", written back with it; rows and columns shown, not written.
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& table = dynamic_cast<htmleditor::CHyperTableProperties&>(dialog);
    EXPECT_EQ(table.m_insert, 0);
    EXPECT_EQ(table.m_rows, "2");
    EXPECT_EQ(table.m_columns, "3");
    EXPECT_EQ(table.m_width, "400");
    EXPECT_EQ(table.m_border, "1");
    table.m_rows = "9";
    table.m_rules = 3;
    return controls::kIdOk;
  };
  Select("cp");
  toolBar.ExecuteCommand(4099);
  EXPECT_EQ(Js("var t=document.getElementById('t');return t.style.width+' '+t.rows.length+' '+t.getAttribute('rules');"),
            "400px 2 none");
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& table = dynamic_cast<htmleditor::CHyperTableProperties&>(dialog);
    table.m_width = "80%";
    table.m_height = "";
    return controls::kIdOk;
  };
  toolBar.ExecuteCommand(4099);
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    EXPECT_EQ(dynamic_cast<htmleditor::CHyperTableProperties&>(dialog).m_width, "80%");
    return 2;
  };
  toolBar.ExecuteCommand(4099);
  EXPECT_EQ(Js("return document.getElementById('t').style.width;"), "80%");

  // The paragraph: its style and alignment shown and written back.
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    auto& paragraph = dynamic_cast<htmleditor::CHyperParagraphProp&>(dialog);
    EXPECT_EQ(paragraph.m_marginTop, "5px");
    EXPECT_EQ(paragraph.m_align, -1);
    paragraph.m_marginLeft = "10px";
    paragraph.m_lineHeight = "1.5";
    paragraph.m_align = 3;
    return controls::kIdOk;
  };
  Select("p");
  toolBar.ExecuteCommand(4115);
  EXPECT_EQ(Js("var p=document.getElementById('p');return p.style.marginTop+' '+p.style.marginLeft+' '+"
               "p.style.lineHeight+' '+p.getAttribute('align');"),
            "5px 10px 1.5 center");
}

// ---- The colour texts and the new table's HTML ----

TEST(HtmlEditorToolBarText, ColourTexts) {
  const struct {
    std::uint32_t value;
    const char* text;
  } formats[] = {{0x0000FF, "#FF0000"}, {0, "#000000"}, {0x0A0B0C, "#0C0B0A"}, {0xFFFFFF, "#FFFFFF"},
                 {0xFF00FF0A, "#0AFF00"}};
  for (const auto& c : formats) EXPECT_EQ(CHyperToolBar::FormatHtmlColor(c.value), c.text) << c.text;

  const struct {
    const char* in;
    const char* out;
  } normals[] = {{"abc", "#abc000"}, {"ff0000", "#ff0000"}, {"#12", "#120000"}, {"red", "#0ed000"},
                 {"", ""},           {"#", ""},             {"xyz", ""},        {"##1#2#3", "#123000"},
                 {"1234567890", "#123456"}, {"zzzzz9", "#000009"}};
  for (const auto& n : normals) EXPECT_EQ(CHyperToolBar::NormalizeHtmlColor(n.in), n.out) << n.in;
}

TEST(HtmlEditorToolBarText, NewTableHtmlFromTheDialogsValues) {
  const std::string cell = "<TD><P>&nbsp;</P></TD>";
  htmleditor::TableInsertValues base;
  base.rows = "3";
  base.columns = "2";
  base.width = "50%";
  EXPECT_EQ(CHyperToolBar::MakeInsertTableHtml(base), "<TABLE  style=\"WIDTH: 50%;\" rules=all>" +
                                                           ("<TR>" + cell + cell + "</TR>") + "<TR>" + cell + cell +
                                                           "</TR><TR>" + cell + cell + "</TR></TABLE>");
  const auto start = [](const htmleditor::TableInsertValues& values) {
    const std::string html = CHyperToolBar::MakeInsertTableHtml(values);
    return html.substr(0, html.find('>') + 1);
  };
  const struct {
    const char* width;
    const char* height;
    const char* tag;
  } lengths[] = {
      {"300px", "", "<TABLE  style=\"WIDTH: 300px;\" rules=all>"},
      {"150%", "", "<TABLE  style=\"WIDTH: 100%;\" rules=all>"},
      {"8", "", "<TABLE  rules=all>"},
      {" 40 px ", "20%", "<TABLE  style=\"WIDTH: 40px;HEIGHT: 20%;\" rules=all>"},
      {"", "120", "<TABLE  style=\"HEIGHT: 120px;\" rules=all>"},
  };
  for (const auto& l : lengths) {
    htmleditor::TableInsertValues values = base;
    values.width = l.width;
    values.height = l.height;
    EXPECT_EQ(start(values), l.tag) << l.width;
  }
  htmleditor::TableInsertValues all = base;
  all.width.clear();
  all.cellSpacing = "2";
  all.cellPadding = "3";
  all.border = "1";
  all.borderColour = "#12";
  all.bgColour = "xyz";
  all.rules = 2;
  EXPECT_EQ(start(all), "<TABLE  cellSpacing=2 cellPadding=3 rules=cols border=1 borderColor=#120000>");
  all.rules = 7;
  all.bgColour = "ffeedd";
  EXPECT_EQ(start(all), "<TABLE  cellSpacing=2 cellPadding=3 border=1 borderColor=#120000 bgColor=#ffeedd>");
  for (const char* rows : {"0", "101", "", "x", "-3", "99999999999999999999"}) {
    htmleditor::TableInsertValues values = base;
    values.rows = rows;
    EXPECT_EQ(CHyperToolBar::MakeInsertTableHtml(values), "") << rows;
    values.rows = "1";
    values.columns = rows;
    EXPECT_EQ(CHyperToolBar::MakeInsertTableHtml(values), "") << rows;
  }
}

TEST(HtmlEditorToolBarText, RandomAndOversizedTextsAreTakenWithoutFailure) {
  std::mt19937 random(158);
  const std::string alphabet = "#0123456789abcdefABCDEFxyz%px -+.\t\xE5\xAE\x8B";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const std::string colour = CHyperToolBar::NormalizeHtmlColor(text);
    EXPECT_TRUE(colour.empty() || colour.size() == 7) << text;
    htmleditor::TableInsertValues values;
    values.rows = std::to_string(random() % 5);
    values.columns = "1";
    values.width = text;
    values.height = text;
    values.cellSpacing = text;
    values.border = text;
    values.borderColour = text;
    values.rules = static_cast<int>(random() % 6) - 1;
    const std::string html = CHyperToolBar::MakeInsertTableHtml(values);
    if (!html.empty()) EXPECT_EQ(html.rfind("</TABLE>"), html.size() - 8);
  }
  const std::string huge(1 << 20, '9');
  EXPECT_EQ(CHyperToolBar::NormalizeHtmlColor(huge), "#999999");
  htmleditor::TableInsertValues values;
  values.rows = "1";
  values.columns = "1";
  values.width = huge;
  values.cellPadding = huge;
  EXPECT_EQ(CHyperToolBar::MakeInsertTableHtml(values).substr(0, 70),
            "<TABLE  style=\"WIDTH: 2147483647px;\" cellPadding=2147483647 rules=all>");
}

// ---- The dialogs ----

QLineEdit* DialogEdit(controls::CTemplateWnd& dialog, int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }
QComboBox* DialogCombo(controls::CTemplateWnd& dialog, int id) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(id)); }

TEST(HtmlEditorPropertyDialogs, TableDialogEnablesRowsAndColumnsOnlyForANewTable) {
  for (int insert : {1, 0}) {
    htmleditor::CHyperTableProperties dialog;
    dialog.m_insert = insert;
    dialog.m_rules = 2;
    dialog.m_width = "400";
    QTimer::singleShot(0, &dialog, [&] {
      ASSERT_NE(DialogEdit(dialog, htmleditor::tabledlg::kRows), nullptr);
      EXPECT_EQ(DialogEdit(dialog, htmleditor::tabledlg::kRows)->text(), QStringLiteral("4"));
      EXPECT_EQ(DialogEdit(dialog, htmleditor::tabledlg::kColumns)->text(), QStringLiteral("4"));
      EXPECT_EQ(DialogEdit(dialog, htmleditor::tabledlg::kRows)->isEnabled(), insert == 1);
      EXPECT_EQ(DialogEdit(dialog, htmleditor::tabledlg::kColumns)->isEnabled(), insert == 1);
      EXPECT_EQ(DialogEdit(dialog, htmleditor::tabledlg::kWidth)->text(), QStringLiteral("400"));
      EXPECT_EQ(DialogCombo(dialog, htmleditor::tabledlg::kRules)->currentIndex(), 2);
      DialogCombo(dialog, htmleditor::tabledlg::kRules)->setCurrentIndex(3);
      DialogEdit(dialog, htmleditor::tabledlg::kBorderColour)->setText(QStringLiteral("#123456"));
      dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    });
    EXPECT_EQ(dialog.DoModal(), controls::kIdOk);
    EXPECT_EQ(dialog.m_rules, 3);
    EXPECT_EQ(dialog.m_borderColour, "#123456");
    EXPECT_EQ(dialog.m_width, "400");
  }
  // The rule dialog: its values in and out, its shade list.
  htmleditor::CHyperHrProperties rule;
  rule.m_size = "2";
  rule.m_shade = 1;
  QTimer::singleShot(0, &rule, [&] {
    EXPECT_EQ(DialogEdit(rule, htmleditor::hrdlg::kSize)->text(), QStringLiteral("2"));
    EXPECT_EQ(DialogCombo(rule, htmleditor::hrdlg::kShade)->currentIndex(), 1);
    DialogEdit(rule, htmleditor::hrdlg::kColour)->setText(QStringLiteral("#00FF00"));
    DialogCombo(rule, htmleditor::hrdlg::kShade)->setCurrentIndex(0);
    rule.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  });
  EXPECT_EQ(rule.DoModal(), controls::kIdOk);
  EXPECT_EQ(rule.m_colour, "#00FF00");
  EXPECT_EQ(rule.m_shade, 0);
  // The rule and table dialogs can be made by their class records, the paragraph dialog cannot.
  EXPECT_NE(htmleditor::CHyperHrProperties::kRuntimeClass.create, nullptr);
  EXPECT_NE(htmleditor::CHyperTableProperties::kRuntimeClass.create, nullptr);
  EXPECT_EQ(htmleditor::CHyperParagraphProp::kRuntimeClass.create, nullptr);
}

TEST(HtmlEditorPropertyDialogs, ParagraphPresetsFillTheLineHeight) {
  htmleditor::CHyperParagraphProp dialog;
  dialog.m_lineHeight = "3";
  dialog.m_marginTop = "4px";
  QTimer::singleShot(0, &dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("段落属性"));
    QComboBox* align = DialogCombo(dialog, htmleditor::paradlg::kAlign);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->count(), 5);
    EXPECT_EQ(align->itemText(4), QStringLiteral("两端对齐"));
    EXPECT_EQ(align->currentIndex(), -1);
    EXPECT_EQ(DialogEdit(dialog, htmleditor::paradlg::kMarginTop)->text(), QStringLiteral("4px"));
    QLineEdit* height = DialogEdit(dialog, htmleditor::paradlg::kLineHeight);
    QComboBox* presets = DialogCombo(dialog, htmleditor::paradlg::kLineSpacing);
    ASSERT_NE(height, nullptr);
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->itemText(0), QStringLiteral("多倍行距"));
    // The given line height shows only once the presets open.
    EXPECT_EQ(height->text(), QString());
    dialog.OnLineSpacingDropDown();
    EXPECT_EQ(height->text(), QStringLiteral("3"));
    presets->setCurrentIndex(3);
    Q_EMIT presets->activated(3);
    EXPECT_EQ(height->text(), QStringLiteral("1.5"));
    EXPECT_EQ(presets->currentIndex(), -1);
    // A typed height stays with "多倍行距".
    height->clear();
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(height, &seven);
    presets->setCurrentIndex(0);
    Q_EMIT presets->activated(0);
    EXPECT_EQ(height->text(), QStringLiteral("7"));
    presets->setCurrentIndex(1);
    Q_EMIT presets->activated(1);
    EXPECT_EQ(height->text(), QString());
    presets->setCurrentIndex(4);
    Q_EMIT presets->activated(4);
    dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  });
  EXPECT_EQ(dialog.DoModal(), controls::kIdOk);
  EXPECT_EQ(dialog.m_lineHeight, "2");
  EXPECT_EQ(dialog.m_align, -1);
  EXPECT_EQ(dialog.m_marginTop, "4px");
  EXPECT_EQ(dialog.GetStyleText(),
            "stytle = \"margin-top: 4px; margin-bottom: ;  margin-left: ; margin-right: ; text-indent: ; "
            "line-height: 2; letter-spacing: \" align=-1");
  // OK with the line-height edit untouched and empty gives an empty line height.
  htmleditor::CHyperParagraphProp untouched;
  untouched.m_lineHeight = "3";
  QTimer::singleShot(0, &untouched,
                     [&] { untouched.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0); });
  EXPECT_EQ(untouched.DoModal(), controls::kIdOk);
  EXPECT_EQ(untouched.m_lineHeight, "");
}

}  // namespace
namespace {

// As the screenshots reach the rule dialog: a rule put in from the rule menu at the end of a
// paragraph, selected with Shift+Left, opens 分割线属性.
TEST_F(HtmlEditorToolBar, RuleJustPutInAndSelectedWithShiftLeftOpensItsDialog) {
  LoadBody("<P id=p>words</P>");
  ASSERT_EQ(Js("var p=document.getElementById('p'),r=document.createRange();r.setStart(p.firstChild,5);"
               "r.collapse(true);var s=getSelection();s.removeAllRanges();s.addRange(r);return 'ok';"),
            "ok");
  toolBar.menuChoice = htmleditor::barcmd::kInsertRule;
  toolBar.OnToolCommand(bar::kRuleMenu);
  ASSERT_EQ(Js("return String(document.getElementsByTagName('HR').length);"), "1");
  editor.View()->setFocus();
  QWidget* target = editor.View()->focusProxy();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::ShiftModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  ASSERT_TRUE(WaitFor([&] { return editor.GetDocument().GetSelectedElement(true).GetTagName() == "HR"; }, 5000));
  int asked = 0;
  toolBar.onDialog = [&](controls::COrvBaseDialog& dialog) {
    asked += dynamic_cast<htmleditor::CHyperHrProperties*>(&dialog) != nullptr;
    return 2;
  };
  toolBar.menuChoice = htmleditor::barcmd::kRuleProperties;
  toolBar.OnToolCommand(bar::kRuleMenu);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(anyBox.Requests().empty());
}

}  // namespace
