// The editor's clean-up on the real engine: what goes, what stays and how, the message naming the
// tags that went, the owner's notification before it, and hostile documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QWebEnginePage>
#include <QWidget>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/DomBridge.h"
#include "htmleditor/TagFilter.h"
#include "platform/MessageBox.h"

namespace {

using htmleditor::CDomElement;

// An editor that keeps, for each notification, how many message boxes had been shown by then.
class NotedEditor : public htmleditor::CHtmlEditor {
 public:
  explicit NotedEditor(const platform::MessageBoxRecorder& boxes) : m_boxes(boxes) {}
  void Notify(int code, bool post) override {
    CHtmlEditor::Notify(code, post);
    boxesAtNotify.push_back(m_boxes.Requests().size());
    posted.push_back(post);
  }
  QWidget* GetMessageOwner() const override { return owner; }

  std::vector<std::size_t> boxesAtNotify;
  std::vector<bool> posted;
  QWidget* owner = nullptr;

 private:
  const platform::MessageBoxRecorder& m_boxes;
};

class HtmlEditorFilter : public ::testing::Test {
 protected:
  void SetUp() override { document.Attach(&page, &editor); }

  void Load(const std::string& html) { ASSERT_TRUE(document.LoadHtml(html)) << html; }

  std::string Js(const std::string& body) {
    const auto answer = htmleditor::DomBridge::ForPage(&page)->Call(QString::fromStdString(body), 30000);
    return answer ? answer->toString().toStdString() : std::string("<failed>");
  }
  std::string Body() { return Js("return document.body.innerHTML;"); }

  // The report of the last clean-up's message, "" when there was none since `from`.
  std::string ReportSince(std::size_t from) {
    if (boxes.Requests().size() <= from) return "";
    const std::string text = boxes.Requests().back().text;
    const std::string head(htmleditor::kRemovedTagsText);
    return text.rfind(head, 0) == 0 ? text.substr(head.size()) : "<other message> " + text;
  }

  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Ok};
  QWebEnginePage page;
  NotedEditor editor{boxes};
  htmleditor::CDomDocument document;
};

constexpr const char* kTableAttributes =
    " rules=\"all\" bgcolor=\"#FFFFFF\" bordercolor=\"#000000\" cellspacing=\"1\" cellpadding=\"1\" border=\"1\"";

TEST_F(HtmlEditorFilter, RemovesUnwrapsAndRewritesAsTheSubsetSays) {
  const std::string table = std::string("<table style=\"border-collapse: collapse\"") + kTableAttributes;
  struct Case {
    const char* name;
    const char* body;
    std::string cleaned;
    const char* report;
  };
  const Case cases[] = {
      {"a script goes with its content", "<DIV>x</DIV><SCRIPT>var a=1;</SCRIPT>", "<div>x</div>", " <SCRIPT>"},
      {"the other removed-with-content tags", "<SELECT><OPTION>o</OPTION></SELECT><IFRAME src=\"a.htm\"></IFRAME><DIV>k</DIV>",
       "<div>k</div>", " <IFRAME> <SELECT>"},
      {"centers unwrap, reported once", "<CENTER>a</CENTER><CENTER>b</CENTER><DIV><CENTER>c</CENTER></DIV>",
       "ab<div>c</div>", " <CENTER>"},
      {"style and refreshing meta go unreported",
       "<STYLE>div{color:red}</STYLE><META http-equiv=refresh content=5><META name=keywords content=k><DIV>x</DIV>",
       "<meta name=\"keywords\" content=\"k\"><div>x</div>", ""},
      {"inline elements: empty ones go, the rest lose class and style unless FONT",
       "<SPAN id=e> \t</SPAN><SPAN class=c style=\"color:red\">t</SPAN><FONT style=\"color: red\" class=k>f</FONT><B></B>",
       "<span>t</span><font style=\"color: red\">f</font>", ""},
      {"a heading becomes a formatted paragraph in its place", "<DIV>a</DIV><H2>word</H2><DIV>b</DIV>",
       "<div>a</div><p><font size=\"5\"><b>word</b></font></p><div>b</div>", ""},
      {"a header row goes as a whole", "<TABLE><TR><TH>h</TH><TH>i</TH></TR><TR><TD>d</TD></TR></TABLE>",
       table + "><tbody><tr><td>d</td></tr></tbody></table>", " <TH>"},
      {"a table without a style gets one first", "<TABLE><TR><TD>d</TD></TR></TABLE>",
       table + "><tbody><tr><td>d</td></tr></tbody></table>", ""},
      {"a table's own style gets the collapsed border", "<TABLE title=\"a&quot;b\" style=\"WIDTH: 100PX\" border=0><TR><TD>d</TD></TR></TABLE>",
       "<table title=\"a&quot;b\" style=\"width: 100px; border-collapse: collapse\" border=\"1\" rules=\"all\" "
       "bgcolor=\"#FFFFFF\" bordercolor=\"#000000\" cellspacing=\"1\" cellpadding=\"1\"><tbody><tr><td>d</td></tr></tbody></table>",
       ""},
      {"tables in a heading are normalised in the new paragraph", "<H1><TABLE><TR><TD>x</TD></TR></TABLE></H1>",
       "<p><font size=\"6\"><b>" + table + "><tbody><tr><td>x</td></tr></tbody></table></b></font></p>", ""},
      {"every event handler, class and script address goes",
       "<A href=\"javascript:alert(1)\" onmouseover=x onfocus=y>l</A><IMG src=\" java&#9;script:x\" onerror=z>"
       "<A href=\"http://example.com/\" title=\"vbscript:\" class=c>ok</A><DIV class=d id=d onpointerdown=p>x</DIV>",
       "<a>l</a><img><a href=\"http://example.com/\">ok</a><div id=\"d\">x</div>", ""},
      {"no element of the page stands in for the filter", "<DIV id=terminalTagFilter>x</DIV><FORM id=F><SCRIPT>s()</SCRIPT></FORM>",
       "<div id=\"terminalTagFilter\">x</div>", " <SCRIPT> <FORM>"},
      {"tag names compare in upper case", "<svg><circle r=1></circle></svg><DIV>x</DIV>", "<div>x</div>",
       " <CIRCLE> <SVG>"},
  };
  for (const Case& c : cases) {
    Load(std::string("<HTML><HEAD></HEAD><BODY>") + c.body + "</BODY></HTML>");
    const std::size_t shown = boxes.Requests().size();
    document.ReportRemovedTags();
    EXPECT_EQ(Body(), c.cleaned) << c.name;
    EXPECT_EQ(ReportSince(shown), c.report) << c.name;
  }
}

