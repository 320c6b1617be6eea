#pragma once
// What a KiCad footprint says, once, for both the legacy .mod and the native .pretty: every graphic
// of every checked cell as a module with its texts, drawings and pads. Lengths are library
// millimetres in the cell's own frame (Y up, angles degrees counter-clockwise); each writer
// turns them into its units and turns Y down. Texts are UTF-8 and not yet quoted.

#include "export/kicad/KicadRun.h"
#include "library/Geometry.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace lorventa::kicad {

// KiCad's layers by their legacy numbers; the native files name them.
enum class KicadLayer : int {
  BackCopper = 0,
  FrontCopper = 15,
  BackPaste = 18,
  FrontPaste = 19,
  BackSilk = 20,
  FrontSilk = 21,
  BackMask = 22,
  FrontMask = 23,
  Drawings = 24,
  Comments = 25,
  Eco2 = 27,
};

KicadLayer KicadLayerOf(int pcadLayer);

// The legacy text kinds: KiCad reads 0 as the reference, 1 as the value, the rest as free texts.
constexpr int kReferenceText = 0;
constexpr int kValueText = 1;
constexpr int kPackageText = 2;
constexpr int kModelText = 3;
constexpr int kOtherAttributeText = 12;
constexpr int kFreeText = 2;

struct ModuleText {
  int kind = kFreeText;
  Point at;
  double height = 0;
  double thickness = 0;
  double rotation = 0;
  bool visible = true;
  KicadLayer layer = KicadLayer::FrontSilk;
  std::string text;
};

struct ModuleLine {
  Point from;
  Point to;
  double width = 0;
  KicadLayer layer = KicadLayer::FrontSilk;
};

// Counter-clockwise from start through mid to end, over sweep degrees.
struct ModuleArc {
  Point centre;
  Point start;
  Point mid;
  Point end;
  double sweep = 0;
  double width = 0;
  KicadLayer layer = KicadLayer::FrontSilk;
};

struct ModuleCircle {
  Point centre;
  double radius = 0;
  double width = 0;
  KicadLayer layer = KicadLayer::FrontSilk;
};

// A filled shape whose outline closes by itself.
struct ModulePoly {
  std::vector<Point> points;
  double width = 0;
  KicadLayer layer = KicadLayer::FrontSilk;
};

using ModuleDrawing = std::variant<ModuleLine, ModuleArc, ModuleCircle, ModulePoly>;

enum class PadKind {
  Plated,      // through-hole
  Unplated,    // a bare hole
  TopSmd,      // surface pad on the top side
  BottomSmd,   // surface pad on the bottom side
  BothSmd,     // surface pad on both sides
  Unassigned,  // no hole and no shape on either side: no attribute is written
};

struct ModulePad {
  std::string name;  // cut as the pin numbers are
  char shape = 'C';  // C R O
  Point size;        // width, height
  double rotation = 0;
  double drill = 0;  // 0 without a hole
  Point position;    // the hole (the pad's place when it has none)
  Point holeOffset;  // the hole from the copper's centre in the pad's own frame, Y up
  PadKind kind = PadKind::Plated;
};

struct Module {
  std::string name;  // bare token, as the $FPLIST entries give it
  std::vector<ModuleText> texts;
  std::vector<ModuleDrawing> drawings;
  std::vector<ModulePad> pads;

  void Clear();
};

// Visits every graphic of every checked cell in collection order: hands the text of its module
// to write and logs its line; advances the progress once per checked cell. The modules are built
// and turned into text on the run's threads, so text must read nothing but the module and what
// does not change; write runs on the calling thread, in order. Both get the module's place in
// the walk (0, 1, ...). A write that returns false (its file could not be made) ends the walk.
// Returns the number of modules handed out and kept.
int WalkModules(const KicadRun& run,
                const std::function<std::string(std::size_t, const Module&)>& text,
                const std::function<bool(std::size_t, std::string&&)>& write);

// The module names in the order WalkModules hands the modules out.
void ForEachModuleName(const KicadRun& run, const std::function<void(const std::string&)>& visit);

}  // namespace lorventa::kicad
