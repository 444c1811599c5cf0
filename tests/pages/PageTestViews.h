#pragma once
// A page view for the page tests: a base view that saves a note of its own after the base view's
// data, and the main frame with the document manager the pages open in.

#include <memory>
#include <string>

#include "pages/CZQDocManager.h"
#include "platform/Archive.h"
#include "platform/RuntimeClass.h"
#include "frame/CMainFrame.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

namespace pagetests {

class CNotedPageView : public views::CZQBaseView {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  bool Serialize(platform::Archive& archive) override {
    if (!views::CZQBaseView::Serialize(archive)) return false;
    if (archive.IsStoring()) return archive.WriteString(note);
    std::string read;
    if (!archive.ReadString(read)) return false;
    note = read;
    return true;
  }

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override {
    changedTo = record;
    views::CZQBaseView::ChangeCode(record, lookup, notify, value, forceIntraday);
  }

  std::string note;
  // The record of the last instrument switch.
  settings::CodeRecord changedTo;
};

// A chart cut whose record in the page file is one text; a text "bad" is refused when read.
class TextRecordCut : public views::CViewObject {
 public:
  explicit TextRecordCut(const foundation::CStockRecord* stock) : stock(stock) {}
  views::CZQView* GetView() const override { return view; }
  int AttachToView(views::CZQView* target, bool registerObject) override {
    view = target;
    if (registerObject) target->AddObject(this);
    return 1;
  }
  void DetachView(views::CZQView* target) override {
    if (view == target) view = nullptr;
  }
  const foundation::CStockRecord* GetStockRecord() const override { return stock; }
  void SetCutPeriod(int, const foundation::CStockRecord* next) override {
    if (next != nullptr) stock = next;
  }
  bool Serialize(platform::Archive& archive) override {
    if (archive.IsStoring()) return archive.WriteString(record);
    std::string read;
    if (!archive.ReadString(read) || read == "bad") return false;
    record = read;
    return true;
  }
  std::string record = "areas";
  const foundation::CStockRecord* stock = nullptr;
  views::CZQView* view = nullptr;
};

// The class name of the test view.
inline constexpr const char* kNotedViewClass = "CNotedPageView";

// A main frame and a document manager whose page kinds show the test view.
class PageHost {
 public:
  PageHost();
  ~PageHost();
  CMainFrame& Frame() { return *m_frame; }
  pages::CZQDocManager& Manager() { return m_manager; }

 private:
  std::unique_ptr<CMainFrame> m_frame;
  pages::CZQDocManager m_manager;
};

}  // namespace pagetests
