#include "export/kicad/ModuleLibrary.h"

#include "export/kicad/KicadSettings.h"
#include "export/kicad/KicadText.h"
#include "export/kicad/ModuleContent.h"

#include <string_view>

namespace lorventa::kicad {
namespace {

std::int64_t X(double millimetres) {
  return WholeNumber(millimetres * kModuleScale);
}

// The module's Y axis points down.
std::int64_t Y(double millimetres) {
  return WholeNumber(-millimetres * kModuleScale);
}

std::int64_t Tenths(double degrees) {
  return WholeNumber(degrees * 10);
}

int LayerNumber(KicadLayer layer) {
  return static_cast<int>(layer);
}

// The pad's attribute line. Surface pads get copper, paste and mask of their side only: KiCad's
// older masks for the bottom and both sides held silkscreen and no openings.
std::string_view AttributeLine(PadKind kind) {
  switch (kind) {
    case PadKind::Plated:
      return "At STD N 00E0FFFF\r\n";
    case PadKind::Unplated:
      return "At HOLE N 00E0FFFF\r\n";
    case PadKind::TopSmd:
      return "At SMD N 00888000\r\n";
    case PadKind::BottomSmd:
      return "At SMD N 00440001\r\n";
    case PadKind::BothSmd:
      return "At SMD N 00CC8001\r\n";
    case PadKind::Unassigned:
      break;
  }
  return {};
}

struct DrawingWriter {
  std::string& file;

  void operator()(const ModuleLine& line) const {
    AppendFormat(file, "DS %i %i %i %i %i %i\r\n", X(line.from.x), Y(line.from.y), X(line.to.x),
                 Y(line.to.y), X(line.width), LayerNumber(line.layer));
  }
  // KiCad turns a legacy arc clockwise on screen from the point it is given, so it starts at
  // P-CAD's end point.
  void operator()(const ModuleArc& arc) const {
    AppendFormat(file, "DA %i %i %i %i %i %i %i\r\n", X(arc.centre.x), Y(arc.centre.y),
                 X(arc.end.x), Y(arc.end.y), Tenths(arc.sweep), X(arc.width),
                 LayerNumber(arc.layer));
  }
  void operator()(const ModuleCircle& circle) const {
    AppendFormat(file, "DC %i %i %i %i %i %i\r\n", X(circle.centre.x), Y(circle.centre.y),
                 X(circle.centre.x + circle.radius), Y(circle.centre.y), X(circle.width),
                 LayerNumber(circle.layer));
  }
  void operator()(const ModulePoly& poly) const {
    AppendFormat(file, "DP 0 0 0 0 %i %i %i\r\n", static_cast<int>(poly.points.size()),
                 X(poly.width), LayerNumber(poly.layer));
    for (const Point& point : poly.points) {
      AppendFormat(file, "Dl %i %i\r\n", X(point.x), Y(point.y));
    }
  }
};

// The module as the .mod file holds it.
std::string LegacyModule(const Module& module) {
  std::string file;
  AppendFormat(file, "$MODULE %s\r\n", module.name);
  file.append("Po 0 0 0 15 00200000 00000000 ~~\r\n");
  AppendFormat(file, "Li %s\r\nCd %s\r\n", module.name, module.name);
  file.append("Sc 00000000\r\nOp 0 0 0\r\n");
  for (const ModuleText& text : module.texts) {
    AppendFormat(file, "T%i %i %i %i %i %i %i N %s %i %s\r\n", text.kind, X(text.at.x),
                 Y(text.at.y), X(text.height), X(text.height), Tenths(text.rotation),
                 X(text.thickness), text.visible ? "V" : "I", LayerNumber(text.layer),
                 LegacyQuoted(text.text));
  }
  const DrawingWriter drawings{file};
  for (const ModuleDrawing& drawing : module.drawings) {
    std::visit(drawings, drawing);
  }
  for (const ModulePad& pad : module.pads) {
    AppendFormat(file, "$PAD\r\nSh %s %c %i %i 0 0 %i\r\n", LegacyQuoted(pad.name), pad.shape,
                 X(pad.size.x), X(pad.size.y), Tenths(pad.rotation));
    // KiCad's pad sits at its hole; its offset moves the copper, in the pad's frame, Y down.
    AppendFormat(file, "Dr %i %i %i\r\n", X(pad.drill), X(-pad.holeOffset.x), Y(-pad.holeOffset.y));
    file.append(AttributeLine(pad.kind));
    AppendFormat(file, "Ne 0 \"\"\r\nPo %i %i\r\n$EndPAD\r\n", X(pad.position.x),
                 Y(pad.position.y));
  }
  AppendFormat(file, "$EndMODULE %s\r\n\r\n", module.name);
  return file;
}

}  // namespace

int WriteModuleLibrary(const KicadRun& run, OutputFile& file, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  file.Format("PCBNEW-LibModule-V1  %02i/%02i/%i-%02i:%02i:%02i\r\n", local.tm_mday,
              local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  file.Write("$INDEX\r\n");
  ForEachModuleName(run, [&](const std::string& name) { file.Format("%s\r\n", name); });
  file.Write("$EndINDEX\r\n");
  return WalkModules(
      run, [](std::size_t, const Module& module) { return LegacyModule(module); },
      [&](std::size_t, std::string&& text) {
        file.Write(text);
        return true;
      });
}

}  // namespace lorventa::kicad
