// A sheet for the printing tests: runs of connected segments in the solid,
// dashed and wavy line types, thick lines of their own width, circles and
// arcs, and stroke-font texts at several heights, slants and angles, in
// several colours.
#pragma once

#include <memory>
#include <string>

#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"

namespace orv::druvok::test {

inline std::unique_ptr<TOblBufer> PrintTestSheet() {
  auto layer = std::make_unique<TOblBufer>();
  const uint32_t colors[] = {0x000000, 0x0000C0, 0x00A000, 0xC00000};
  const int16_t types[] = {1, 2, 3, 4, 6, 7, 8, 9};
  for (int row = 0; row < 8; ++row) {
    const int16_t t = types[row];
    // A zig-zag run of connected segments, then a closed frame.
    for (int i = 0; i < 12; ++i) {
      auto l = std::make_unique<TLin>(TPColor{colors[row % 4], 0}, t, 0, 0, t == 8 ? 0.6 + 0.1 * row : 0);
      l->Lin = {12.5 + 7 * i, 20.0 + 30 * row + (i % 2) * 9, 12.5 + 7 * (i + 1), 20.0 + 30 * row + ((i + 1) % 2) * 9};
      layer->Add(std::move(l));
    }
    const double x0 = 110, y0 = 15.0 + 30 * row;
    const Pnt corners[] = {{x0, y0}, {x0 + 35, y0}, {x0 + 35, y0 + 20}, {x0, y0 + 20}, {x0, y0}};
    for (int i = 0; i < 4; ++i) {
      auto l = std::make_unique<TLin>(TPColor{colors[(row + 1) % 4], 0}, t, 0, 0, t == 8 ? 0.9 : 0);
      l->Lin = MakeLin(corners[i], corners[i + 1]);
      layer->Add(std::move(l));
    }
    auto c = std::make_unique<TOkr>(TPColor{colors[(row + 2) % 4], 0}, row % 2 ? 2 : 1, 0, 0, 0);
    c->Okr = {165, 25.0 + 30 * row, 6.5 + row * 0.5};
    layer->Add(std::move(c));
  }
  const char* texts[] = {"Лист 1", "Спецификация", "Ø12 H7", "A-A (2:1)", "x!1;2!", "Ra&3", "Сборка 17", "ПАНЕЛЬ"};
  for (int i = 0; i < 8; ++i) {
    const double height = 2.5 + 1.5 * i;
    layer->Add(std::make_unique<TStrokeText>(colors[i % 4], int16_t(i % 3 ? 75 : 90), texts[i],
                                             Pnt{15 + 2.0 * i, 262 - 4.0 * i - height}, 1 + 0.1 * (i % 2), height,
                                             i == 3 ? 0.5 : 0));
  }
  return layer;
}

} // namespace orv::druvok::test
