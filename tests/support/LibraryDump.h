/*
 * Turns a Library into one text, so that comparing two models becomes comparing two strings. Dump
 * writes a line of library-wide values and then walks the record vectors type by type in stored
 * order, so the same records in another order give another text. Lines are built in the shared
 * string mOut: Begin writes the kind, the Field overloads append name=value pairs, and EndLine
 * closes the line. The helpers from Lines to Texts do this for record types that several owners
 * share. A field that is not written here cannot make two dumps differ, so a new field of the
 * model needs a Field call.
 */
#pragma once
// Every field of every record of a library as text, one record a line, numbers in their shortest
// exact form: two libraries are the same model exactly when their dumps are equal, and a test that
// compares dumps names the first record that differs.

#include "library/Library.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa::test {

// Keeps the text under construction in a member. One object can dump several libraries in turn,
// because Dump starts by emptying it.
class LibraryDumper {
 public:
  // Returns a copy of mOut, so the text outlives both the dumper and a later Dump. The first line
  // has no kind and therefore starts with a space.
  std::string Dump(const Library& library) {
    mOut.clear();
    // Written as its number; a scoped enumeration would not convert to one of the Field overloads
    // by itself.
    Field("unit", static_cast<int>(library.libraryUnit));
    Field("hkpUnit", library.hkpUnitIndex);
    Field("agreed", library.pinNamesAgreed);
    EndLine();
    for (const PadStyle& style : library.padStyles) {
      Begin("padStyle");
      Field("name", style.name);
      // A style has one group of shape, w, h and type per shape, all on its own line, so a missing
      // or extra shape changes that line.
      for (const PadShape& shape : style.shapes) {
        Field("shape", shape.shapeName);
        Field("w", shape.width);
        Field("h", shape.height);
        Field("type", shape.shapeType);
      }
      Field("hole", style.holeDiam);
      Field("kind", style.kindMark);
      Field("ox", style.holeOffsetX);
      Field("oy", style.holeOffsetY);
      EndLine();
    }
    for (const TextStyle& style : library.textStyles) {
      Begin("textStyle");
      Field("name", style.name);
      Field("face", style.strokeFontFace);
      Field("height", style.strokeFontHeight);
      Field("width", style.strokeWidth);
      Field("ttFace", style.ttFontFace);
      Field("ttHeight", style.ttFontHeight);
      Field("ttWidth", style.ttStrokeWidth);
      // Packs four flags into one number. The weights are powers of two, so with flags of 0 or 1
      // no two combinations share a sum: italic with underline gives 1 + 4 = 5, bold with
      // allowTrueType gives 2 + 8 = 10.
      Field("flags",
            style.italic * 1 + style.bold * 2 + style.underline * 4 + style.allowTrueType * 8);
      EndLine();
    }
    for (const Cell& cell : library.cells) {
      Begin("cell");
      Field("name", cell.name);
      Field("original", cell.originalName);
      for (const CellGraphic& graphic : cell.graphics) {
        Field("graphic", graphic.name);
        for (const LayerSlot& slot : graphic.layers) {
          Field("layer", slot.layer);
          Field("key", slot.key);
        }
        // Only the first number of a box carries a name. A box from 0,0 to 10,5 reads box=0 =0 =10
        // =5.
        Field("box", graphic.minX);
        Field("", graphic.minY);
        Field("", graphic.maxX);
        Field("", graphic.maxY);
      }
      EndLine();
    }
    for (const PadInstance& pad : library.cellPads) {
      Begin("pad");
      Field("num", pad.padNum);
      Field("key", pad.key);
      Field("style", pad.padStyle);
      Field("x", pad.x);
      Field("y", pad.y);
      // The cast selects the double overload, so the rotation is printed in the same form as a
      // double coordinate.
      Field("rot", static_cast<double>(pad.rotation));
      Field("flip", pad.flipped);
      Field("des", pad.pinDes);
      EndLine();
    }
    Lines("cellLine", library.cellLines);
    Arcs("cellArc", library.cellArcs);
    Circles("cellCircle", library.cellCircles);
    Polys("cellPoly", library.cellPolys);
    Attrs("cellAttr", library.cellAttrs);
    Texts("cellText", library.cellTexts);
    for (const Symbol& symbol : library.symbols) {
      Begin("symbol");
      Field("index", symbol.index);
      Field("family", symbol.family);
      Field("name", symbol.name);
      Field("content", static_cast<int>(symbol.content));
      Field("pins", symbol.pinCount);
      Field("box", symbol.minX);
      Field("", symbol.minY);
      Field("", symbol.maxX);
      Field("", symbol.maxY);
      Field("original", symbol.originalName);
      EndLine();
    }
    for (const SymbolPin& pin : library.symbolPins) {
      Begin("symbolPin");
      Field("key", pin.key);
      Field("num", pin.pinNum);
      Field("x", pin.x);
      Field("y", pin.y);
      Field("rot", static_cast<double>(pin.rotation));
      Field("flip", pin.flipped);
      Field("length", pin.pinLength);
      Field("showDes", pin.dispPinDes);
      Field("showName", pin.dispPinName);
      Field("desX", pin.desX);
      Field("desY", pin.desY);
      Field("des", pin.desText);
      Field("desStyle", pin.desTextStyle);
      Field("desJustify", static_cast<int>(pin.desJustify));
      Field("desRot", static_cast<double>(pin.desRotation));
      Field("desFlip", pin.desFlipped);
      Field("nameX", pin.nameX);
      Field("nameY", pin.nameY);
      // pinName and nameAsRead are both written: libraries that agree in one and differ in the
      // other get different lines.
      Field("name", pin.pinName);
      Field("asRead", pin.nameAsRead);
      Field("nameStyle", pin.nameTextStyle);
      Field("nameJustify", static_cast<int>(pin.nameJustify));
      Field("nameRot", static_cast<double>(pin.nameRotation));
      Field("nameFlip", pin.nameFlipped);
      EndLine();
    }
    Lines("symbolLine", library.symbolLines);
    Arcs("symbolArc", library.symbolArcs);
    Circles("symbolCircle", library.symbolCircles);
    Polys("symbolPoly", library.symbolPolys);
    Attrs("symbolAttr", library.symbolAttrs);
    Texts("symbolText", library.symbolTexts);
    for (const Part& part : library.parts) {
      Begin("part");
      Field("index", part.index);
      Field("name", part.name);
      Field("pins", part.numPins);
      Field("pads", part.numPads);
      Field("gates", part.numParts);
      Field("prefix", part.refDesPrefix);
      Field("cell", part.cell);
      Field("original", part.originalName);
      EndLine();
    }
    for (const PartPin& pin : library.partPins) {
      Begin("partPin");
      Field("key", pin.key);
      Field("des", pin.pinDes);
      Field("name", pin.pinName);
      Field("asRead", pin.pinNameAsRead);
      Field("gate", pin.partNum);
      Field("symPin", pin.symPinNum);
      Field("gateEq", pin.gateEq);
      Field("pinEq", pin.pinEq);
      Field("type", pin.pinType);
      Field("pad", pin.padNum);
      // One symbol entry per reference, in stored order; a pin without references goes straight
      // from pad to replaced.
      for (const int ref : pin.symbolRefs) {
        Field("symbol", ref);
      }
      Field("replaced", pin.desReplaced);
      EndLine();
    }
    Attrs("partAttr", library.partAttrs);
    for (const PartSummary& summary : library.partSummaries) {
      Begin("summary");
      // The two lists use different field names, so an entry that moves from one list to the other
      // changes the text even if its wording stays the same.
      for (const std::string& entry : summary.graphicEntries) {
        Field("graphic", entry);
      }
      for (const std::string& entry : summary.symbolEntries) {
        Field("symbol", entry);
      }
      EndLine();
    }
    return mOut;
  }

