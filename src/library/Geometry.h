#pragma once
// Plain geometry values of the library model: lengths are double millimetres, angles degrees
// counter-clockwise, Y up, all in the file's own origin.

namespace lorventa {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

constexpr double kMmPerMil = 0.0254;
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerMicrometre = 0.001;
constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace lorventa
