#pragma once
// The part of the editor view that its document model calls. Until the view itself is built, it
// counts the polls asked for, keeps the notifications it was given and has no window to own the
// model's message boxes.

#include <vector>

class QWidget;

namespace htmleditor {

// The notification that the document's defaults (style rules, body margins) are to be written.
inline constexpr int kNotifyDocumentDefaults = 5003;

class CHtmlEditor {
 public:
  virtual ~CHtmlEditor() = default;
  // Arms the poll that filters the document's new content.
  virtual void StartRefreshTimer() { ++m_refreshRequests; }
  int RefreshRequests() const { return m_refreshRequests; }
  // Tells the owner window `code`: posted, or sent and handled before this returns.
  virtual void Notify(int code, bool post) {
    static_cast<void>(post);
    m_notifications.push_back(code);
  }
  const std::vector<int>& Notifications() const { return m_notifications; }
  // The window that owns the editor's message boxes; none yet.
  virtual QWidget* GetMessageOwner() const { return nullptr; }

 private:
  int m_refreshRequests = 0;
  std::vector<int> m_notifications;
};

}  // namespace htmleditor
