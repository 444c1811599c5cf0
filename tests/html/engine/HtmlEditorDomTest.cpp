// The HTML editor's document model on the real engine: the document, node, element, style and
// style-sheet wrappers over a page, through the page-side bridge.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>

#include <optional>
#include <string>
#include <vector>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/DomBridge.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/HtmlText.h"

namespace {

using htmleditor::CDomElement;
using htmleditor::CDomStyle;

class HtmlEditorDom : public ::testing::Test {
 protected:
  void SetUp() override { document.Attach(&page, &editor); }

  void Load(const std::string& html) { ASSERT_TRUE(document.LoadHtml(html)) << html; }

  // A script's answer as text (the bridge is `B`); "<failed>" when the call failed.
  std::string Js(const std::string& body) {
    const auto answer = htmleditor::DomBridge::ForPage(&page)->Call(QString::fromStdString(body));
    return answer ? answer->toString().toStdString() : std::string("<failed>");
  }

  CDomElement ById(const std::string& id) {
    htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(&page);
    return CDomElement(htmleditor::MakeHandle(
        bridge, bridge->Call(QStringLiteral("return B.hold(document.getElementById(%1));").arg(htmleditor::JsString(id)))));
  }

  QWebEnginePage page;
  htmleditor::CHtmlEditor editor;
  htmleditor::CDomDocument document;
};

TEST_F(HtmlEditorDom, LoadHtmlShowsChineseFromAsciiBytesAndGivesItBack) {
  ASSERT_TRUE(document.IsValid());
  const std::string html = "<HTML><HEAD><TITLE>资讯</TITLE></HEAD><BODY><P id=p>中文 &amp; text</P></BODY></HTML>";
  const std::string bytes = htmleditor::BstrToEscapedText(QString::fromStdString(html));
  for (char c : bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x7F);
  EXPECT_NE(bytes.find("&#x4E2D;&#x6587;"), std::string::npos);
  Load(html);
  EXPECT_EQ(editor.RefreshRequests(), 1);
  EXPECT_EQ(Js("return document.getElementById('p').textContent;"), "中文 & text");
  EXPECT_EQ(Js("return document.title;"), "资讯");
  const std::string back = document.GetDocumentHtml();
  EXPECT_NE(back.find("<p id=\"p\">中文 &amp; text</p>"), std::string::npos) << back;
  EXPECT_NE(back.find("<title>资讯</title>"), std::string::npos) << back;
  // Text read out of an element is escaped.
  EXPECT_EQ(ById("p").GetInnerText(), "&#x4E2D;&#x6587; & text");
  EXPECT_EQ(ById("p").GetInnerHtml(), "&#x4E2D;&#x6587; &amp; text");
  EXPECT_EQ(document.GetUrl(), "about:blank");
  // Loading again replaces the document; wrappers of the old one are invalid in effect.
  const CDomElement old = ById("p");
  Load("<P id=q>二</P>");
  EXPECT_EQ(editor.RefreshRequests(), 2);
  EXPECT_EQ(old.GetTagName(), "");
  EXPECT_EQ(ById("q").GetTagName(), "P");
}

// What a script tells of a page's document (run in the bridge's world).
std::string PageFacts(QWebEnginePage& page, const std::string& body) {
  const auto answer = htmleditor::DomBridge::ForPage(&page)->Call(QString::fromStdString(body), 30000);
  return answer ? answer->toString().toStdString() : std::string("<failed>");
}

// The document as a loaded text shows it: its nodes, rendering mode, title, sheets and addresses.
const char* const kDocumentFacts =
    "var d=document,out=[d.compatMode,d.title,d.URL,d.styleSheets.length,d.childNodes.length,"
    "d.doctype?d.doctype.name:'-',d.body?d.body.getAttribute('bgcolor'):'-',d.images.length?d.images[0].src:'-'];"
    "for(var n=d.firstChild;n;n=n.nextSibling)out.push(n.nodeType===1?n.outerHTML:n.nodeName+':'+n.nodeValue);"
    "return out.join('|');";

TEST_F(HtmlEditorDom, LoadingIntoAShownDocumentShowsWhatANewPageShows) {
  struct Case {
    const char* name;
    std::string html;
  };
  const Case cases[] = {
      {"fragment", "<P id=p>中文 &amp; <B>粗</B></P>"},
      {"whole", "<HTML lang=zh><HEAD><TITLE>资讯</TITLE><STYLE>BODY{font-size:14px}</STYLE></HEAD>"
                "<BODY bgcolor=red><P>x</P></BODY></HTML>"},
      {"comments outside", "<!-- a --><HTML><BODY>x</BODY></HTML><!-- b -->"},
      {"unclosed", "<TABLE><TR><TD>a<TD>b</TABLE><P>c<DIV>d"},
      {"base", "<HEAD><BASE href=\"file:///pictures/\"></HEAD><BODY><IMG src=\"pic.png\"></BODY>"},
      {"scripts", "<BODY><NOSCRIPT><B>n</B></NOSCRIPT><SCRIPT>document.title='ran'</SCRIPT>"
                  "<IMG src=none onerror=\"document.title='ran'\"></BODY>"},
      {"empty", ""},
      {"standards", "<!DOCTYPE html><HTML><BODY><P>y</P></BODY></HTML>"},
  };
  // The shown page takes every text into the document it shows; a new page loads it.
  Load("<HTML><HEAD><TITLE>old</TITLE><STYLE>p{color:red}</STYLE></HEAD><BODY bgcolor=blue><P>old</P></BODY></HTML>");
  for (const Case& c : cases) {
    ASSERT_TRUE(document.LoadHtml(c.html)) << c.name;
    QWebEnginePage fresh;
    htmleditor::CDomDocument loaded;
    loaded.Attach(&fresh, nullptr);
    ASSERT_TRUE(loaded.LoadHtml(c.html)) << c.name;
    EXPECT_EQ(PageFacts(page, kDocumentFacts), PageFacts(fresh, kDocumentFacts)) << c.name;
  }
  // After the standards-mode document, one without a document type gets its own mode again.
  Load("<P>z</P>");
  EXPECT_EQ(Js("return document.compatMode+(document.doctype?'+':'-');"), "BackCompat-");
}

TEST_F(HtmlEditorDom, ALoadedTextStartsAfreshAndTheSourceLimitHolds) {
  Load("<HTML><HEAD><STYLE>BODY{font-size:20px}</STYLE></HEAD><BODY><P id=p>一</P><P id=o>x</P></BODY></HTML>");
  EXPECT_EQ(document.GetBodyFontSize(), 20);
  ASSERT_TRUE(document.SetDesignMode(true));
  ASSERT_EQ(Js("var r=document.createRange();r.selectNodeContents(document.getElementById('o'));"
               "var s=getSelection();s.removeAllRanges();s.addRange(r);"
               "return String(document.execCommand('insertText',false,'typed'));"),
            "true");
  const CDomElement held = ById("p");
  ASSERT_EQ(held.GetTagName(), "P");

  Load("<HTML><HEAD><STYLE>BODY{font-size:14px}</STYLE></HEAD><BODY><P id=q>二</P></BODY></HTML>");
  // The default font, design mode, the selection and the held objects belong to the old document.
  EXPECT_EQ(document.GetBodyFontSize(), 14);
  EXPECT_FALSE(document.IsDesignMode());
  EXPECT_EQ(Js("return String(getSelection().rangeCount)+B.count();"), "00");
  EXPECT_EQ(held.GetTagName(), "");
  // Undoing in the new document never brings back an edit of the old one.
  ASSERT_TRUE(document.SetDesignMode(true));
  Js("document.execCommand('undo');return '';");
  EXPECT_EQ(Js("return document.body.innerHTML;"), "<p id=\"q\">二</p>");

  // A source of 2 MB or more is refused and the shown document stays.
  EXPECT_FALSE(document.LoadHtml("<P>" + std::string(2 * 1024 * 1024, 'a') + "</P>"));
  EXPECT_EQ(ById("q").GetTagName(), "P");
}

TEST_F(HtmlEditorDom, DocumentElementsDesignModeAndBinding) {
  Load("<HTML><HEAD></HEAD><BODY>  \r\n\t </BODY></HTML>");
  EXPECT_EQ(document.GetHtmlElement().GetTagName(), "HTML");
  EXPECT_EQ(document.GetHeadElement().GetTagName(), "HEAD");
  // An empty body gets an empty paragraph, with or without create.
  const CDomElement body = document.GetBodyElement(false);
  ASSERT_TRUE(body.IsValid());
  EXPECT_EQ(body.GetInnerHtml(), "<p></p>");
  // A document without BODY gets one as the last child of HTML when asked to.
  ASSERT_EQ(Js("document.documentElement.removeChild(document.body);return 'ok';"), "ok");
  EXPECT_FALSE(document.GetBodyElement(false).IsValid());
  const CDomElement made = document.GetBodyElement(true);
  ASSERT_TRUE(made.IsValid());
  EXPECT_EQ(made.GetTagName(), "BODY");
  EXPECT_EQ(Js("return document.documentElement.lastElementChild.outerHTML;"), "<body><p></p></body>");
  htmleditor::CDomElementCollection elements;
  EXPECT_EQ(document.GetElementsByTagName("P", elements), 1);
  EXPECT_FALSE(htmleditor::GetChildAt(1, elements).IsValid());
  EXPECT_EQ(document.GetElementsByTagName("TABLE", elements), 0);

  EXPECT_FALSE(document.IsDesignMode());
  EXPECT_TRUE(document.SetDesignMode(true));
  EXPECT_TRUE(document.IsDesignMode());
  EXPECT_EQ(Js("return document.designMode;"), "on");
  EXPECT_TRUE(document.SetDesignMode(false));
  EXPECT_FALSE(document.IsDesignMode());

  htmleditor::CDomDocument unbound;
  EXPECT_FALSE(unbound.IsValid());
  EXPECT_FALSE(unbound.LoadHtml("<P>x</P>"));
  unbound.Attach(nullptr, &editor);
  EXPECT_FALSE(unbound.IsValid());
  EXPECT_EQ(editor.RefreshRequests(), 1);
}

TEST_F(HtmlEditorDom, SiblingsAndAncestors) {
  Load("<BODY><DIV id=d><SPAN id=a>a</SPAN> text <!-- note --> <B id=b>b</B> tail</DIV>"
       "<TABLE id=t><TR><TD id=cell><SPAN id=inner>x</SPAN></TD></TR></TABLE>"
       "<P id=p><FONT id=f><SPAN id=s>s</SPAN></FONT></P></BODY>");
  EXPECT_EQ(ById("a").NextSiblingElement().GetAttribute("id"), "b");
  EXPECT_FALSE(ById("b").NextSiblingElement().IsValid());  // only text follows
  EXPECT_EQ(ById("b").PreviousSiblingElement().GetAttribute("id"), "a");
  EXPECT_FALSE(ById("a").PreviousSiblingElement().IsValid());

  // The element found as "TAG#id", "" for an invalid element.
  const auto name = [](const CDomElement& e) { return e.IsValid() ? e.GetTagName() + "#" + e.GetAttribute("id") : std::string(); };
  struct AncestorCase {
    const char* from;
    const char* tag;
    const char* found;
  };
  const AncestorCase byTag[] = {
      {"inner", "TABLE", "TABLE#t"}, {"cell", "TD", "TD#cell"}, {"t", "TABLE", "TABLE#t"},
      {"inner", "TR", "TR#"},        {"inner", "table", ""},    {"a", "TABLE", ""},
  };
  for (const AncestorCase& c : byTag) {
    EXPECT_EQ(name(ById(c.from).FindAncestorByTag(c.tag)), c.found) << c.from << " " << c.tag;
  }
  EXPECT_EQ(ById("s").FindAncestorNotIn("<A><SPAN><FONT>").GetAttribute("id"), "p");
  EXPECT_EQ(ById("s").FindAncestorNotIn("<A>").GetAttribute("id"), "s");
  EXPECT_EQ(ById("s").FindAncestorNotIn("<span><font>").GetAttribute("id"), "s");  // exact
  EXPECT_FALSE(ById("s").FindAncestorNotIn("<SPAN><FONT><P><BODY><HTML>").IsValid());
  EXPECT_EQ(ById("s").GetParent().GetAttribute("id"), "f");
  EXPECT_FALSE(document.GetHtmlElement().GetParent().IsValid());
}

TEST_F(HtmlEditorDom, ElementContentAndAttributes) {
  Load("<BODY><DIV id=d><P id=p1>one</P><P id=p2>two</P></DIV>"
       "<DIV id=blank1> \t\r\n </DIV><DIV id=blank2>&nbsp;</DIV><DIV id=blank3></DIV></BODY>");
  struct BlankCase {
    const char* id;
    bool blank;
  };
  for (const BlankCase& c : {BlankCase{"blank1", true}, BlankCase{"blank2", false}, BlankCase{"blank3", true},
                             BlankCase{"p1", false}}) {
    EXPECT_EQ(ById(c.id).IsInnerHtmlBlank(), c.blank) << c.id;
  }

  struct AdjacentCase {
    bool atStart;
    bool inside;
    const char* html;
  };
  const AdjacentCase adjacent[] = {
      {true, true, "<div id=\"x\"><i>1</i>x</div>"},
      {false, true, "<div id=\"x\">x<i>1</i></div>"},
      {true, false, "<i>1</i><div id=\"x\">x</div>"},
      {false, false, "<div id=\"x\">x</div><i>1</i>"},
  };
  for (const AdjacentCase& c : adjacent) {
    ASSERT_TRUE(ById("blank3").SetInnerHtml("<div id=x>x</div>"));
    EXPECT_TRUE(ById("x").InsertAdjacentHtml("<I>1</I>", c.atStart, c.inside));
    EXPECT_EQ(ById("blank3").GetInnerHtml(), c.html) << c.atStart << c.inside;
  }

  const CDomElement p1 = ById("p1");
  EXPECT_EQ(p1.GetAttribute("title"), "");
  EXPECT_TRUE(p1.SetAttribute("title", "提示"));
  EXPECT_EQ(p1.GetAttribute("title"), "提示");
  EXPECT_TRUE(p1.RemoveAttribute("title"));
  EXPECT_FALSE(p1.RemoveAttribute("title"));
  EXPECT_FALSE(p1.SetAttribute("bad name", "x"));

  htmleditor::CDomElementCollection children;
  ASSERT_EQ(ById("d").GetChildren(children), 2);
  EXPECT_EQ(htmleditor::GetChildAt(1, children).GetAttribute("id"), "p2");
  EXPECT_FALSE(htmleditor::GetChildAt(2, children).IsValid());
  EXPECT_FALSE(htmleditor::GetChildAt(-1, children).IsValid());

  const CDomElement made = ById("d").CreateChildElement("SPAN");
  EXPECT_EQ(made.GetTagName(), "SPAN");
  EXPECT_EQ(ById("d").GetChildren(children), 3);
  EXPECT_TRUE(made.SetParagraphHtml("中"));
  EXPECT_EQ(made.GetOuterHtml(), "<span><p>&#x4E2D;</p></span>");
  EXPECT_TRUE(ById("blank2").AppendChild(made).IsValid());
  EXPECT_EQ(ById("d").GetChildren(children), 2);

  // Without children the node's children take its place; with them the subtree goes.
  EXPECT_TRUE(ById("d").RemoveNode(false));
  EXPECT_EQ(Js("return document.body.firstElementChild.id;"), "p1");
  EXPECT_TRUE(ById("p1").RemoveNode(true));
  EXPECT_EQ(Js("return document.body.firstElementChild.id;"), "p2");
  EXPECT_TRUE(ById("p2").SetOuterHtml("<H1 id=h>标题</H1>"));
  EXPECT_EQ(ById("h").GetInnerText(), "&#x6807;&#x9898;");
  // A removed element keeps its object but has no parent to leave.
  const CDomElement h = ById("h");
  EXPECT_TRUE(h.RemoveNode(true));
  EXPECT_EQ(h.GetTagName(), "H1");
  EXPECT_FALSE(h.RemoveNode(true));
  EXPECT_FALSE(h.SetOuterHtml("<B>x</B>"));
}

TEST_F(HtmlEditorDom, ImageRuleAndParagraphKinds) {
  Load("<HEAD><BASE href=\"file:///pictures/\"></HEAD><BODY><IMG id=img src=\"pic.png\"><HR id=hr1><HR id=hr2 size=5 width=\"50%\" color=red noshade>"
       "<P id=c align=Center>c</P><P id=e align=\"\">e</P><P id=n>n</P><P id=j align=middle>j</P><DIV id=d>d</DIV></BODY>");
  const htmleditor::CDomImage image(ById("img"));
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetHref(), "file:///pictures/pic.png");  // the full address
  EXPECT_TRUE(image.SetSrc("other/a.png"));
  EXPECT_EQ(image.GetAttribute("src"), "other/a.png");
  EXPECT_EQ(image.GetHref(), "file:///pictures/other/a.png");

