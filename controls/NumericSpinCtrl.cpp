#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>

#include "controls/NumericEdit.h"

namespace controls {
namespace {

constexpr int kMaxPositions = 0x7FFF;

// Whether a printf form holds exactly one conversion of a floating value (and "%%" escapes).
bool IsSingleFloatFormat(const QString& format) {
  const QByteArray bytes = format.toLatin1();
  int conversions = 0;
  for (int i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '%') continue;
    ++i;
    if (i < bytes.size() && bytes[i] == '%') continue;
    while (i < bytes.size() && std::strchr("-+ #0", bytes[i]) != nullptr) ++i;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i]))) ++i;
    if (i < bytes.size() && bytes[i] == '.') {
      ++i;
      while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i]))) ++i;
    }
    if (i >= bytes.size() || std::strchr("eEfFgG", bytes[i]) == nullptr) return false;
    ++conversions;
  }
  return conversions == 1 && bytes.size() < 64;
}

QString Printf(const char* format, double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

}  // namespace

CNumericSpinCtrl::CNumericSpinCtrl(QWidget* parent) : QWidget(parent) {
  m_up = new QToolButton(this);
  m_down = new QToolButton(this);
  m_up->setArrowType(Qt::UpArrow);
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {m_up, m_down}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
  resize(16, 22);
}

CNumericSpinCtrl::~CNumericSpinCtrl() = default;

void CNumericSpinCtrl::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  m_up->setGeometry(0, 0, width(), half);
  m_down->setGeometry(0, half, width(), height() - half);
}

void CNumericSpinCtrl::SetBuddy(QLineEdit* buddy) {
  m_buddy = buddy;
  if (m_buddy != nullptr) SetPositionFrom(BuddyValue());
}

void CNumericSpinCtrl::SetRangeAndStep(double minimum, double maximum, double step) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_step = step;
  if (step == 0.0) return;
  m_count = static_cast<int>(std::min<double>(kMaxPositions, std::fabs((maximum - minimum) / step)));
  if (m_buddy != nullptr) SetPositionFrom(BuddyValue());
}

bool CNumericSpinCtrl::SetFormat(const QString& format) {
  if (!format.isEmpty() && !IsSingleFloatFormat(format)) return false;
  m_format = format;
  return true;
}

double CNumericSpinCtrl::BuddyValue() const {
  if (m_buddy == nullptr) return 0.0;
  const auto* numeric = qobject_cast<const CNumericEdit*>(m_buddy);
  const QByteArray text = (numeric != nullptr ? numeric->GetWindowText() : m_buddy->text()).toLatin1();
  return std::strtod(text.constData(), nullptr);
}

void CNumericSpinCtrl::SetPositionFrom(double value) {
  if (m_maximum == m_minimum) return;
  if (value < m_minimum) {
    m_position = 0;
  } else if (value > m_maximum) {
    m_position = m_count;
  } else {
    m_position = static_cast<int>(std::floor(m_count * (value - m_minimum) / (m_maximum - m_minimum) + 0.5));
  }
}

QString CNumericSpinCtrl::FormatValue(double value) const {
  const QString general = Printf("%g", value);
  if (m_decimals < 0) return general;
  const bool exponent = general.contains(QLatin1Char('e'));
  const QByteArray format = QStringLiteral("%.%1%2").arg(m_decimals).arg(exponent ? 'e' : 'f').toLatin1();
  QString text = Printf(format.constData(), value);
  if (!m_trimZeros) return text;
  QString tail;
  if (exponent) {
    const int at = static_cast<int>(text.indexOf(QLatin1Char('e')));
    tail = text.mid(at);
    text = text.left(at);
  }
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text + tail;
}

void CNumericSpinCtrl::Step(int delta) {
  if (m_buddy == nullptr) return;
  double value = BuddyValue() + delta * m_step;
  if (delta < 0) {
    if (m_minimum - value > std::max(1e-9, std::fabs(std::max(m_minimum, value)) * 1e-9)) {
      value = m_wrap ? m_maximum : m_minimum;
    }
  } else if (value - m_maximum > std::max(1e-9, std::fabs(std::max(m_maximum, value)) * 1e-9)) {
    value = m_wrap ? m_minimum : m_maximum;
  }
  const QString text =
      m_format.isEmpty() ? FormatValue(value) : Printf(m_format.toLatin1().constData(), value);
  if (auto* numeric = qobject_cast<CNumericEdit*>(m_buddy)) {
    numeric->SetWindowText(text);
  } else {
    m_buddy->setText(text);
  }
  m_position = std::clamp(m_position + delta, 0, m_count);
  Q_EMIT Stepped();
}

}  // namespace controls
