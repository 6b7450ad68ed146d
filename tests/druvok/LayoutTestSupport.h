// Layers of plain lines for the layout tests, and drawing files on disk.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "druvok/OblBufer.h"

namespace orv::druvok::test {

inline void AddTestLine(TOblBufer& layer, double x1, double y1, double x2, double y2, bool visible = true) {
  auto l = std::make_unique<TLin>(TPColor{0x123456, 0}, 1, 0, 0, 0);
  l->Lin = {x1, y1, x2, y2};
  l->widim = visible ? 1 : 0;
  layer.Add(std::move(l));
}

// A layer whose extents are the box (x1, y1)-(x2, y2): its diagonal.
inline std::unique_ptr<TOblBufer> BoxLayer(double x1, double y1, double x2, double y2) {
  auto layer = std::make_unique<TOblBufer>();
  AddTestLine(*layer, x1, y1, x2, y2);
  return layer;
}

inline std::string LayoutTestDir(const std::string& sub) {
  const std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/" + sub + "/" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(d);
  return d;
}

inline std::string WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

} // namespace orv::druvok::test
