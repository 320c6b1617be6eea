/*
 * Builds the text of each symbol in memory and appends it to the library file. WriteSymbol opens a
 * symbol, WriteProperties adds its fields and WriteUnits its drawings and pins, all through one
 * SexprOut. Measures stay in mils until the small wrapper types are streamed: the type of a value
 * picks its spelling, and the conversion to millimetres happens there. WriteSymbolLibrary frames
 * the symbols with the opening and closing lines, so a symbol must leave its own parentheses
 * balanced.
 */
#include "export/kicad6/SymbolLibrary.h"

#include "export/kicad/ComponentContent.h"
#include "export/kicad6/SexprText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lorventa::kicad6 {
namespace {

using kicad::Component;
using kicad::ComponentArc;
using kicad::ComponentCircle;
using kicad::ComponentField;
using kicad::ComponentLine;
using kicad::ComponentPin;
using kicad::ComponentPoly;
using kicad::ComponentText;

// The legacy DEF line's pin-name offset of 40 mil.
constexpr double kPinNameOffset = 40 * kMmPerMil;

// The content counts in mils.
struct Mils {
  double value;
};

// Converts as it writes, so content values must be wrapped in Mils and values already in
// millimetres in Mm: Mils{100} gives 2.54.
SexprOut& operator<<(SexprOut& out, Mils mils) {
  return out << Mm{mils.value * kMmPerMil};
}

struct At {
  Point mils;
};

// Writes only the two numbers with a blank between, so that it fits xy, center, start and at, and
// an angle can follow.
SexprOut& operator<<(SexprOut& out, const At& at) {
  return out << Mils{at.mils.x} << ' ' << Mils{at.mils.y};
}

std::string_view Horizontal(char letter) {
  return letter == 'L' ? "left" : letter == 'R' ? "right" : "";
}

std::string_view Vertical(char letter) {
  return letter == 'B' ? "bottom" : letter == 'T' ? "top" : "";
}

// " (justify left bottom)", or nothing when both are centred.
struct Justify {
  char horizontal;
  char vertical;
};

// Brings its own leading blank, so callers put it straight after the font. With 'L' and a centred
// vertical it gives " (justify left)"; the inner blank appears only between two words.
SexprOut& operator<<(SexprOut& out, const Justify& justify) {
  const std::string_view first = Horizontal(justify.horizontal);
  const std::string_view second = Vertical(justify.vertical);
  if (first.empty() && second.empty()) {
    return out;
  }
  out << " (justify " << first;
  if (!first.empty() && !second.empty()) {
    out << ' ';
  }
  return out << second << ')';
}

struct Font {
  double sizeMils;
  bool italic = false;
  bool bold = false;
};

SexprOut& operator<<(SexprOut& out, const Font& font) {
  out << "(font (size " << Mils{font.sizeMils} << ' ' << Mils{font.sizeMils} << ')';
  if (font.italic) {
    out << " italic";
  }
  if (font.bold) {
    out << " bold";
  }
  return out << ')';
}

// The legacy letters of pin types and orientations in KiCad 6's words.
const char* PinType(const std::string& letter) {
  static constexpr std::pair<char, const char*> kTypes[] = {
      {'I', "input"         },
      {'O', "output"        },
      {'B', "bidirectional" },
      {'T', "tri_state"     },
      {'P', "passive"       },
      {'U', "unspecified"   },
      {'W', "power_in"      },
      {'w', "power_out"     },
      {'C', "open_collector"},
      {'E', "open_emitter"  },
      {'N', "no_connect"    },
  };
  // Case matters: 'W' is a power input and 'w' a power output. An empty, longer or unknown type
  // ends as unspecified.
  if (letter.size() == 1) {
    for (const auto& [key, word] : kTypes) {
      if (key == letter.front()) {
        return word;
      }
    }
  }
  return "unspecified";
}

// Degrees count counterclockwise from a pin drawn to the right, which is also the result for an
// unknown letter.
int PinAngle(char orientation) {
  switch (orientation) {
    case 'U':
      return 90;
    case 'L':
      return 180;
    case 'D':
      return 270;
    default:
      return 0;
  }
}

struct Stroke {
  double widthMils;
};

SexprOut& operator<<(SexprOut& out, const Stroke& stroke) {
  return out << "(stroke (width " << Mils{stroke.widthMils} << ") (type default) (color 0 0 0 0))";
}

// With a field, place, size and visibility come from it and hidden is ignored. Without one the
// property sits at the origin in 1.27 mm text and hidden decides.
void WriteProperty(SexprOut& out,
                   std::string_view name,
                   std::string_view value,
                   int id,
                   const ComponentField* field,
                   bool hidden) {
  out << "    (property " << Str{name} << ' ' << Str{value} << " (id " << id << ')';
  if (field == nullptr) {
    out << " (at 0 0 0)\r\n      (effects (font (size 1.27 1.27))" << (hidden ? " hide" : "")
        << ")\r\n    )\r\n";
    return;
  }
  out << " (at " << At{field->at} << ' ' << (field->vertical ? 90 : 0) << ")\r\n      (effects "
      << Font{field->size} << Justify{field->hjust, field->vjust} << (field->visible ? "" : " hide")
      << ")\r\n    )\r\n";
}

void WriteProperties(const Component& component,
                     SexprOut& file,
                     std::string_view nickname,
                     const FootprintNaming& footprintName) {
  const auto fieldOf = [&](int id) -> const ComponentField* {
    for (const ComponentField& field : component.fields) {
      if (field.id == id) {
        return &field;
      }
    }
    return nullptr;
  };
  // KiCad reads field texts, symbol texts and pin names and numbers of a legacy library with its
  // overbar rule; these files say what KiCad reads from the legacy ones. A Reference without its
  // field comes from the DEF line, which the rule does not touch.
  const ComponentField* reference = fieldOf(kicad::kReferenceField);
  WriteProperty(file, "Reference",
                reference != nullptr ? Overbars(component.reference) : component.reference,
                kicad::kReferenceField, reference, false);
  WriteProperty(file, "Value", component.name, kicad::kValueField, fieldOf(kicad::kValueField),
                false);
  // Module names turn into footprint names here, so that the Footprint property and the filters
  // use the same names.
  std::vector<std::string> footprints;
  footprints.reserve(component.footprints.size());
  for (const std::string& module : component.footprints) {
    footprints.push_back(footprintName(module));
  }
  // The first footprint becomes the assigned one: nickname LIB and footprint DIP8 give "LIB:DIP8".
  // A part without footprints still gets the property, with an empty value.
  const std::string footprint =
      footprints.empty() ? std::string() : std::string(nickname) + ":" + footprints.front();
  WriteProperty(file, "Footprint", footprint, 2, nullptr, true);
  const ComponentField* datasheet = fieldOf(kicad::kDatasheetField);
  WriteProperty(file, "Datasheet", datasheet != nullptr ? Overbars(datasheet->text) : std::string(),
                kicad::kDatasheetField, datasheet, datasheet == nullptr);
  // Stays one past the highest user field id, so the generated properties below cannot collide
  // with a user field: with user ids up to 7, ki_locked takes 8 and ki_fp_filters 9, or 8 when
  // ki_locked is left out.
  int next = kicad::kFirstUserField;
  for (const ComponentField& field : component.fields) {
    if (field.id >= kicad::kFirstUserField) {
      WriteProperty(file, field.name, Overbars(field.text), field.id, &field, !field.visible);
      next = std::max(next, field.id + 1);
    }
  }
  if (!component.interchangeable) {
    WriteProperty(file, "ki_locked", "", next++, nullptr, false);
  }
  if (!footprints.empty()) {
    std::string filters;
    for (const std::string& name : footprints) {
      if (!filters.empty()) {
        filters += ' ';
      }
      filters += name;
    }
    WriteProperty(file, "ki_fp_filters", filters, next, nullptr, true);
  }
}

void WriteLine(const ComponentLine& line, SexprOut& out) {
  out << "      (polyline\r\n        (pts (xy " << At{line.from} << ") (xy " << At{line.to}
      << "))\r\n        " << Stroke{line.width} << "\r\n        (fill (type none))\r\n      )\r\n";
}

// P-CAD's polygons are closed, filled shapes.
void WritePoly(const ComponentPoly& poly, SexprOut& out) {
  // The fill type outline paints the inside in the colour of the line; none, used by the other
  // shapes, leaves it open.
  out << "      (polyline\r\n        (pts";
  for (const Point& point : poly.points) {
    out << " (xy " << At{point} << ')';
  }
  out << ")\r\n        " << Stroke{poly.width}
      << "\r\n        (fill (type outline))\r\n      )\r\n";
}

void WriteCircle(const ComponentCircle& circle, SexprOut& out) {
  out << "      (circle (center " << At{circle.centre} << ") (radius " << Mils{circle.radius}
      << ")\r\n        " << Stroke{circle.width} << "\r\n        (fill (type none))\r\n      )\r\n";
}

// The mid point tells which of the two arcs between start and end is meant, so no direction or
// angle is written.
void WriteArc(const ComponentArc& arc, SexprOut& out) {
  out << "      (arc (start " << At{arc.start} << ") (mid " << At{arc.mid} << ") (end "
      << At{arc.end} << ")\r\n        " << Stroke{arc.width}
      << "\r\n        (fill (type none))\r\n      )\r\n";
}

// KiCad 6 keeps a symbol text's angle in tenths of a degree, in its files too.
void WriteText(const ComponentText& text, SexprOut& out) {
  // Mm serves here only as the number format: a rotation of 90 is written as 900, not as a length.
  out << "      (text " << Str{Overbars(text.text)} << " (at " << At{text.at} << ' '
      << Mm{text.rotation * 10} << ")\r\n        (effects "
      << Font{text.size, text.italic, text.bold} << Justify{text.hjust, text.vjust}
      << ")\r\n      )\r\n";
}

// Name and number carry their own text sizes, and both follow the overbar rule. KiCad takes the
// position as the connection point, from which angle and length lead to the body.
void WritePin(const ComponentPin& pin, SexprOut& out) {
  out << "      (pin " << PinType(pin.type) << " line (at " << At{pin.at} << ' '
      << PinAngle(pin.orientation) << ") (length " << Mils{pin.length} << ')'
      << (pin.hidden ? " hide" : "") << "\r\n        (name " << Str{Overbars(pin.name)}
      << " (effects " << Font{pin.nameSize} << "))\r\n        (number " << Str{Overbars(pin.number)}
      << " (effects " << Font{pin.numberSize} << "))\r\n      )\r\n";
}

// Every unit's items in one sub-symbol; unit 0 holds what all units share. KiCad counts the units
// by the sub-symbols, so the last unit gets one even when it draws nothing.
void WriteUnits(const Component& component, const std::string& name, SexprOut& file) {
  enum Kind { kLine, kPoly, kCircle, kArc, kText, kPin };
  struct Item {
    int unit;
    Kind kind;
    std::size_t index;
  };
  std::vector<Item> items;
  const auto add = [&](const auto& list, Kind kind) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      items.push_back({list[i].unit, kind, i});
    }
  };
  add(component.lines, kLine);
  add(component.polys, kPoly);
  add(component.circles, kCircle);
  add(component.arcs, kArc);
  add(component.texts, kText);
  add(component.pins, kPin);
  // Stable, so within a unit the order of the add calls survives: lines, polygons, circles, arcs,
  // texts, pins, and each list in its own order.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.unit < b.unit; });
  // The inner loop advances i through one unit, so each round writes one whole sub-symbol and the
  // next starts at a higher unit.
  for (std::size_t i = 0; i < items.size();) {
    const int unit = items[i].unit;
    file << "    (symbol " << Str{name + "_" + std::to_string(unit) + "_0"} << "\r\n";
    for (; i < items.size() && items[i].unit == unit; ++i) {
      const std::size_t at = items[i].index;
      switch (items[i].kind) {
        case kLine:
          WriteLine(component.lines[at], file);
          break;
        case kPoly:
          WritePoly(component.polys[at], file);
          break;
        case kCircle:
          WriteCircle(component.circles[at], file);
          break;
        case kArc:
          WriteArc(component.arcs[at], file);
          break;
        case kText:
          WriteText(component.texts[at], file);
          break;
        case kPin:
          WritePin(component.pins[at], file);
          break;
      }
    }
    file << "    )\r\n";
  }
  // After the sort the last item has the highest unit. With items in units 0 and 1 and a unitCount
  // of 3, an empty NAME_3_0 is added; when the items already reach the count, nothing is.
  const int lastUnit = items.empty() ? 0 : items.back().unit;
  if (lastUnit < component.unitCount) {
    file << "    (symbol " << Str{name + "_" + std::to_string(component.unitCount) + "_0"}
         << ")\r\n";
  }
}

