#pragma once
// The base of the terminal's HTML views: a page view that shows one page through the browser
// engine and, while document access is on, rewrites parts of the loaded page's body in place.
// The view keeps the body of the last completed top document as it stands after the view's own
// writes (the captured document); every operation decides on it synchronously and sends the change
// to the page as a script, so that an answer never waits for the engine. Texts handed to an
// operation are kept, also before a document is there, so that a later call without one applies
// them. User-interface thread only.

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QVariant>

#include "html/HtmlHost.h"
#include "views/CZQBaseView.h"

namespace html {

// One remembered body attribute.
struct BodyAttribute {
  std::string name;
  QVariant value;
};

// The top document as the view last captured it.
struct HtmlDocument {
  std::string url;
  std::string bodyHtml;      // the body's inner HTML, with the view's own writes applied
  bool hasBody = true;
  int scriptCount = 0;       // SCRIPT elements of the document
};

// The html with the content of the element that `start` opens and `end` closes replaced by
// `replacement`: everything between the ">" that ends the start tag and the end marker. Markers
// match regardless of ASCII letter case; the result keeps the html as it was handed in around the
// replaced part. Empty when a marker or the start tag's end is missing.
std::string ReplaceBetweenText(std::string_view htmlText, std::string_view start, std::string_view end,
                           std::string_view replacement);
// The content of the element that `start` opens and `end` closes, found as ReplaceBetweenText
// finds it; nothing when a marker or the start tag's end is missing.
std::optional<std::string> ElementContentText(std::string_view htmlText, std::string_view start, std::string_view end);
// The inner HTML of the BODY element of a whole document's text (all of it when it has no body
// tag); `hasBody` tells which.
std::string ExtractBodyHtml(std::string_view documentText, bool* hasBody = nullptr);
// The page resource 131: an empty document with a title, a script and a body to write into.
const char* BlankPageResource();

class CMoreHtmlView : public views::CZQBaseView {
  Q_OBJECT
 public:
  explicit CMoreHtmlView(QWidget* parent = nullptr);
  ~CMoreHtmlView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void EnableDocumentAccess(bool on) { m_bDocumentAccess = on; }
  bool DocumentAccess() const { return m_bDocumentAccess; }
  // The top document completed loading: with document access on, captures it (asynchronously for
  // an address that is not a local file).
  virtual void OnDocumentComplete(const std::string& url);

  virtual std::string ReplaceBetween(const std::string& htmlText, const std::string& start,
                                            const std::string& end, const std::string& replacement);
  bool ReplaceElementContent(const std::string& replacement, const std::string& start, const std::string& end);
  bool ReplaceBodyText(const std::string& oldText, const std::string& newText);
  bool SetBodyHtml(const std::optional<std::string>& text = std::nullopt);
  bool SetDocumentTitle(const std::optional<std::string>& text = std::nullopt);
  bool SetDocumentCharset(const std::optional<std::string>& text = std::nullopt);
  bool SetScriptText(const std::optional<std::string>& text = std::nullopt);
  bool SetBodyAttribute(const std::string& name, const QVariant& value);
  void HighlightText(const std::string& text);
  // Shows the page resource 131 and turns document access on.
  void LoadBlankPage();

  // The captured document (null until one was captured).
  const HtmlDocument* Document() const { return m_pDocument ? &*m_pDocument : nullptr; }
  HtmlHost* Host() const { return m_host.get(); }
  // Makes the engine host of the view (in the widget `parent`, the view itself when null); false
  // when there is none.
  bool CreateHost(QWidget* parent, HtmlHostEvents events);
  // The events of a host that report loads to this view (navigations go through unchecked).
  HtmlHostEvents DefaultHostEvents();
  void Navigate(const std::string& url);

 protected:
  // Captures a document directly (the engine's answer, or a test's).
  void CaptureDocument(HtmlDocument document) { m_pDocument = std::move(document); }
  void DropHost() { m_host.reset(); }
  void OnSize(int width, int height) override;
  virtual QWidget* HostWidgetArea() { return this; }

 private:
  bool WriteBody(std::string bodyHtml);

  // The engine that shows the page (the part a framework HTML view would own).
  std::unique_ptr<HtmlHost> m_host;
  std::string m_strCharset;
  std::string m_strTitle;
  bool m_bDocumentAccess = false;
  std::optional<HtmlDocument> m_pDocument;
  std::list<BodyAttribute> m_bodyAttributes;  // newest first
  std::string m_strScript;
  std::string m_strBodyHtml;
  int m_captureGeneration = 0;
};

// Registers the class for creation by name.
void RegisterMoreHtmlView();

}  // namespace html
