#pragma once
// Test helper: records the addresses handed to the browser instead of opening them, for as long
// as it lives.

#include <QtCore/QUrl>
#include <string>
#include <vector>

#include "platform/WebLinks.h"

namespace testlinks {

class WebLinkRecorder {
 public:
  WebLinkRecorder() {
    m_previous = platform::SetWebLinkOpener([this](const QUrl& url) {
      opened.push_back(url.toString().toStdString());
      return true;
    });
  }
  ~WebLinkRecorder() { platform::SetWebLinkOpener(std::move(m_previous)); }
  WebLinkRecorder(const WebLinkRecorder&) = delete;
  WebLinkRecorder& operator=(const WebLinkRecorder&) = delete;

  std::vector<std::string> opened;

 private:
  platform::WebLinkOpener m_previous;
};

}  // namespace testlinks