void WriteSymbol(const Component& component,
                 SexprOut& file,
                 std::string_view nickname,
                 const FootprintNaming& footprintName) {
  // The sub-symbols reuse this escaped name, since KiCad expects them to begin with the name of
  // their parent.
  const std::string name = SymbolName(component.name);
  file << "  (symbol " << Str{name} << (component.showPinNumbers ? "" : " (pin_numbers hide)")
       << " (pin_names (offset " << Mm{kPinNameOffset} << ')'
       << (component.showPinNames ? "" : " hide") << ") (in_bom yes) (on_board yes)\r\n";
  WriteProperties(component, file, nickname, footprintName);
  WriteUnits(component, name, file);
  file << "  )\r\n";
}

}  // namespace

std::string SymbolName(std::string_view utf8) {
  std::string name;
  name.reserve(utf8.size());
  // Works byte by byte, which leaves longer UTF-8 sequences whole because the replaced characters
  // are ASCII and never occur inside one. "A/B" becomes "A{slash}B".
  for (const char c : utf8) {
    switch (c) {
      case '/':
        name += "{slash}";
        break;
      case ':':
        name += "{colon}";
        break;
      case '<':
        name += "{lt}";
        break;
      case '>':
        name += "{gt}";
        break;
      case '"':
        name += "{dblquote}";
        break;
      default:
        name.push_back(c);
        break;
    }
  }
  return name;
}

int WriteSymbolLibrary(const kicad::KicadRun& run,
                       OutputFile& file,
                       std::string_view libraryNickname,
                       const FootprintNaming& footprintName) {
  file.Write("(kicad_symbol_lib (version 20211014) (generator lorventa)\r\n");
  const int written = kicad::WalkComponents(
      run,
      [&](const Component& component) {
        std::string text;
        // out refers to text, so text must outlive it. This callback touches no file; the other
        // one does the writing.
        SexprOut out(text);
        WriteSymbol(component, out, libraryNickname, footprintName);
        return text;
      },
      [&](std::string&& text) { file.Write(text); });
  file.Write(")\r\n");
  return written;
}

}  // namespace lorventa::kicad6
