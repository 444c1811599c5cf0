// A ".dawline" file comes from disk: the studies of any bytes must never be read past the bytes
// given, and a file that is taken must write back bytes that read back to themselves.

#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <string>

#include "charts/figures/CZQMinuteFigure.h"
#include "charts/studies/StudyFactory.h"
#include "platform/Archive.h"
#include "platform/ProgramFolder.h"

namespace {

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString());
    charts::studies::InstallLineStudyTools();
  }
  QTemporaryDir folder;
};

std::unique_ptr<charts::CZQMinuteFigure> MakeFigure() {
  auto figure = std::make_unique<charts::CZQMinuteFigure>(QRect(10, 10, 242, 200), QMargins());
  std::vector<charts::PointRecord> points;
  for (int index = 0; index < 241; ++index) points.push_back({static_cast<float>(10 + index), index});
  figure->SetPoints(std::move(points), std::vector<float>(241, 15.0f));
  figure->SetAxisRange(20.0, 10.0);
  return figure;
}

std::string Stored(charts::CZQMinuteFigure& figure) {
  platform::Archive out;
  if (!figure.Serialize(out)) __builtin_trap();
  return std::string(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto figure = MakeFigure();
  platform::Archive in{std::string_view(bytes)};
  if (!figure->Serialize(in)) {
    if (!figure->Studies().empty()) __builtin_trap();
    return 0;
  }
  const std::string first = Stored(*figure);
  auto again = MakeFigure();
  platform::Archive back{std::string_view(first)};
  if (!again->Serialize(back) || Stored(*again) != first) __builtin_trap();
  return 0;
}