 private:
  void Begin(std::string_view kind) { mOut += kind; }
  void EndLine() { mOut += '\n'; }
  // The leading space separates a field from whatever stands before it, so neither Begin nor the
  // values need a trailing separator.
  void Name(std::string_view name) {
    mOut += ' ';
    mOut += name;
    mOut += '=';
  }
  // The quotes show where a text begins and ends, which keeps an empty value and spaces at either
  // end visible.
  void Field(std::string_view name, std::string_view value) {
    Name(name);
    mOut += '"';
    mOut += value;
    mOut += '"';
  }
  // Forwards to the quoted form. A plain string literal as the value would pick the bool overload
  // instead, since pointer to bool is a standard conversion and ranks ahead of the one to
  // string_view; wrap a literal in std::string_view.
  void Field(std::string_view name, const std::string& value) {
    Field(name, std::string_view(value));
  }
  void Field(std::string_view name, double value) {
    Name(name);
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double, so
    // 0.1 prints as 0.1 and two neighbouring doubles print differently. That takes at most 24
    // characters, which fit the buffer. No terminator is written, hence the append up to
    // result.ptr. Zero and negative zero differ, as 0 and -0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    mOut.append(buffer, result.ptr);
  }
  void Field(std::string_view name, long long value) {
    Name(name);
    mOut += std::to_string(value);
  }
  // This and the next two overloads widen to long long without loss, so true prints as 1. An
  // unsigned int or std::size_t has no best match among the overloads and needs a cast to compile.
  void Field(std::string_view name, long value) { Field(name, static_cast<long long>(value)); }
  void Field(std::string_view name, int value) { Field(name, static_cast<long long>(value)); }
  void Field(std::string_view name, bool value) { Field(name, static_cast<long long>(value)); }