TEST_F(HtmlEditorFilter, ParagraphsGetTheFixedFormattingAndAnEmptyBodyOne) {
  Load("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P class=x style=\"color: red\" align=center>p</P></BODY></HTML>");
  document.ReportRemovedTags();
  EXPECT_EQ(Body(), "<p style=\"color: red; margin: 1px; text-indent: 20px; line-height: 1; letter-spacing: 0px;\" "
                    "align=\"left\">p</p>");
  EXPECT_EQ(Js("return document.title;"), "t");  // a TITLE with text stays
  // A blank body gets an empty paragraph, formatted like any other.
  Load("<HTML><HEAD></HEAD><BODY> </BODY></HTML>");
  document.ReportRemovedTags();
  EXPECT_EQ(Body(), "<p align=\"left\" style=\"margin: 1px; text-indent: 20px; line-height: 1; letter-spacing: 0px;\"></p>");
  EXPECT_TRUE(boxes.Requests().empty());
  // The single operations on their own: a heading of no known level becomes size 2.
  Load("<BODY><DIV id=d><H6 id=h>x</H6><SPAN id=s>y</SPAN></DIV></BODY>");
  CDomElement heading(htmleditor::MakeHandle(htmleditor::DomBridge::ForPage(&page),
                                             htmleditor::DomBridge::ForPage(&page)->Call(QStringLiteral("return B.hold(document.getElementById('h'));"))));
  EXPECT_TRUE(document.HeadingToParagraph("<H9>", heading));
  EXPECT_FALSE(document.HeadingToParagraph("<H1>", heading));  // gone already: stays gone
  EXPECT_EQ(Js("return document.getElementById('d').innerHTML;"), "<p><font size=\"2\"><b>x</b></font></p><span id=\"s\">y</span>");
  EXPECT_TRUE(document.NormalizeParagraph(CDomElement()));
  EXPECT_FALSE(document.NormalizeTable(CDomElement()));
}

