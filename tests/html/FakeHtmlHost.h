#pragma once
// A host that records what the views ask of the engine and lets a test play the engine's events.

#include <string>
#include <vector>

#include <QWidget>

#include "html/HtmlHost.h"

namespace html_test {

struct FakeHtmlHost : html::HtmlHost {
  FakeHtmlHost(QWidget* parent, html::HtmlHostEvents e) : events(std::move(e)), widget(new QWidget(parent)) {}
  QWidget* Widget() override { return widget; }
  void Navigate(const std::string& url) override { navigations.push_back(url); }
  void SetHtml(const std::string& text, const std::string& base) override { htmlTexts.push_back(text + "@" + base); }
  void RunScript(const std::string& script, std::function<void(const QVariant&)> done) override {
    scripts.push_back(script);
    if (done) done(QVariant());
  }
  void SendKey(int key, Qt::KeyboardModifiers modifiers) override { keys.push_back({key, modifiers}); }
  void GoBack() override { ++backs; }
  void Reload() override { ++reloads; }
  std::string Url() const override { return navigations.empty() ? std::string() : navigations.back(); }
  std::string Title() const override { return std::string(); }
  void GoForward() override { ++forwards; }
  void Stop() override { ++stops; }
  double ZoomFactor() const override { return zoom; }
  void SetZoomFactor(double factor) override { zoom = factor; }
  void Copy() override { ++copies; }
  void Print() override { ++prints; }
  void SavePage(const std::string& path) override { saved.push_back(path); }

  html::HtmlHostEvents events;
  QWidget* widget;
  std::vector<std::string> navigations;
  std::vector<std::string> htmlTexts;
  std::vector<std::string> scripts;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  int backs = 0;
  int reloads = 0;
  int forwards = 0;
  int stops = 0;
  int copies = 0;
  int prints = 0;
  double zoom = 1.0;
  std::vector<std::string> saved;
};

// Puts a factory of fake hosts in place for the life of the object; `last` is the newest host,
// `made` every host in the order made.
struct FakeHostScope {
  FakeHostScope() {
    before = html::SetHtmlHostFactory([this](QWidget* parent, html::HtmlHostEvents events) {
      auto host = std::make_unique<FakeHtmlHost>(parent, std::move(events));
      last = host.get();
      made.push_back(host.get());
      return host;
    });
  }
  std::vector<FakeHtmlHost*> made;
  ~FakeHostScope() { html::SetHtmlHostFactory(std::move(before)); }
  FakeHtmlHost* last = nullptr;
  html::HtmlHostFactory before;
};

}  // namespace html_test
