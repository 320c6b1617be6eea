/*
 * Builds a synthetic P-CAD ASCII library as one string: header, pad and text styles, patterns,
 * then optionally symbols and parts. The items refer to each other by name, so each writer either
 * returns the names it wrote or takes them from its caller. One seeded random engine passes
 * through the writers, which makes equal options give equal text; an added or removed draw changes
 * whatever is drawn after it. The length of the text written so far decides when GenerateLibrary
 * stops adding items.
 */
#include "LibraryGenerator.h"

#include "core/Printf.h"

#include <random>
#include <string_view>
#include <vector>

namespace lorventa::bench {
namespace {

// Appends formatted lines ending in CR LF to a string it does not own, so the string has to
// outlive it. Two writers may share one string, as GenerateLibrary does for paired output.
class Writer {
 public:
  explicit Writer(std::string& out) : mOut(out) {}
  template <class... Args>
  void Line(std::string_view format, const Args&... args) {
    AppendFormat(mOut, format, args...);
    mOut.append("\r\n");
  }

 private:
  std::string& mOut;
};

// What a pattern leaves behind for its part: the same name and pin count make the part's pattern
// reference and pad count agree with the pattern. padStyle is an index into the names returned by
// WriteStyles.
struct Shape {
  std::string name;
  int pins;
  int padStyle;
};

// Picked with random() % 4, and the pin types below with % 5, so the divisors have to follow the
// array lengths.
const char* const kShapeWords[] = {"Ellipse", "Rect", "RndRect", "Oval"};
const char* const kPinTypes[] = {"Input", "Output", "Bidirectional", "Passive", "Power"};

// Leaves the "(library" parenthesis open; GenerateLibrary closes it after the last item.
void WriteHeader(Writer& w) {
  w.Line("ACCEL_ASCII \"C:\\Libraries\\generated.lia\"");
  w.Line("");
  w.Line("(asciiHeader");
  w.Line("  (asciiVersion 3 0)");
  w.Line("  (timeStamp 2026 12 22 10 0 0)");
  w.Line("  (program \"P-CAD 2006 Library Executive\" \"19.02.9589\")");
  w.Line("  (copyright \"generated\")");
  w.Line("  (fileUnits Mil)");
  w.Line(")");
  w.Line("");
  w.Line("(library \"Generated\"");
}

// Returns the name exactly as written, because patterns refer to the style by it. Sizes run from
// 20 to 99; every third style has no hole, the others 10 to 49. Index 4 with Rect, size 60 and
// hole 25 becomes "P4:RectX60D25". The Polygon and no-hole cases skip a draw, so switching
// oddities on also shifts the later random values.
std::string WritePadStyle(Writer& w, std::mt19937& random, int index, bool oddities) {
  const int size = 20 + static_cast<int>(random() % 80);
  const int hole = (index % 3 == 0) ? 0 : 10 + static_cast<int>(random() % 40);
  const char* shape = oddities && index % 5 == 2 ? "Polygon" : kShapeWords[random() % 4];
  std::string name = Sprintf("P%i:%sX%iD%i", index, shape, size, hole);
  w.Line("  (padStyleDef \"%s\"", name);
  w.Line("    (holeDiam %i)", hole);
  if (index % 7 == 0) {
    w.Line("    (isHolePlated False)");
  }
  w.Line("    (StartRange 1)");
  w.Line("    (EndRange 2)");
  // Styles with an odd index are 10 higher than wide on layer 1, while layer 2 stays square.
  w.Line("    (padShape (layerNumRef 1) (padShapeType %s) (shapeWidth %i) (shapeHeight %i) )",
         shape, size, size + (index % 2) * 10);
  w.Line("    (padShape (layerNumRef 2) (padShapeType %s) (shapeWidth %i) (shapeHeight %i) )",
         shape, size, size);
  // A style without a hole gets a signal-layer shape of zero size.
  w.Line("    (padShape (layerType Signal) (padShapeType %s) (shapeWidth %i) (shapeHeight %i) )",
         shape, hole == 0 ? 0 : size, hole == 0 ? 0 : size);
  w.Line(
      "    (padShape (layerType Plane) (padShapeType Thrm4_45) (outsideDiam %i) (insideDiam %i) "
      "(spokeWidth 15) )",
      size + 20, size);
  w.Line(
      "    (padShape (layerType NonSignal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight "
      "0.0) )");
  w.Line("  )");
  return name;
}

// The names come back in index order, so element i belongs to style i.
std::vector<std::string> WriteStyles(Writer& w,
                                     std::mt19937& random,
                                     int padStyles,
                                     bool oddities) {
  std::vector<std::string> names;
  for (int i = 0; i < padStyles; ++i) {
    names.push_back(WritePadStyle(w, random, i, oddities));
  }
  w.Line("  (viaStyleDef \"(Default)\"");
  w.Line("    (holeDiam 28)");
  w.Line("    (viaShape (layerNumRef 1) (viaShapeType Ellipse) (shapeWidth 50) (shapeHeight 50) )");
  w.Line("    (viaShape (layerNumRef 2) (viaShapeType Ellipse) (shapeWidth 50) (shapeHeight 50) )");
  w.Line(
      "    (viaShape (layerType Signal) (viaShapeType Ellipse) (shapeWidth 50) (shapeHeight 50) )");
  w.Line("  )");
  // Patterns, symbols and parts name these three in their textStyleRef, so a name changed here has
  // to change there as well.
  for (const char* name : {"(Default)", "(PinStyle)", "H80"}) {
    w.Line("  (textStyleDef \"%s\"", name);
    w.Line("    (font ");
    w.Line("      (fontType Stroke)");
    w.Line("      (fontFace \"Quality\")");
    w.Line("      (fontHeight 80.0)");
    w.Line("      (strokeWidth 8.0)");
    w.Line("    )");
    w.Line("    (font ");
    w.Line("      (fontType TrueType)");
    w.Line("      (fontFace \"Arial\")");
    w.Line("      (fontHeight 100.0)");
    w.Line("      (strokeWidth 8.0)");
    w.Line("      (fontBold True)");
    w.Line("    )");
    w.Line("    (textStyleAllowTType False)");
    w.Line("    (textStyleDisplayTType False)");
    w.Line("  )");
  }
  return names;
}

// Writes one to three graphics of the same pattern. They hold the same pads, moved 10 to the right
// for each further graphic, so that the variants differ.
void WritePattern(Writer& w,
                  std::mt19937& random,
                  const Shape& shape,
                  const std::string& padStyle,
                  bool oddities) {
  w.Line("  (patternDefExtended \"%s\"", shape.name);
  w.Line("    (originalName \"%s\")", shape.name);
  w.Line("    (patternGraphicsNameRef \"Primary\")");
  const int graphics = 1 + static_cast<int>(random() % 3);
  // Rounded up, so an odd pin goes to the left column: 7 pins give 4 on the left and 3 on the
  // right.
  const int rows = (shape.pins + 1) / 2;
  for (int g = 0; g < graphics; ++g) {
    w.Line("    (patternGraphicsDef");
    w.Line("      (patternGraphicsNameDef \"%s\")", g == 0   ? "Primary"
                                                    : g == 1 ? "Dense"
                                                             : "Loose");
    w.Line("      (multiLayer");
    for (int pin = 1; pin <= shape.pins; ++pin) {
      const int column = pin <= rows ? 0 : 1;
      // The left column counts down and the right one back up, so the last pin faces pin 1. With 8
      // pins, pin 5 is in row 3 at y -300 and pin 8 in row 0.
      const int row = column == 0 ? pin - 1 : shape.pins - pin;
      // Every fifth pad also carries a rotation and a default designator, so both forms of the pad
      // line occur.
      if (pin % 5 == 0) {
        w.Line(
            "        (pad (padNum %i) (padStyleRef \"%s\") (pt %i %i) (rotation 90.0) "
            "(defaultPinDes \"%i\") )",
            pin, padStyle, column * 300 + g * 10, -row * 100, pin);
      } else {
        w.Line("        (pad (padNum %i) (padStyleRef \"%s\") (pt %i %i) )", pin, padStyle,
               column * 300 + g * 10, -row * 100);
      }
    }
    w.Line("      )");
    w.Line("      (layerContents (layerNumRef 6)");
    const int top = 50;
    const int bottom = -rows * 100 - 50;
    w.Line("        (line (pt 50 %i) (pt 250 %i) (width 10) )", top, top);
    w.Line("        (line (pt 250 %i) (pt 250 %i) (width 10) )", top, bottom);
    w.Line("        (line (pt 250 %i) (pt 50 %i) (width 10) )", bottom, bottom);
    w.Line("        (line (pt 50 %i) (pt 50 %i) (width 10) )", bottom, top);
    w.Line(
        "        (arc (pt 150 %i) (radius 25) (startAngle 180.0) (sweepAngle 180.0) (width 10) )",
        top);
    w.Line("        (triplePointArc (pt 0 0) (pt 20 0) (pt 0 20) (width 8) )");
    w.Line(
        "        (attr \"RefDes\" \"\" (pt 150 %i) (isVisible True) (justify LowerCenter) "
        "(textStyleRef \"(Default)\") )",
        top + 20);
    w.Line(
        "        (attr \"Type\" \"\" (pt 150 %i) (rotation 90.0) (justify Center) "
        "(textStyleRef \"H80\") )",
        bottom / 2);
    // The doubled backslashes put the characters \r\n themselves into the file, so the quoted text
    // stays on one line there.
    w.Line(
        "        (text (pt 0 %i) \"%s\\r\\nrev %i\" (textStyleRef \"(Default)\") (justify "
        "UpperLeft) )",
        bottom - 30, shape.name, g);
    w.Line("      )");
    w.Line("      (layerContents (layerNumRef 10)");
    w.Line("        (pcbPoly (pt 0 0) (pt 300 0) (pt 300 %i) (pt 0 %i) )", bottom, bottom);
    w.Line("      )");
    // Pin counts such as 5, 9 and 13 get an extra triangle on layer 1.
    if (oddities && shape.pins % 4 == 1) {
      w.Line("      (layerContents (layerNumRef 1)");
      w.Line("        (pcbPoly (pt 0 0) (pt 100 0) (pt 100 %i) )", bottom);
      w.Line("      )");
    }
    w.Line("    )");
  }
  w.Line("  )");
}

// pins is the count for one gate, not for the whole package.
void WriteSymbol(Writer& w, const std::string& name, int pins, int pinLength) {
  w.Line("  (symbolDef \"%s\"", name);
  w.Line("    (originalName \"%s\")", name);
  const int rows = (pins + 1) / 2;
  for (int pin = 1; pin <= pins; ++pin) {
    const bool left = pin <= rows;
    // Unlike in the pattern, both sides count from the top: with 8 pins, pin 5 is at y 0 and pin 8
    // at -300.
    const int y = -((left ? pin - 1 : pin - rows - 1) * 100);
    const int x = left ? 0 : 800;
    w.Line("    (pin (pinNum %i) (pt %i %i) (rotation %s) (pinLength %i.0)", pin, x, y,
           left ? "180.0" : "0.0", pinLength);
    w.Line("      (pinDisplay (dispPinName True) )");
    w.Line(
        "      (pinDes (text (pt %i %i) \"%i\" (textStyleRef \"(PinStyle)\") (justify %s) "
        "(extent 25 40) ))",
        left ? -100 : 900, y + 10, pin, left ? "LowerRight" : "LowerLeft");
    w.Line(
        "      (pinName (text (pt %i %i) \"IO%i\" (textStyleRef \"(PinStyle)\") (justify %s) "
        "(isFlipped %s) (extent 80 40) ))",
        left ? 30 : 770, y - 20, pin, left ? "Left" : "Right", pin % 11 == 0 ? "True" : "False");
    w.Line("      (defaultPinDes \"%i\")", pin);
    w.Line("    )");
  }
  // One pin spacing below the lowest pin: 4 rows end at -300 and the outline at -400.
  const int bottom = -rows * 100;
  w.Line("    (line (pt 0 100) (pt 800 100) (width 10) )");
  w.Line("    (line (pt 800 100) (pt 800 %i) (width 10) )", bottom);
  w.Line("    (line (pt 800 %i) (pt 0 %i) (width 10) )", bottom, bottom);
  w.Line("    (line (pt 0 %i) (pt 0 100) (width 10) )", bottom);
  w.Line("    (arc (pt 400 100) (radius 50) (startAngle 180.0) (sweepAngle 180.0) )");
  w.Line(
      "    (attr \"RefDes\" \"\" (pt 0 150) (justify LowerLeft) (isVisible True) "
      "(textStyleRef \"(Default)\") )");
  w.Line(
      "    (attr \"Type\" \"\" (pt 0 %i) (justify UpperLeft) (isVisible True) "
      "(textStyleRef \"(Default)\") )",
      bottom - 50);
  w.Line("    (text (pt 400 %i) \"%s\" (textStyleRef \"H80\") (rotation 270.0) (justify Center) )",
         bottom / 2, name);
  w.Line("  )");
}

// Expects the pattern named after the shape to be in the library already, and symbolNames not to
// be empty, because the gate loop takes a remainder by its size.
void WritePart(Writer& w,
               std::mt19937& random,
               const Shape& shape,
               int gates,
               const std::vector<std::string>& symbolNames) {
  w.Line("  (compDef \"%s\"", shape.name);
  w.Line("    (originalName \"%s\")", shape.name);
  w.Line("    (compHeader");
  w.Line("      (sourceLibrary \"GENERATED.LIB\")");
  w.Line("      (numPins %i)", shape.pins);
  w.Line("      (numParts %i)", gates);
  w.Line("      (alts (ieeeAlt False) (deMorganAlt False))");
  w.Line("      (refDesPrefix \"%s\")", gates > 1 ? "DD" : "U");
  w.Line("      (numType Numeric)");
  w.Line("    )");
  // At least two pins stay outside the gates: 16 pins in 4 gates give 14 / 4 = 3 per gate and
  // leave pins 13 to 16. GenerateLibrary uses the same formula for the symbol's pin count, and the
  // two must agree or parts would name symbol pins that do not exist.
  const int perGate = gates > 1 ? (shape.pins - 2) / gates : shape.pins;
  for (int pin = 1; pin <= shape.pins; ++pin) {
    int gate = 1;
    int symPin = pin;
    if (gates > 1) {
      // With 3 pins per gate, pin 5 becomes pin 2 of gate 2. The pins left over get gate 0 and
      // symbol pin 0.
      if (pin > gates * perGate) {
        gate = 0;
        symPin = 0;
      } else {
        gate = (pin - 1) / perGate + 1;
        symPin = (pin - 1) % perGate + 1;
      }
    }
    // In a part with several gates the name follows the symbol pin, so it matches the IO name that
    // WriteSymbol gave that pin; leftover pins are called IO0.
    w.Line(
        "    (compPin \"%i\" (pinName \"IO%i\") (partNum %i) (symPinNum %i) (gateEq %i) (pinEq %i) "
        "(pinType %s) )",
        pin, gates > 1 ? symPin : pin, gate, symPin, gate == 0 ? 0 : 1, symPin,
        kPinTypes[random() % 5]);
  }
  for (int gate = 1; gate <= gates; ++gate) {
    w.Line("    (attachedSymbol (partNum %i) (altType Normal) (symbolName \"%s\") )", gate,
           symbolNames[static_cast<std::size_t>(gate - 1) % symbolNames.size()]);
  }
  w.Line("    (attachedPattern (patternNum 1) (patternName \"%s\")", shape.name);
  w.Line("      (numPads %i)", shape.pins);
  w.Line("      (padPinMap");
  // Pad n maps to pin n, as the pattern numbers its pads from 1 to the same count.
  for (int pin = 1; pin <= shape.pins; ++pin) {
    w.Line("        (padNum %i) (compPinRef \"%i\")", pin, pin);
  }
  w.Line("      )");
  w.Line("    )");
  w.Line("    (attr \"Manufacturer\" \"Generated\" (textStyleRef \"(Default)\") )");
  w.Line("  )");
}

}  // namespace

// The size is checked before each item, so the text can run past the target by the last one. It
// can also end short if the shapes run out first, and a very small target is exceeded by the
// styles alone.
std::string GenerateLibrary(const GeneratorOptions& options) {
  std::string out;
  out.reserve(options.targetBytes + (1 << 16));
  Writer w(out);
  std::mt19937 random(options.seed);
  // At least 40 styles, and one more for each 40000 bytes: 10485760 bytes give 40 + 262 = 302.
  const int padStyles = 40 + static_cast<int>(options.targetBytes / 40000);
  WriteHeader(w);
  const std::vector<std::string> padStyleNames =
      WriteStyles(w, random, padStyles, options.oddities);

  // Patterns first, then symbols and components, as P-CAD writes them; the size is reached by
  // the mix of all three.
  std::vector<Shape> shapes;
  // The limit includes the header and styles already written. With symbols and parts, the second
  // half of the target is left for them.
  std::size_t patternBytes =
      options.symbolsAndParts ? options.targetBytes / 2 : options.targetBytes;
  int serial = 0;
  while (out.size() < patternBytes) {
    const unsigned roll = random() % 100;
    // About 40 % of the patterns have 2 to 7 pins, 50 % have 8 to 47 and 10 % have 48 to 199.
    const int pins = roll < 40   ? 2 + static_cast<int>(random() % 6)
                     : roll < 90 ? 8 + static_cast<int>(random() % 40)
                                 : 48 + static_cast<int>(random() % 152);
    // Serials 3, 10, 17 and so on get a blank in the name, as in "PKG 00003_8". The serial keeps
    // the names unique.
    const bool blank = options.oddities && serial % 7 == 3;
    Shape shape{Sprintf(blank ? "PKG %05i_%i" : "PKG%05i_%i", serial++, pins), pins,
                static_cast<int>(random() % padStyles)};
    WritePattern(w, random, shape, padStyleNames[static_cast<std::size_t>(shape.padStyle)],
                 options.oddities);
    shapes.push_back(std::move(shape));
  }
  if (options.symbolsAndParts) {
    std::string parts;
    // Parts are normally collected apart and appended after the last symbol. When paired, each
    // part goes straight behind its symbol and the separate string stays empty. The loop adds both
    // lengths, so either way the same items are written, only in another order.
    Writer partWriter(options.pairedSymbolsAndParts ? out : parts);
    for (std::size_t i = 0; i < shapes.size() && out.size() + parts.size() < options.targetBytes;
         ++i) {
      const Shape& shape = shapes[i];
      // Every fifth shape is considered, and the lower bound of 14 pins leaves 3 for each of the 4
      // gates.
      const int gates = (shape.pins >= 14 && shape.pins <= 20 && i % 5 == 0) ? 4 : 1;
      std::vector<std::string> symbolNames;
      const int symbolPins = gates > 1 ? (shape.pins - 2) / gates : shape.pins;
      symbolNames.push_back(Sprintf("SYM_%s", shape.name));
      // With oddities the pin length runs from 100 to 460 in steps of 10; the fourth shape, i = 3,
      // gets 130.
      WriteSymbol(w, symbolNames.back(), symbolPins,
                  options.oddities ? 100 + static_cast<int>(i % 37) * 10 : 300);
      WritePart(partWriter, random, shape, gates, symbolNames);
    }
    out += parts;
  }
  w.Line(")");
  return out;
}

}  // namespace lorventa::bench
