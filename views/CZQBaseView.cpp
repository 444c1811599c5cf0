#include "views/CZQBaseView.h"

#include <QtGui/QPixmap>
#include <algorithm>

#include "shell/RegisteredMessages.h"

namespace views {

CZQBaseView::CZQBaseView(QWidget* parent) : platform::Window(parent) {
  setObjectName(QStringLiteral("CZQBaseView"));
}

CZQBaseView::~CZQBaseView() {
  const std::vector<CDataReceiver*> objects = std::move(m_objects);
  m_objects.clear();
  for (CDataReceiver* object : objects) object->DetachView(this);
}

void CZQBaseView::AddObject(CDataReceiver* object) {
  if (object == nullptr) return;
  if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end()) {
    m_objects.push_back(object);
  }
}

void CZQBaseView::RemoveObject(CDataReceiver* object) {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end()) return;
  const auto index = static_cast<std::size_t>(it - m_objects.begin());
  m_objects.erase(it);
  // Unsigned wrap-round is intended: the walk's increment brings the index back to 0.
  if (m_offering && index <= m_offerIndex) --m_offerIndex;
}

void CZQBaseView::OfferAnswer(const CommEvent* event) {
  if (event == nullptr) return;
  // Nested offers (an object that makes the view handle another answer) restart their own walk.
  const bool outer = !m_offering;
  const std::size_t saved = m_offerIndex;
  m_offering = true;
  for (m_offerIndex = 0; m_offerIndex < m_objects.size(); ++m_offerIndex) {
    CDataReceiver* object = m_objects[m_offerIndex];
    object->OnCommData(event, this);
  }
  m_offerIndex = saved;
  if (outer) m_offering = false;
}

void CZQBaseView::RedrawRect(const QRect& rect) { update(rect); }

bool CZQBaseView::SaveBitmap(const std::string& path) {
  return grab().save(QString::fromStdString(path), "BMP");
}

platform::LResult CZQBaseView::OnMessage(platform::MessageId message, platform::WParam wParam,
                                         platform::LParam lParam) {
  if (message == shell::CommDataMessage()) {
    OfferAnswer(reinterpret_cast<const CommEvent*>(lParam));
    return 1;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

}  // namespace views
