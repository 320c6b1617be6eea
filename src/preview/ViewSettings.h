#pragma once
// The preview settings as the renderers use them, read at every call: numbers typed into the
// settings dialog are texts, so each is converted here with its fallback and kept within the
// dialog's range. A hand-edited settings file can hold anything (a window 0 pixels wide, a margin
// wider than the window); within these ranges no size or scale can be zero or negative.

#include "settings/Settings.h"

namespace lorventa {

// Pixels per inch of image files, so that they do not depend on the display they were made on.
constexpr int kFilePixelsPerInch = 96;

// The caption font of the preview windows and of the captions in the pictures.
struct CaptionMetrics {
  int points = 10;      // FontSize, 8 to 16
  int pixelSize = 13;   // em height at the picture's pixels per inch
  int lineHeight = 15;  // s: pixels per inch × points ÷ 72 + 2
  int band = 19;        // s + 4, the caption band above the picture in a window
};

CaptionMetrics CaptionMetricsOf(const Settings& settings, int pixelsPerInch);

// What one kind of preview (cells or symbols) reads from its own settings.
struct WindowRules {
  int width = 150;   // W0, 150 to 400
  int height = 150;  // H0, 150 to 400
  bool widthFix = true;
  bool proportional = false;
  bool scaleFix = false;
  double fixedScale = 2;  // pixels per millimetre, 1 to 30
  int lineMin = 1;        // pixels, 0 to 5
  bool lineWidthFix = false;
  int margin = 15;  // HintBorderWidth, 1 to 50, then raised to the caption band
};

WindowRules CellWindowRules(const Settings& settings, const CaptionMetrics& caption);
WindowRules SymbolWindowRules(const Settings& settings, const CaptionMetrics& caption);

}  // namespace lorventa
