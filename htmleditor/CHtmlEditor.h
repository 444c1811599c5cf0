#pragma once
// The part of the editor view that its document model calls. Until the view itself is built, it
// only counts the polls asked for.

namespace htmleditor {

class CHtmlEditor {
 public:
  virtual ~CHtmlEditor() = default;
  // Arms the poll that filters the document's new content.
  virtual void StartRefreshTimer() { ++m_refreshRequests; }
  int RefreshRequests() const { return m_refreshRequests; }

 private:
  int m_refreshRequests = 0;
};

}  // namespace htmleditor