  const htmleditor::CDomHr plain(ById("hr1"));
  const htmleditor::CDomHr set(ById("hr2"));
  ASSERT_TRUE(plain.IsValid());
  struct HrCase {
    const htmleditor::CDomHr* rule;
    int property;
    const char* value;
  };
  for (const HrCase& c : {HrCase{&plain, htmleditor::kHrColor, ""}, HrCase{&plain, htmleditor::kHrSize, "2"},
                          HrCase{&plain, htmleditor::kHrWidth, "100%"}, HrCase{&set, htmleditor::kHrColor, "RED"},
                          HrCase{&set, htmleditor::kHrSize, "5"}, HrCase{&set, htmleditor::kHrWidth, "50%"},
                          HrCase{&set, 3, ""}}) {
    EXPECT_EQ(c.rule->GetProperty(c.property), c.value) << c.property;
  }
  EXPECT_TRUE(plain.HasShade());
  EXPECT_FALSE(set.HasShade());
  plain.SetShade(false);
  EXPECT_FALSE(plain.HasShade());
  plain.SetProperty(htmleditor::kHrColor, "blue");
  plain.SetProperty(7, "green");
  EXPECT_EQ(plain.GetProperty(htmleditor::kHrColor), "BLUE");

  struct AlignCase {
    const char* id;
    int align;
  };
  for (const AlignCase& c : {AlignCase{"c", 3}, AlignCase{"e", 0}, AlignCase{"n", -1}, AlignCase{"j", -1}}) {
    const htmleditor::CDomParagraph p(ById(c.id));
    ASSERT_TRUE(p.IsValid()) << c.id;
    EXPECT_EQ(p.GetAlign(), c.align) << c.id;
  }
  const htmleditor::CDomParagraph n(ById("n"));
  for (int align : {1, 2, 3, 4, 0}) {
    EXPECT_TRUE(n.SetAlign(align));
    EXPECT_EQ(n.GetAlign(), align);
  }
  EXPECT_TRUE(n.SetAlign(7));
  EXPECT_EQ(n.GetAttribute("align"), "");
  EXPECT_EQ(n.GetAlign(), 0);