TEST_F(HtmlEditorFilter, TheMessageNamesTheTagsAfterTheOwnerWroteTheDefaults) {
  QWidget owner;
  editor.owner = &owner;
  Load("<HTML><HEAD></HEAD><BODY><CENTER>a</CENTER><SCRIPT>x()</SCRIPT><CENTER>b</CENTER></BODY></HTML>");
  document.ReportRemovedTags();
  ASSERT_EQ(editor.Notifications(), std::vector<int>{htmleditor::kNotifyDocumentDefaults});
  EXPECT_EQ(editor.boxesAtNotify, std::vector<std::size_t>{0});  // sent and handled before the message
  EXPECT_EQ(editor.posted, std::vector<bool>{false});
  ASSERT_EQ(boxes.Requests().size(), 1u);
  const platform::MessageBoxRequest& box = boxes.Requests().front();
  EXPECT_EQ(box.title, "Unsupported Tags");
  EXPECT_EQ(box.text, "The following tags have been removed as the Editor does not support them:\n <CENTER> <SCRIPT>");
  EXPECT_EQ(box.style.icon, platform::MessageBoxIcon::Warning);
  EXPECT_EQ(box.style.buttons, platform::MessageBoxButtons::Ok);
  EXPECT_EQ(Body(), "ab");

  // Nothing removed: the owner still hears of it, the user does not.
  document.ReportRemovedTags();
  EXPECT_EQ(editor.Notifications().size(), 2u);
  EXPECT_EQ(boxes.Requests().size(), 1u);

  // A document without an editor reports to no owner.
  htmleditor::CDomDocument alone;
  alone.Attach(&page, nullptr);
  Load("<BODY><U><BLINK>x</BLINK></U></BODY>");
  alone.ReportRemovedTags();
  EXPECT_EQ(editor.Notifications().size(), 2u);
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(ReportSince(1), " <BLINK>");

  // The filter adds to a report it is given, each tag once.
  Load("<BODY><DIV id=d><CENTER>a</CENTER><XMP>b</XMP></DIV></BODY>");
  std::string report = " <CENTER>";
  CDomElement div(htmleditor::MakeHandle(htmleditor::DomBridge::ForPage(&page),
                                         htmleditor::DomBridge::ForPage(&page)->Call(QStringLiteral("return B.hold(document.getElementById('d'));"))));
  document.FilterUnsupportedTags(div, report);
  EXPECT_EQ(report, " <CENTER> <XMP>");
  document.FilterUnsupportedTags(CDomElement(), report);
  EXPECT_EQ(report, " <CENTER> <XMP>");
}

TEST_F(HtmlEditorFilter, AHeaderCellOutsideARowGoesToo) {
  Load("<BODY><DIV id=d>x</DIV></BODY>");
  ASSERT_EQ(Js("var th=document.createElement('th');th.textContent='h';"
               "document.getElementById('d').appendChild(th);return 'ok';"), "ok");
  document.ReportRemovedTags();
  EXPECT_EQ(Body(), "<div id=\"d\">x</div>");
  EXPECT_EQ(ReportSince(0), " <TH>");
}

TEST_F(HtmlEditorFilter, HostileDocumentsStayWithinBoundsAndValid) {
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<DIV><CENTER><SPAN class=c onclick=x>";
  deep += "deep";
  for (int i = 0; i < 200; ++i) deep += "</SPAN></CENTER></DIV>";
  std::string wide;
  for (int i = 0; i < 5000; ++i) wide += "<CENTER>w</CENTER>";
  std::string unclosed;
  for (int i = 0; i < 300; ++i) unclosed += "<TABLE><TR><TD><FONT><H3><B><I>x";
  unclosed += "<SCRIPT>y";
  const std::string bodies[] = {deep, wide, unclosed, "<TABLE><TR><TD>a<TR><TH>b<TD>c</TABLE><P><H1>x<P>y"};
  for (const std::string& body : bodies) {
    Load("<HTML><HEAD></HEAD><BODY>" + body);
    document.ReportRemovedTags();
    // The page answers and still holds a body with the text that was not removed.
    EXPECT_EQ(Js("return document.body?'body':'none';"), "body") << body.substr(0, 60);
    EXPECT_EQ(Js("return String(document.querySelectorAll('center,script,th,h1,h3,[onclick],[class]').length);"), "0")
        << body.substr(0, 60);
  }
  // The header row took "b" and "c" with it.
  EXPECT_EQ(Js("return document.body.textContent;"), "axy");
  // A tree deeper than the parser builds, made by script: the walk keeps its own stack.
  Load("<BODY><DIV id=d></DIV></BODY>");
  ASSERT_EQ(Js("var e=document.getElementById('d');for(var i=0;i<3000;++i){var c=document.createElement('center');"
               "e.appendChild(c);e=c;}e.textContent='bottom';return 'ok';"), "ok");
  document.ReportRemovedTags();
  EXPECT_EQ(Body(), "<div id=\"d\">bottom</div>");
}

}  // namespace
