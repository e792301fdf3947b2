// Integer arithmetic as the page geometry is written: halving and banding
// round toward minus infinity.
#pragma once

namespace kx::goodsmemo {

constexpr int floor_div(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace kx::goodsmemo
