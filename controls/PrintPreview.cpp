#include "controls/PrintPreview.h"

#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Profile.h"
#include "settings/CMainHost.h"

namespace controls {
namespace {

constexpr char kCommandProperty[] = "previewCommand";

struct BarButton {
  int id;
  const char* text;
};
constexpr BarButton kButtons[] = {
    {preview_cmd::kPrint, "打印"},    {preview_cmd::kNextPage, "下一页"}, {preview_cmd::kPrevPage, "前一页"},
    {preview_cmd::kZoomIn, "放大"},   {preview_cmd::kZoomOut, "缩小"},    {preview_cmd::kClose, "关闭"},
};

}  // namespace

PrintPageSettings& GetPrintPageSettings() {
  static PrintPageSettings settings;
  return settings;
}

COrvNewsPreView::COrvNewsPreView(PagePainter painter, bool marginsEditable, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("PreviewBar"));
  for (const BarButton& button : kButtons) {
    auto* push = new QPushButton(QString::fromUtf8(button.text), bar);
    push->setProperty(kCommandProperty, button.id);
    bar->addWidget(push);
    connect(push, &QPushButton::clicked, this, [this, id = button.id] {
      if (auto* frame = qobject_cast<COrvPrintWnd*>(window())) frame->RunCommand(id);
    });
  }
  const struct {
    int id;
    const char* label;
    bool hidden;
  } edits[] = {
      {preview_cmd::kLeftEdit, "左边距:", false},  {preview_cmd::kTopEdit, "上边距:", false},
      {preview_cmd::kTitleEdit, "我自己输入打印标题:", false}, {preview_cmd::kRightEdit, "右边距:", true},
      {preview_cmd::kBottomEdit, "下边距:", true},
  };
  const PrintPageSettings& settings = GetPrintPageSettings();
  for (const auto& edit : edits) {
    auto* label = new QLabel(QString::fromUtf8(edit.label), bar);
    auto* line = new QLineEdit(bar);
    line->setObjectName(QStringLiteral("edit%1").arg(edit.id));
    line->setMaximumWidth(edit.id == preview_cmd::kTitleEdit ? 200 : 50);
    QAction* labelAction = bar->addWidget(label);
    QAction* lineAction = bar->addWidget(line);
    labelAction->setVisible(!edit.hidden);
    lineAction->setVisible(!edit.hidden);
    if (edit.id == preview_cmd::kLeftEdit) line->setText(QString::number(settings.left));
    if (edit.id == preview_cmd::kTopEdit) line->setText(QString::number(settings.top));
    if (edit.id == preview_cmd::kLeftEdit || edit.id == preview_cmd::kTopEdit || edit.id == preview_cmd::kTitleEdit) {
      line->setEnabled(marginsEditable);
    }
    connect(line, &QLineEdit::textEdited, this, [this, id = edit.id](const QString& text) { OnEditUpdate(id, text); });
  }
  layout->addWidget(bar);
  m_preview = new QPrintPreviewWidget(this);
  layout->addWidget(m_preview, 1);
  connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    ++m_paints;
    if (m_painter && printer != nullptr) m_painter(*printer);
  });
}

QLineEdit* COrvNewsPreView::Edit(int id) const { return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id)); }

void COrvNewsPreView::OnEditUpdate(int id, const QString& text) {
  PrintPageSettings& settings = GetPrintPageSettings();
  const int value = platform::ParseProfileInt(text.toStdString());
  switch (id) {
    case preview_cmd::kTitleEdit: settings.title = text.toStdString(); break;
    case preview_cmd::kLeftEdit: settings.left = value; break;
    case preview_cmd::kTopEdit: settings.top = value; break;
    case preview_cmd::kRightEdit: settings.right = value; break;
    case preview_cmd::kBottomEdit: settings.bottom = value; break;
    default: return;
  }
  m_preview->updatePreview();
}

COrvPrintWnd::COrvPrintWnd(QWidget* focus, QPointer<COrvPrintWnd>* slot, platform::WindowHandle source)
    : QMainWindow(nullptr), m_focus(focus), m_slot(slot), m_source(source) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("打印预览"));
  QMenu* menu = menuBar()->addMenu(QStringLiteral("操作"));
  for (const BarButton& button : kButtons) {
    connect(menu->addAction(QString::fromUtf8(button.text)), &QAction::triggered, this,
            [this, id = button.id] { RunCommand(id); });
  }
}

COrvPrintWnd::~COrvPrintWnd() {
  static const platform::MessageId onPrint = platform::RegisterMessage("ORV PRINT ONPRINT");
  if (m_source != 0 && platform::IsWindowAlive(m_source)) platform::SendMessage(m_source, onPrint, 0, 0);
  if (m_focus) m_focus->setFocus();
  // The opener's slot is a guarded pointer: it empties itself as this frame goes.
}

void COrvPrintWnd::SetView(COrvNewsPreView* view) {
  m_view = view;
  setCentralWidget(view);
}

void COrvPrintWnd::RunCommand(int id) {
  QPrintPreviewWidget* preview = m_view != nullptr ? m_view->Preview() : nullptr;
  switch (id) {
    case preview_cmd::kPrint: {
      const platform::WindowHandle main = settings::MainWindowHandle();
      if (main != 0) platform::SendMessage(main, platform::kMsgCommand, kPrintCommand, 0);
      close();
      break;
    }
    case preview_cmd::kClose: close(); break;
    case preview_cmd::kNextPage:
      if (preview != nullptr) preview->setCurrentPage(preview->currentPage() + 1);
      break;
    case preview_cmd::kPrevPage:
      if (preview != nullptr) preview->setCurrentPage(preview->currentPage() - 1);
      break;
    case preview_cmd::kZoomIn:
      if (preview != nullptr) preview->zoomIn();
      break;
    case preview_cmd::kZoomOut:
      if (preview != nullptr) preview->zoomOut();
      break;
    default: break;
  }
}

void COrvPrintWnd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

COrvPrintWnd* OpenPrintPreview(QPointer<COrvPrintWnd>& slot, platform::WindowHandle source, QWidget* focus,
                               COrvNewsPreView::PagePainter painter, bool marginsEditable) {
  if (slot) {
    slot->showNormal();
    slot->raise();
    return slot.data();
  }
  GetPrintPageSettings().title.clear();
  auto* frame = new COrvPrintWnd(focus, &slot, source);
  frame->SetView(new COrvNewsPreView(std::move(painter), marginsEditable, frame));
  slot = frame;
  frame->resize(800, 600);
  frame->show();
  return frame;
}

}  // namespace controls