  // The kind tells whose lines these are, since cells and symbols share the record type. An empty
  // vector adds nothing to the text.
  void Lines(std::string_view kind, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      Begin(kind);
      Field("key", line.key);
      Field("x1", line.x1);
      Field("y1", line.y1);
      Field("x2", line.x2);
      Field("y2", line.y2);
      Field("width", line.width);
      EndLine();
    }
  }
  void Arcs(std::string_view kind, const std::vector<Arc>& arcs) {
    for (const Arc& arc : arcs) {
      Begin(kind);
      Field("key", arc.key);
      // Eighteen numbers without names, told apart only by their place: the eighth is endR, and
      // the last four are minX, maxX, minY, maxY, which is not the order used for the boxes of
      // cells and symbols.
      for (const double value :
           {arc.startX, arc.startY, arc.startR, arc.midX, arc.midY, arc.endX, arc.endY, arc.endR,
            arc.centerX, arc.centerY, arc.radius, arc.startAngle, arc.sweepAngle, arc.width,
            arc.minX, arc.maxX, arc.minY, arc.maxY}) {
        Field("", value);
      }
      EndLine();
    }
  }
  void Circles(std::string_view kind, const std::vector<Circle>& circles) {
    for (const Circle& circle : circles) {
      Begin(kind);
      Field("key", circle.key);
      Field("x", circle.centerX);
      Field("y", circle.centerY);
      Field("r", circle.radius);
      Field("width", circle.width);
      EndLine();
    }
  }
  void Polys(std::string_view kind, const std::vector<Poly>& polys) {
    for (const Poly& poly : polys) {
      Begin(kind);
      Field("key", poly.key);
      Field("width", poly.width);
      Field("filled", poly.filled);
      // Points are unnamed x, y pairs in stored order: 0,0 then 5,2 reads =0 =0 =5 =2. The same
      // outline begun at another corner is therefore a different text.
      for (const Point& point : poly.points) {
        Field("", point.x);
        Field("", point.y);
      }
      EndLine();
    }
  }
  void Attrs(std::string_view kind, const std::vector<Attr>& attrs) {
    for (const Attr& attr : attrs) {
      Begin(kind);
      Field("key", attr.key);
      Field("name", attr.name);
      Field("value", attr.value);
      Field("x", attr.x);
      Field("y", attr.y);
      Field("rot", attr.rotation);
      Field("visible", attr.visible);
      Field("flip", attr.flipped);
      Field("justify", static_cast<int>(attr.justify));
      Field("style", attr.textStyle);
      EndLine();
    }
  }
  void Texts(std::string_view kind, const std::vector<Text>& texts) {
    for (const Text& text : texts) {
      Begin(kind);
      Field("key", text.key);
      Field("text", text.text);
      Field("x", text.x);
      Field("y", text.y);
      Field("rot", text.rotation);
      Field("visible", text.visible);
      Field("flip", text.flipped);
      Field("justify", static_cast<int>(text.justify));
      Field("style", text.textStyle);
      EndLine();
    }
  }

  std::string mOut;
};

// Uses a fresh dumper for each call, so calls share no state.
inline std::string DumpLibrary(const Library& library) {
  return LibraryDumper().Dump(library);
}

}  // namespace lorventa::test
