#include "export/kicad6/FootprintLibrary.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "export/kicad/ModuleContent.h"
#include "export/kicad6/SexprText.h"

#include <optional>
#include <string>
#include <string_view>

namespace lorventa::kicad6 {
namespace {

using kicad::KicadLayer;
using kicad::Module;
using kicad::ModuleArc;
using kicad::ModuleCircle;
using kicad::ModuleLine;
using kicad::ModulePad;
using kicad::ModulePoly;
using kicad::ModuleText;
using kicad::PadKind;

// The footprint's Y axis points down.
struct At {
  Point millimetres;
};

SexprOut& operator<<(SexprOut& out, const At& at) {
  return out << Mm{at.millimetres.x} << ' ' << Mm{-at.millimetres.y};
}

// A rotation after a position, as KiCad writes it: only when there is one.
struct Turned {
  double degrees;
};

SexprOut& operator<<(SexprOut& out, const Turned& turned) {
  if (turned.degrees != 0) {
    out << ' ' << Mm{turned.degrees};
  }
  return out;
}

// KiCad 6's names of the layers (KiCad 7 shows and writes others, which KiCad 6 does not read).
std::string_view LayerName(KicadLayer layer) {
  switch (layer) {
    case KicadLayer::BackCopper:
      return "B.Cu";
    case KicadLayer::FrontCopper:
      return "F.Cu";
    case KicadLayer::BackPaste:
      return "B.Paste";
    case KicadLayer::FrontPaste:
      return "F.Paste";
    case KicadLayer::BackSilk:
      return "B.SilkS";
    case KicadLayer::FrontSilk:
      return "F.SilkS";
    case KicadLayer::BackMask:
      return "B.Mask";
    case KicadLayer::FrontMask:
      return "F.Mask";
    case KicadLayer::Comments:
      return "Cmts.User";
    case KicadLayer::Eco2:
      return "Eco2.User";
    case KicadLayer::Drawings:
      break;
  }
  return "Dwgs.User";
}

// The layers of each kind of pad: those the legacy attribute masks give (a plated or bare hole
// keeps the front silkscreen of KiCad's legacy through-hole mask).
struct PadLayers {
  std::string_view type;
  std::string_view layers;
};

PadLayers LayersOf(PadKind kind) {
  switch (kind) {
    case PadKind::Plated:
      return {"thru_hole", "*.Cu *.Mask \"F.SilkS\""};
    case PadKind::Unplated:
      return {"np_thru_hole", "*.Cu *.Mask \"F.SilkS\""};
    case PadKind::TopSmd:
      return {"smd", "\"F.Cu\" \"F.Paste\" \"F.Mask\""};
    case PadKind::BottomSmd:
      return {"smd", "\"B.Cu\" \"B.Paste\" \"B.Mask\""};
    case PadKind::BothSmd:
      return {"smd", "\"F.Cu\" \"B.Cu\" \"F.Paste\" \"B.Paste\" \"F.Mask\" \"B.Mask\""};
    case PadKind::Unassigned:
      break;
  }
  // A pad without a legacy attribute line: KiCad's default pad, on every copper layer.
  return {"thru_hole", "*.Cu *.Mask"};
}

std::string_view ShapeWord(char shape) {
  switch (shape) {
    case 'R':
      return "rect";
    case 'O':
      return "oval";
    default:
      return "circle";
  }
}

void WriteText(std::string_view kind, const ModuleText& text, SexprOut& out) {
  // KiCad reads the texts of a legacy module with its overbar rule; this file says what it reads.
  out << "  (fp_text " << kind << ' ' << Str{Overbars(text.text)} << " (at " << At{text.at}
      << Turned{text.rotation} << ") (layer " << Str{LayerName(text.layer)} << ')'
      << (text.visible ? "" : " hide") << "\r\n    (effects (font (size " << Mm{text.height} << ' '
      << Mm{text.height} << ") (thickness " << Mm{text.thickness} << ")))\r\n  )\r\n";
}

// KiCad keeps one reference and one value per footprint; a module without them gets the empty
// ones KiCad gives a legacy module without them.
void WriteTexts(const Module& module, SexprOut& out) {
  const ModuleText none{kicad::kFreeText, {}, 1.27, 0.15, 0, true, KicadLayer::FrontSilk, {}};
  const ModuleText* reference = &none;
  const ModuleText* value = &none;
  for (const ModuleText& text : module.texts) {
    if (text.kind == kicad::kReferenceText) {
      reference = &text;
    } else if (text.kind == kicad::kValueText) {
      value = &text;
    }
  }
  WriteText("reference", *reference, out);
  WriteText("value", *value, out);
  for (const ModuleText& text : module.texts) {
    if (text.kind != kicad::kReferenceText && text.kind != kicad::kValueText) {
      WriteText("user", text, out);
    }
  }
}

struct DrawingWriter {
  SexprOut& out;

