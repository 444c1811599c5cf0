#pragma once
// The base view of quote and chart pages, in its smallest form: a window in a page frame that keeps
// the list of its top-level objects and offers every "ORV Comm Data" answer to each of them in list
// order. The view does not own the objects; an object leaves the list when it is deleted, and the
// objects forget the view when it goes first.

#include <vector>

#include "platform/Window.h"
#include "views/CZQView.h"

namespace views {

class CZQBaseView : public platform::Window, public CZQView {
  Q_OBJECT
 public:
  explicit CZQBaseView(QWidget* parent = nullptr);
  ~CZQBaseView() override;

  // Appends an object (once) to the object list.
  void AddObject(CDataReceiver* object);
  void RemoveObject(CDataReceiver* object) override;
  const std::vector<CDataReceiver*>& Objects() const { return m_objects; }

  // Offers an answer to every object in list order; an object may leave the list meanwhile.
  void OfferAnswer(const CommEvent* event);

  platform::Window* ViewWindow() override { return this; }
  void RedrawRect(const QRect& rect) override;
  bool SaveBitmap(const std::string& path) override;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;

 private:
  std::vector<CDataReceiver*> m_objects;
  // Where the offering walk stands, so that removals during it keep it on the next object.
  std::size_t m_offerIndex = 0;
  bool m_offering = false;
};

}  // namespace views
