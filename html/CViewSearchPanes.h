#pragma once
// The two HTML panes of the information search page (数据搜索页面): the index of found items and
// the content of the chosen item. They are HTML views made by class name; the search page's
// pages and their link commands do the work.

#include "html/CZQHtmlView.h"

namespace html {

class CViewSearchIndex : public CZQHtmlView {
  Q_OBJECT
 public:
  explicit CViewSearchIndex(QWidget* parent = nullptr) : CZQHtmlView(parent) {}
  ~CViewSearchIndex() override = default;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

class CViewSearchContent : public CZQHtmlView {
  Q_OBJECT
 public:
  explicit CViewSearchContent(QWidget* parent = nullptr) : CZQHtmlView(parent) {}
  ~CViewSearchContent() override = default;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

// Makes both panes known by class name.
void RegisterSearchHtmlViews();

}  // namespace html
