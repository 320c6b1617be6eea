#pragma once
// What a KiCad symbol says, once, for both the legacy .lib and the native .kicad_sym: each
// written part as a component whose units are the part's gates, with its fields, graphics and
// pins. Coordinates and sizes are mils (library millimetres times the symbol scale, not yet made
// whole), Y up, angles degrees; texts are UTF-8 and not yet quoted.

#include "export/kicad/KicadRun.h"
#include "library/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace lorventa::kicad {

// KiCad's mandatory field numbers; user fields count from kFirstUserField.
constexpr int kReferenceField = 0;
constexpr int kValueField = 1;
constexpr int kDatasheetField = 3;
constexpr int kFirstUserField = 4;
constexpr int kLastUserField = 11;

struct ComponentField {
  int id = kFirstUserField;
  std::string text;
  std::string name;  // user fields only
  Point at;
  double size = 0;
  bool vertical = false;
  bool visible = false;
  char hjust = 'L';  // L C R
  char vjust = 'B';  // B C T
};

struct ComponentLine {
  int unit = 0;  // 0: common to all units
  double width = 0;
  Point from;
  Point to;
};

// Closed: the last point repeats the first. P-CAD's polygons are filled shapes.
struct ComponentPoly {
  int unit = 0;
  double width = 0;
  std::vector<Point> points;
};

struct ComponentCircle {
  int unit = 0;
  Point centre;
  double radius = 0;
  double width = 0;
};

// One piece of an arc, counter-clockwise from start through mid to end. startAngle and endAngle
// are those of the legacy record: degrees, brought into (-180, 180].
struct ComponentArc {
  int unit = 0;
  Point centre;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
  Point start;
  Point mid;
  Point end;
  double width = 0;
};

struct ComponentText {
  int unit = 0;
  double rotation = 0;
  Point at;
  double size = 0;
  std::string text;
  bool italic = false;
  bool bold = false;
  char hjust = 'L';
  char vjust = 'B';
};

struct ComponentPin {
  std::string name;    // bare token; "~" when empty
  std::string number;  // bare token, cut as pad names are; "~" when empty
  Point at;            // the connection end
  double length = 0;
  char orientation = 'R';  // from the connection end toward the body: R L U D
  double numberSize = 0;
  double nameSize = 0;
  int unit = 0;
  std::string type;  // the legacy letter: I O B T P U W w C E N
  bool hidden = false;
};

struct Component {
  std::string name;       // bare token, as DEF and F1 give it
  std::string reference;  // bare token
  int unitCount = 1;
  bool interchangeable = false;
  bool showPinNumbers = false;
  bool showPinNames = false;
  std::vector<ComponentField> fields;
  std::vector<std::string> footprints;  // module names, bare tokens
  std::vector<ComponentLine> lines;
  std::vector<ComponentPoly> polys;
  std::vector<ComponentCircle> circles;
  std::vector<ComponentArc> arcs;
  std::vector<ComponentText> texts;
  std::vector<ComponentPin> pins;

  void Clear();
};

// Visits every part in collection order: refuses the checked parts that the rules refuse, with
// their log line; hands the text of every written part to write, then logs its line; advances
// the progress once per checked part. The components are built and turned into text on the
// run's threads, so text must read nothing but the component and what does not change; write
// runs on the calling thread, in part order. Returns the number of components handed out.
int WalkComponents(const KicadRun& run,
                   const std::function<std::string(const Component&)>& text,
                   const std::function<void(std::string&&)>& write);

}  // namespace lorventa::kicad