  // A wrapper of one kind on an element of another is invalid; its element part still works.
  const htmleditor::CDomParagraph onDiv(ById("d"));
  EXPECT_FALSE(onDiv.IsValid());
  EXPECT_EQ(onDiv.GetTagName(), "DIV");
  EXPECT_FALSE(htmleditor::CDomImage(ById("d")).IsValid());
  EXPECT_FALSE(htmleditor::CDomHr(ById("img")).IsValid());
  EXPECT_FALSE(htmleditor::CDomParagraph(CDomElement()).IsValid());
}

TEST_F(HtmlEditorDom, StyleRulesGoToOneEmbeddedSheetInHead) {
  Load("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P id=p>x</P></BODY></HTML>");
  EXPECT_TRUE(document.SetStyleRule("BODY", htmleditor::kFontFamily, "宋体"));
  EXPECT_EQ(Js("return String(document.querySelectorAll('style').length);"), "1");
  EXPECT_EQ(Js("return document.head.lastElementChild.tagName;"), "STYLE");
  EXPECT_TRUE(document.SetStyleRule("BODY", htmleditor::kFontSize, "16"));
  EXPECT_EQ(Js("return String(document.styleSheets[0].cssRules.length);"), "1");
  EXPECT_EQ(Js("return document.body.style.fontSize + getComputedStyle(document.body).fontSize;"), "16px");
  EXPECT_EQ(document.BodyFontSize(), -1);
  // The rule is in the document's HTML, so that the text sent carries it.
  const std::string html = document.GetDocumentHtml();
  EXPECT_NE(html.find("font-family: 宋体; font-size: 16px;"), std::string::npos) << html;

  const htmleditor::CDomStyleSheet sheet = document.GetStyleSheet();
  ASSERT_TRUE(sheet.IsValid());
  const CDomStyle rule = sheet.FindRuleStyle("body");
  ASSERT_TRUE(rule.IsValid());
  EXPECT_EQ(rule.GetProperty(htmleditor::kFontSize), "16px");
  EXPECT_FALSE(rule.SetProperty(htmleditor::kMarginTop, "4"));      // inline styles only
  EXPECT_EQ(rule.GetProperty(htmleditor::kMarginTop), "");
  EXPECT_FALSE(rule.SetProperty(htmleditor::kBorderCollapse, "collapse"));
  EXPECT_FALSE(rule.SetProperty(htmleditor::kColor, "no colour"));  // refused, style unchanged
  EXPECT_TRUE(rule.SetProperty(htmleditor::kColor, "red"));
  EXPECT_EQ(rule.GetProperty(htmleditor::kColor), "red");
  EXPECT_FALSE(sheet.FindRuleStyle("TABLE").IsValid());
  EXPECT_TRUE(sheet.SetRuleProperty("TABLE", htmleditor::kBorder, "1px solid"));
  EXPECT_TRUE(sheet.FindRuleStyle("table").IsValid());
  EXPECT_FALSE(sheet.AddRule("P", htmleditor::kMarginTop, "4"));  // no rule key
  // A selector or value that would make more than one rule is refused.
  EXPECT_FALSE(sheet.AddRule("P{color:red} DIV", htmleditor::kColor, "blue"));
  EXPECT_FALSE(sheet.AddRule("P", htmleditor::kColor, "blue}DIV{color:red"));
  EXPECT_EQ(Js("return String(document.styleSheets[0].cssRules.length);"), "2");

  // Inline styles serve every property but 10.
  const CDomStyle inlineStyle = ById("p").GetStyle();
  ASSERT_TRUE(inlineStyle.IsValid());
  EXPECT_TRUE(inlineStyle.SetProperty(htmleditor::kMarginTop, "4"));
  EXPECT_EQ(inlineStyle.GetProperty(htmleditor::kMarginTop), "4px");
  EXPECT_TRUE(inlineStyle.SetProperty(htmleditor::kTextAlign, "center"));
  EXPECT_EQ(ById("p").GetAttribute("style"), "margin-top: 4px; text-align: center;");
  EXPECT_EQ(inlineStyle.GetProperty(htmleditor::kBorderCollapse), "");
  EXPECT_FALSE(inlineStyle.SetProperty(htmleditor::kBorderCollapse, "collapse"));
}

