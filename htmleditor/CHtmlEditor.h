#pragma once
// The WYSIWYG editor of information texts: an engine view whose document is in design mode, a
// source pane that shows its HTML in source view, and the watcher of the view's keys and focus.
// The editor takes the place of a placeholder widget of its owner's dialog, keeps its document
// model (CDomDocument) attached to every document the view shows, cleans loaded and pasted text
// on a 100 ms poll and tells its owner window about its state with message 867. An editor made
// without CreateEditor owns no window: it only records what its document model asks of it.
// User-interface thread only.

#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEngineView>
#include <memory>
#include <string>
#include <vector>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CHtmlSourceEdit.h"
#include "platform/Messages.h"
#include "platform/RuntimeClass.h"

class QWidget;
class QWebEnginePage;

namespace htmleditor {

class CHtmlServerWnd;

// The message of the editor's notifications to its owner (the code in wParam, 0 in lParam).
inline constexpr platform::MessageId kEditorNotifyMessage = 867;
// The notification codes.
inline constexpr int kNotifyReady = 5000;            // sent once, when the first poll succeeds
inline constexpr int kNotifyUpdateUi = 5001;         // posted after a view-mode change and on engine updates
inline constexpr int kNotifyFocusLost = 5002;        // sent when the view loses the keyboard focus
inline constexpr int kNotifyDocumentDefaults = 5003; // sent after 5000 and by the clean-up's report
inline constexpr int kNotifyPolled = 5004;           // posted at the end of every successful poll

// Offsets of the ids each editor takes from the process-wide editor counter.
inline constexpr int kSourcePaneIdOffset = 55553;
inline constexpr int kViewIdOffset = 55554;
inline constexpr int kPollTimerIdOffset = 5006;

class CHtmlEditor : public QObject, public platform::CObject {
 public:
  CHtmlEditor();
  ~CHtmlEditor() override;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Makes the source pane and the view over the placeholder's rectangle (the placeholder hides),
  // both children of `parent`, and opens the blank page. False when a pane cannot be made or the
  // browser engine cannot start in this process; the editor counter advances all the same.
  bool CreateEditor(QWidget* placeholder, platform::WindowHandle owner, QWidget* parent, bool bodyOnly, bool themed,
                    bool initialDesignMode);

  CDomDocument& GetDocument() { return m_document; }
  const CDomDocument& GetDocument() const { return m_document; }
  // cmd::kSourceMode, cmd::kEditMode or cmd::kBrowseMode.
  int GetEditMode() const;
  // Switches between the source pane and the view, and between design and browse mode.
  void SetViewMode(bool source, bool design);
  void ShowEditor(bool show);
  // Places every pane at the rectangle (the parent's coordinates); nothing before the editor is ready.
  void MoveEditor(int x, int y, int cx, int cy);
  // The state bits of a command (cmd::kStatusLatched for the current mode).
  int QueryCommandState(int command) const;
  bool ExecCommand(int command, const QVariant& value, bool prompt);
  // The command's value as text; empty text and false when there is none.
  bool GetCommandValue(int command, std::string& text);
  // Loads the start document (also the clearing of the whole text).
  void WriteBlankDocument();
  // Offers a file and writes the document to it; "保存文件出错" when writing fails.
  void SaveDocument();
  // Puts the selection on the clipboard (HTML Format, HTML and plain text).
  void Copy();
  // The view, the source pane and the document model are all there.
  virtual bool IsReady() const;

  // Arms the poll that cleans the document's new content.
  virtual void StartRefreshTimer();
  // Tells the owner window `code`: posted, or sent and handled before this returns.
  virtual void Notify(int code, bool post);
  // The window that owns the editor's message boxes (the parent).
  virtual QWidget* GetMessageOwner() const { return m_parent; }

  // The ids taken from the editor counter.
  int SourcePaneId() const { return m_idBase + kSourcePaneIdOffset; }
  int ViewId() const { return m_idBase + kViewIdOffset; }
  int PollTimerId() const { return m_idBase + kPollTimerIdOffset; }
  // The id base the next editor made takes.
  static int NextIdBase();

  QWebEngineView* View() const { return m_view; }
  CHtmlSourceEdit* SourcePane() const { return m_sourcePane; }
  bool IsSourceMode() const { return m_sourceMode; }
  bool IsPollRunning() const { return m_poll.isActive(); }
  bool IsEditorReady() const { return m_ready; }
  // False while the page leaves the editor's calls unanswered (the editor then says so over it).
  bool IsPageAnswering() const { return m_notAnswering == nullptr || m_notAnswering->isHidden(); }

  // What was asked of the editor, for its tests: the polls armed and the notifications given.
  int RefreshRequests() const { return m_refreshRequests; }
  const std::vector<int>& Notifications() const { return m_notifications; }

  // ---- The engine's calls ----
  void OnNavigateComplete2();
  // Whether the view may go to the address: only the editor's own loads (the blank page and the
  // texts it shows), never one the document starts (a link, a form, a refresh).
  virtual bool OnBeforeNavigate2(const std::string& url, bool fromDocument);
  void OnUpdateUI() { Notify(kNotifyUpdateUi, true); }

 private:
  void OnPoll();
  void OnPollAnswered();
  // The caret at the end of the document's text, the page focused (a page call: in an editor task).
  void PlaceCaretAtEnd();
  void ApplyUserStyleSheet();
  void ApplyDesignModeScript();
  QString StartDocument() const;
  void AttachServerWindow();

  bool m_sourceMode = false;
  bool m_visible = true;
  CDomDocument m_document;
  std::unique_ptr<CHtmlServerWnd> m_server;
  QPointer<CHtmlSourceEdit> m_sourcePane;
  platform::WindowHandle m_owner = 0;
  QPointer<QWidget> m_placeholder;
  bool m_bodyOnly = false;
  bool m_ready = false;
  bool m_refreshPending = false;
  bool m_navigated = false;
  bool m_themed = true;
  QPointer<QWidget> m_parent;
  bool m_initialDesignMode = true;
  bool m_designMode = true;  // given to every document the view shows
  int m_idBase = 0;

  QPointer<QWebEngineView> m_view;
  QWebEnginePage* m_page = nullptr;
  bool m_loading = false;
  bool m_pollAsked = false;
  QPointer<QLabel> m_notAnswering;
  QFont m_font;
  QTimer m_poll;
  int m_refreshRequests = 0;
  std::vector<int> m_notifications;
};

// Enters the editor's class record for creation by name.
bool RegisterHtmlEditorClass();

}  // namespace htmleditor