  void operator()(const ModuleLine& line) const {
    out << "  (fp_line (start " << At{line.from} << ") (end " << At{line.to} << ") (layer "
        << Str{LayerName(line.layer)} << ") (width " << Mm{line.width} << "))\r\n";
  }
  // With Y down the arc runs from P-CAD's end through its middle to its start, as KiCad turns
  // a legacy arc.
  void operator()(const ModuleArc& arc) const {
    out << "  (fp_arc (start " << At{arc.end} << ") (mid " << At{arc.mid} << ") (end "
        << At{arc.start} << ") (layer " << Str{LayerName(arc.layer)} << ") (width " << Mm{arc.width}
        << "))\r\n";
  }
  void operator()(const ModuleCircle& circle) const {
    out << "  (fp_circle (center " << At{circle.centre} << ") (end "
        << At{{circle.centre.x + circle.radius, circle.centre.y}} << ") (layer "
        << Str{LayerName(circle.layer)} << ") (width " << Mm{circle.width}
        << ") (fill none))\r\n";
  }
  // P-CAD's polygons are filled shapes.
  void operator()(const ModulePoly& poly) const {
    out << "  (fp_poly (pts";
    for (const Point& point : poly.points) {
      out << " (xy " << At{point} << ')';
    }
    out << ") (layer " << Str{LayerName(poly.layer)} << ") (width " << Mm{poly.width}
        << ") (fill solid))\r\n";
  }
};

void WritePad(const ModulePad& pad, SexprOut& out) {
  const PadLayers layers = LayersOf(pad.kind);
  // KiCad 6 keeps no number on a bare hole: it is written without one, as KiCad reads it.
  const std::string_view name = pad.kind == PadKind::Unplated ? std::string_view() : pad.name;
  out << "  (pad " << Str{name} << ' ' << layers.type << ' ' << ShapeWord(pad.shape) << " (at "
      << At{pad.position} << Turned{pad.rotation} << ") (size " << Mm{pad.size.x} << ' '
      << Mm{pad.size.y} << ')';
  if (layers.type != "smd") {
    out << " (drill " << Mm{pad.drill};
    // KiCad's pad sits at its hole; the offset moves the copper, in the pad's frame, Y down.
    if (pad.holeOffset.x != 0 || pad.holeOffset.y != 0) {
      out << " (offset " << Mm{-pad.holeOffset.x} << ' ' << Mm{pad.holeOffset.y} << ')';
    }
    out << ')';
  }
  out << " (layers " << layers.layers << "))\r\n";
}

std::string FootprintText(const Module& module, const FootprintFile& target) {
  std::string text;
  SexprOut out(text);
  out << "(footprint " << Str{target.name} << " (version 20211014) (generator lorventa)\r\n"
      << "  (layer \"F.Cu\")\r\n  (descr " << Str{target.name} << ")\r\n";
  WriteTexts(module, out);
  const DrawingWriter drawings{out};
  for (const kicad::ModuleDrawing& drawing : module.drawings) {
    std::visit(drawings, drawing);
  }
  for (const ModulePad& pad : module.pads) {
    WritePad(pad, out);
  }
  out << ")\r\n";
  return text;
}

void LogNaming(const kicad::KicadRun& run, const FootprintFiles& files, const FootprintFile& file) {
  if (file.cut) {
    run.log.LogMessage("%i:\tИмя файла модуля \"%s\" длиннее 255 байт и сокращено до \"%s\".\r\n",
                       Utf8ToCp1251(file.module), Utf8ToCp1251(file.name));
  }
  if (file.met >= 0) {
    run.log.LogMessage(
        "%i:\tФайл модуля \"%s\" совпал бы с файлом модуля \"%s\", модуль записан в файл "
        "\"%s\".\r\n",
        Utf8ToCp1251(file.module),
        Utf8ToCp1251(files.Files()[static_cast<std::size_t>(file.met)].module),
        Utf8ToCp1251(file.relative));
  }
}

}  // namespace

std::string FootprintQuestion(const FootprintFile& file) {
  return Sprintf("Файл \"%s\" уже существует!", file.relative);
}

std::expected<FootprintsWritten, Fatal> WriteFootprintLibrary(const kicad::KicadRun& run,
                                                              OutputFolder& output,
                                                              const FootprintFiles& files) {
  std::optional<Fatal> failure;
  bool refused = false;
  const int written = kicad::WalkModules(
      run,
      [&](std::size_t place, const Module& module) {
        return FootprintText(module, files.Files()[place]);
      },
      [&](std::size_t place, std::string&& text) {
        const FootprintFile& target = files.Files()[place];
        LogNaming(run, files, target);
        const std::string question = FootprintQuestion(target);
        const std::string cannotCreate =
            Sprintf("Не удалось создать файл модуля \"%s\"!", output.DisplayPath(target.relative));
        auto created = output.Create({target.relative, question, cannotCreate, target.module});
        if (!created) {
          failure = created.error();
          return false;
        }
        if (!*created) {
          refused = true;
          return false;
        }
        (*created)->Write(text);
        if (auto closed = (*created)->Close(); !closed) {
          failure = closed.error();
          return false;
        }
        return true;
      });
  if (failure) {
    return std::unexpected(*failure);
  }
  return FootprintsWritten{written, refused};
}

}  // namespace lorventa::kicad6
