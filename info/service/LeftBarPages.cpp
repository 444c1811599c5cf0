#include "info/service/LeftBarPages.h"

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

namespace info {
namespace {

LeftBarHypertextTabHook& HypertextTabMaker() {
  static LeftBarHypertextTabHook hook;
  return hook;
}

}  // namespace

void InstallLeftBarHypertextTab(LeftBarHypertextTabHook hook) { HypertextTabMaker() = std::move(hook); }

bool AddLeftBarHypertextTab(QTabWidget& tabs) {
  const LeftBarHypertextTabHook& maker = HypertextTabMaker();
  if (!maker) return false;
  QString label;
  QWidget* page = maker(&tabs, &label);
  if (page == nullptr) return false;
  tabs.addTab(page, label);
  return true;
}

}  // namespace info
