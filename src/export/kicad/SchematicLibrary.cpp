/*
 * Turns each component into a block of legacy EESchema library text and writes the blocks behind a
 * dated header line. The component walk passes each component to a formatter, which builds its
 * whole DEF to ENDDEF block as one string, and a second callback writes that string to the file.
 * The formatter reads nothing but its component.
 */
#include "export/kicad/SchematicLibrary.h"

#include "export/kicad/ComponentContent.h"
#include "export/kicad/KicadText.h"

namespace lorventa::kicad {
namespace {

// Unlike the module library, no scale is applied: lengths have to arrive in mils and only become
// integers here.
std::int64_t Whole(double value) {
  return WholeNumber(value);
}

// Angles are stored in tenths of a degree, so 22.5 becomes 225.
std::int64_t Tenths(double degrees) {
  return WholeNumber(degrees * 10);
}

// The component as the .lib file holds it.
std::string LegacyComponent(const Component& component) {
  std::string file;
  AppendFormat(file, "#\r\n# %s\r\n#\r\n", component.name);
  AppendFormat(file, "DEF %s %s 0 %i %s %s %i %s N\r\n", component.name, component.reference, 40,
               component.showPinNumbers ? "Y" : "N", component.showPinNames ? "Y" : "N",
               component.unitCount, component.interchangeable ? "F" : "L");
  for (const ComponentField& field : component.fields) {
    AppendFormat(file, "F%i %s %i %i %i %c %s %c %c", field.id, LegacyQuoted(field.text),
                 Whole(field.at.x), Whole(field.at.y), Whole(field.size),
                 field.vertical ? 'V' : 'H', field.visible ? "V" : "I", field.hjust, field.vjust);
    // Lower ids are identified by their number alone; a user field also has to carry its name, at
    // the end of the line.
    if (field.id >= kFirstUserField) {
      AppendFormat(file, " %s", LegacyQuoted(field.name));
    }
    file.append("\r\n");
  }
  if (!component.footprints.empty()) {
    file.append("$FPLIST\r\n");
    for (const std::string& footprint : component.footprints) {
      AppendFormat(file, " %s\r\n", footprint);
    }
    file.append("$ENDFPLIST\r\n");
  }
  file.append("DRAW\r\n");
  for (const ComponentLine& line : component.lines) {
    AppendFormat(file, "P 2 %i 0 %i %i %i %i %i N\r\n", line.unit, Whole(line.width),
                 Whole(line.from.x), Whole(line.from.y), Whole(line.to.x), Whole(line.to.y));
  }
  for (const ComponentPoly& poly : component.polys) {
    // The point count comes first because it tells the reader how many coordinate pairs follow:
    // three points give "P 3" and six coordinates. The closing F asks for a filled shape, where
    // plain lines end in N.
    AppendFormat(file, "P %i %i 0 %i", static_cast<int>(poly.points.size()), poly.unit,
                 Whole(poly.width));
    for (const Point& point : poly.points) {
      AppendFormat(file, " %i %i", Whole(point.x), Whole(point.y));
    }
    file.append(" F\r\n");
  }
  for (const ComponentCircle& circle : component.circles) {
    AppendFormat(file, "C %i %i %i %i 0 %i N\r\n", Whole(circle.centre.x), Whole(circle.centre.y),
                 Whole(circle.radius), circle.unit, Whole(circle.width));
  }
  for (const ComponentArc& arc : component.arcs) {
    AppendFormat(file, "A %i %i %i %i %i %i 0 %i N %i %i %i %i\r\n", Whole(arc.centre.x),
                 Whole(arc.centre.y), Whole(arc.radius), Tenths(arc.startAngle),
                 Tenths(arc.endAngle), arc.unit, Whole(arc.width), Whole(arc.start.x),
                 Whole(arc.start.y), Whole(arc.end.x), Whole(arc.end.y));
  }
  for (const ComponentText& text : component.texts) {
    AppendFormat(file, "T %i %i %i %i 0 %i 0 %s %s %i %c %c\r\n", Tenths(text.rotation),
                 Whole(text.at.x), Whole(text.at.y), Whole(text.size), text.unit,
                 LegacyQuoted(text.text), text.italic ? "Italic" : "Normal", text.bold ? 1 : 0,
                 text.hjust, text.vjust);
  }
  for (const ComponentPin& pin : component.pins) {
    AppendFormat(file, "X %s %s %i %i %i %c %i %i %i 0 %s", pin.name, pin.number, Whole(pin.at.x),
                 Whole(pin.at.y), Whole(pin.length), pin.orientation, Whole(pin.numberSize),
                 Whole(pin.nameSize), pin.unit, pin.type);
    // A visible pin's line stops at its type; the extra N marks the pin as invisible.
    file.append(pin.hidden ? " N\r\n" : "\r\n");
  }
  file.append("ENDDRAW\r\nENDDEF\r\n\r\n");
  return file;
}

}  // namespace

int WriteSchematicLibrary(const KicadRun& run, OutputFile& file, std::time_t now) {
  // tm counts months from 0 and years from 1900, hence the additions below.
  std::tm local{};
  localtime_r(&now, &local);
  file.Format("EESchema-LIBRARY Version 2.3  Date: %02i.%02i.%i %02i:%02i:%02i\r\n", local.tm_mday,
              local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return WalkComponents(run, LegacyComponent, [&](std::string&& text) { file.Write(text); });
}

}  // namespace lorventa::kicad