TEST_F(HtmlEditorDom, StyleSheetsFoundFirstAndLinkedSheetsNeverWritten) {
  Load("<HTML><HEAD><LINK rel=stylesheet href=\"data:text/css,p{color:blue}\"></HEAD><BODY><P>x</P></BODY></HTML>");
  ASSERT_TRUE(document.SetStyleRule("BODY", htmleditor::kColor, "red"));
  EXPECT_EQ(Js("return String(document.querySelectorAll('style').length);"), "1");
  EXPECT_EQ(Js("return document.querySelector('link').outerHTML;"),
            "<link rel=\"stylesheet\" href=\"data:text/css,p{color:blue}\">");
  // A lower-case rule of an existing embedded sheet is found and changed in place.
  Load("<HTML><HEAD><STYLE>body{color:blue}</STYLE></HEAD><BODY></BODY></HTML>");
  ASSERT_TRUE(document.SetStyleRule("BODY", htmleditor::kColor, "green"));
  EXPECT_EQ(Js("return String(document.styleSheets[0].cssRules.length)+document.styleSheets[0].cssRules[0].style.color;"),
            "1green");
  // Text of a rule can never end its STYLE element.
  ASSERT_TRUE(document.SetStyleRule("BODY", htmleditor::kFontFamily, "\"</style><script>x()</script>\""));
  EXPECT_EQ(Js("return String(document.querySelectorAll('script').length);"), "0");
  EXPECT_EQ(document.GetDocumentHtml().find("</style><script>"), std::string::npos);
  // A document without HEAD has no sheet to give.
  ASSERT_EQ(Js("document.documentElement.removeChild(document.head);"
               "var s=document.querySelectorAll('style');for(var i=0;i<s.length;++i)s[i].remove();return 'ok';"), "ok");
  EXPECT_FALSE(document.GetStyleSheet().IsValid());
  EXPECT_FALSE(document.SetStyleRule("BODY", htmleditor::kColor, "red"));
}

