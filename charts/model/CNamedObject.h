#pragma once
// The name of a chart object: its section name ("[技术分析]" for a K-line cut, a table's title
// tag), or, for composite objects, the name of the part under a point.

#include <QtCore/QPoint>
#include <string>

namespace charts {

class CNamedObject {
 public:
  virtual ~CNamedObject() = default;
  // Stores the text as the name; a null text leaves it unchanged.
  virtual void SetName(const char* text) {
    if (text != nullptr) m_name = text;
  }
  // The name for a point of the view; the plain object has one name wherever the point lies.
  virtual std::string GetNameAt(QPoint point) const { return m_name; }
  const std::string& Name() const { return m_name; }

 protected:
  std::string m_name;
};

}  // namespace charts