TEST_F(HtmlEditorDom, TextHandedToThePageNeverChangesTheScript) {
  Load("<BODY><P id=p>x</P></BODY>");
  const std::string hostile[] = {
      "\");window.hacked=1;(\"", "');window.hacked=1;('", "\\\");window.hacked=1;//", "</script><script>window.hacked=1</script>",
      "\u2028window.hacked=1", "${window.hacked=1}", "`+(window.hacked=1)+`",
  };
  for (const std::string& text : hostile) {
    EXPECT_TRUE(ById("p").SetAttribute("title", text));
    EXPECT_EQ(ById("p").GetAttribute("title"), text);
    EXPECT_EQ(ById("p").FindAncestorByTag(text).IsValid(), false);
    EXPECT_FALSE(ById("p").GetStyle().SetProperty(htmleditor::kColor, text));
  }
  EXPECT_EQ(Js("return String(window.hacked);"), "undefined");
  // Scripts of the loaded text do not run; the bridge still answers.
  Load("<BODY><P id=p>x</P><SCRIPT>document.title='ran';window.terminalDom=null;</SCRIPT>"
       "<IMG src=none onerror=\"document.title='ran'\"></BODY>");
  EXPECT_EQ(ById("p").GetTagName(), "P");
  EXPECT_EQ(Js("return document.title;"), "");
  bool answered = false;
  QVariant seen;
  page.runJavaScript(QStringLiteral("String(document.title)"), [&](const QVariant& v) {
    seen = v;
    answered = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!answered && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(seen.toString(), "");
}

TEST_F(HtmlEditorDom, ThePageKeepsObjectsOnlyWhileTheyAreHeldAndCallsAreBounded) {
  Load("<BODY><P id=p>x</P></BODY>");
  const std::string before = Js("return String(B.count());");
  {
    const CDomElement p = ById("p");
    const CDomElement copy = p;  // one object, one token
    EXPECT_EQ(Js("return String(B.count());"), std::to_string(std::stoi(before) + 1));
    EXPECT_TRUE(p.RemoveNode(true));
    EXPECT_EQ(copy.GetTagName(), "P");  // a removed node lives on while it is held
  }
  EXPECT_EQ(Js("return String(B.count());"), before);

  // A call that does not answer in time fails; the page answers again once it is free.
  htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(&page);
  htmleditor::DomBridge::SetTimeouts(200, 20000);
  const auto late = bridge->Call(QStringLiteral("var t=Date.now();while(Date.now()-t<1500);return 1;"));
  htmleditor::DomBridge::SetTimeouts(5000, 20000);
  EXPECT_FALSE(late.has_value());
  // The check sent after it is answered once the script is over; the page is well again.
  QElapsedTimer free;
  free.start();
  while (free.elapsed() < 2500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(bridge->IsAnswering());
  EXPECT_EQ(Js("return 'next';"), "next");
  // A page that is gone fails every call.
  CDomElement orphan = document.GetBodyElement(false);
  {
    auto* other = new QWebEnginePage;
    htmleditor::CDomDocument gone;
    gone.Attach(other, nullptr);
    ASSERT_TRUE(gone.LoadHtml("<P>x</P>"));
    orphan = gone.GetBodyElement(false);
    ASSERT_EQ(orphan.GetTagName(), "BODY");
    delete other;
    EXPECT_FALSE(gone.IsValid());
  }
  EXPECT_EQ(orphan.GetTagName(), "");
  EXPECT_FALSE(orphan.SetInnerHtml("x"));
}

// A renderer held up on purpose (a script that runs for seconds): the call that meets it waits
// its time, the next only a moment, and every call after them fails at once, so that a state
// refresh of a dozen calls costs the interface thread nothing; the page is said not to answer, and
// answers again when it is free.
TEST_F(HtmlEditorDom, AStalledRendererCostsOneBoundedWaitAndThenNone) {
  Load("<BODY><P id=p>x</P></BODY>");
  htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(&page);
  std::vector<bool> turns;
  QObject::connect(bridge, &htmleditor::DomBridge::AnsweringChanged, bridge, [&turns](bool answering) { turns.push_back(answering); });
  htmleditor::DomBridge::SetTimeouts(300, 20000);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(bridge->Call(QStringLiteral("var t=Date.now();while(Date.now()-t<3000);return 1;")).has_value());
  EXPECT_LT(clock.elapsed(), 2000);
  // One unanswered call may be one the engine dropped: the next one checks with a short wait.
  EXPECT_TRUE(bridge->IsAnswering());
  clock.restart();
  EXPECT_FALSE(document.IsDesignMode());
  EXPECT_LT(clock.elapsed(), 1500);
  EXPECT_FALSE(bridge->IsAnswering());
  EXPECT_EQ(turns, std::vector<bool>{false});
  // The calls of a state refresh, a load and an asked-for poll while the page is held up.
  clock.restart();
  for (int i = 0; i < 13; ++i) EXPECT_FALSE(document.IsDesignMode());
  EXPECT_EQ(ById("p").GetTagName(), "");
  EXPECT_FALSE(document.LoadHtml("<P>y</P>"));
  bool polled = false;
  std::optional<QVariant> pollAnswer = QVariant(1);
  bridge->CallAsync(QStringLiteral("return 1;"), [&](std::optional<QVariant> answer) {
    polled = true;
    pollAnswer = std::move(answer);
  });
  EXPECT_LT(clock.elapsed(), 100) << "no call waited";
  // Timers go on while the page is held up.
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
  tick.start(10);
  while (!bridge->IsAnswering() && clock.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  htmleditor::DomBridge::SetTimeouts(5000, 20000);
  EXPECT_TRUE(polled);
  EXPECT_FALSE(pollAnswer.has_value());
  EXPECT_GT(ticks, 20);
  ASSERT_TRUE(bridge->IsAnswering());
  EXPECT_EQ(turns, (std::vector<bool>{false, true}));
  EXPECT_EQ(ById("p").GetTagName(), "P");
  // Asked without waiting, the page's answer comes on a later turn.
  std::optional<QVariant> later;
  bridge->CallAsync(QStringLiteral("return document.getElementById('p').tagName;"), [&](std::optional<QVariant> answer) { later = std::move(answer); });
  EXPECT_FALSE(later.has_value());
  clock.restart();
  while (!later && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->toString(), "P");
}

// A user's command runs as an editor task: its page call gives the thread back at once (the code
// that asked for the command goes on before the page answers), the command goes on in the answer,
// a command asked meanwhile waits its turn, and a call the page leaves unanswered fails when its
// time is up. An editor that goes ends a waiting command at once: its calls fail without a wait.
TEST_F(HtmlEditorDom, ACommandGoesOnInThePagesAnswerWithoutHoldingTheThread) {
  Load("<BODY><P id=p>x</P></BODY>");
  htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(&page);
  const auto settle = [] {
    QElapsedTimer clock;
    clock.start();
    while (htmleditor::EditorTaskPending() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !htmleditor::EditorTaskPending();
  };
  std::vector<std::string> steps;
  const auto text = [](const std::optional<QVariant>& answer) {
    return answer ? answer->toString().toStdString() : std::string("failed");
  };
  htmleditor::RunEditorTask(nullptr, [&] {
    steps.push_back("asked:" + std::to_string(htmleditor::InEditorTask()));
    steps.push_back(text(bridge->Call(QStringLiteral("var t=Date.now();while(Date.now()-t<600);return 'late';"))));
    steps.push_back(ById("p").GetTagName());
  });
  htmleditor::RunEditorTask(nullptr, [&] { steps.push_back("second"); });
  EXPECT_EQ(steps, std::vector<std::string>{"asked:1"}) << "the call gave the thread back";
  EXPECT_TRUE(htmleditor::EditorTaskPending());
  EXPECT_FALSE(htmleditor::InEditorTask());
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
  tick.start(10);
  ASSERT_TRUE(settle());
  EXPECT_EQ(steps, (std::vector<std::string>{"asked:1", "late", "P", "second"}));
  EXPECT_GT(ticks, 5);

  // Unanswered in time: the call fails when its wait runs out, and the command goes on.
  steps.clear();
  htmleditor::DomBridge::SetTimeouts(200, 20000);
  htmleditor::RunEditorTask(nullptr, [&] {
    steps.push_back(text(bridge->Call(QStringLiteral("var t=Date.now();while(Date.now()-t<1500);return 'late';"))));
  });
  htmleditor::DomBridge::SetTimeouts(5000, 20000);
  EXPECT_TRUE(steps.empty());
  ASSERT_TRUE(settle());
  EXPECT_EQ(steps, std::vector<std::string>{"failed"});
  QElapsedTimer free;
  free.start();
  while (!bridge->AnsweredLastCall() && free.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(bridge->AnsweredLastCall());

  // Ended while it waits: the rest of the command runs at once with failing calls, the commands
  // queued behind it are dropped, and its owner gone first means it never starts.
  steps.clear();
  htmleditor::RunEditorTask(nullptr, [&] {
    steps.push_back(text(bridge->Call(QStringLiteral("var t=Date.now();while(Date.now()-t<800);return 'late';"))));
    steps.push_back("cancelled:" + std::to_string(htmleditor::EditorTaskCancelled()));
    steps.push_back(text(bridge->Call(QStringLiteral("return 'more';"))));
  });
  htmleditor::RunEditorTask(nullptr, [&] { steps.push_back("dropped"); });
  QElapsedTimer clock;
  clock.start();
  htmleditor::FinishEditorTasks();
  EXPECT_LT(clock.elapsed(), 500);
  EXPECT_EQ(steps, (std::vector<std::string>{"failed", "cancelled:1", "failed"}));
  EXPECT_FALSE(htmleditor::EditorTaskPending());
  {
    auto* owner = new QObject;
    htmleditor::RunEditorTask(nullptr, [&] { bridge->Call(QStringLiteral("return 1;")); });
    htmleditor::RunEditorTask(owner, [&] { steps.push_back("owner gone"); });
    delete owner;
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(steps.back(), "failed");
  EXPECT_EQ(Js("return 'after';"), "after");
}

// A command opens a dialog (its loop runs on the command's stack): what is handled in that loop
// (a timer, a notice, a network answer) and asks the editor for a command must not run it there,
// where its page calls could only wait in a loop taking no user input. It runs once the dialog's
// command is over, and its calls give the thread back. A call made directly inside such a loop is
// a wait that held the user's input, and is counted as one.
TEST_F(HtmlEditorDom, ACommandAskedInsideACommandsDialogWaitsItsTurn) {
  Load("<BODY><P id=p>x</P></BODY>");
  htmleditor::DomBridge* bridge = htmleditor::DomBridge::ForPage(&page);
  const auto settle = [] {
    QElapsedTimer clock;
    clock.start();
    while (htmleditor::EditorTaskPending() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !htmleditor::EditorTaskPending();
  };
  const auto text = [](const std::optional<QVariant>& answer) {
    return answer ? answer->toString().toStdString() : std::string("failed");
  };
  struct Case {
    const char* name;
    bool asTask;  // asked as a command, or a call made directly in the dialog's loop
    std::vector<std::string> steps;
    int held;
  };
  const Case cases[] = {
      {"a command asked in the dialog", true, {"dialog", "closed", "asked", "answer"}, 0},
      {"a call made in the dialog", false, {"dialog", "asked", "answer", "closed"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> steps;
    const int heldBefore = htmleditor::DomBridge::HeldWaits();
    const auto inside = [&] {
      steps.push_back("asked");
      steps.push_back(text(bridge->Call(QStringLiteral("return 'answer';"))));
    };
    htmleditor::RunEditorTask(nullptr, [&] {
      steps.push_back("dialog");
      QEventLoop dialog;  // the loop of a dialog the command opened
      QTimer::singleShot(0, &dialog, [&] {
        if (c.asTask) {
          htmleditor::RunEditorTask(nullptr, inside);
        } else {
          inside();
        }
      });
      QTimer::singleShot(400, &dialog, &QEventLoop::quit);
      dialog.exec();
      steps.push_back("closed");
    });
    ASSERT_TRUE(settle());
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(htmleditor::DomBridge::HeldWaits() - heldBefore, c.held);
  }
}

}  // namespace
