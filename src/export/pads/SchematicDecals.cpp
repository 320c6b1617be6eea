/*
 * Turns the checked symbols into PADS schematic decals, followed by one pin decal per distinct pin
 * length. Symbols are built as separate text records on the pool's threads; the records are then
 * taken in symbol order, and there the file, the counters, the log and the table of pin lengths
 * are updated. That table links the two halves: a terminal names its pin decal by a length code,
 * and the codes gathered from the symbols say which pin decals follow. One code too many stops the
 * symbols and skips the pin decals.
 */
#include "export/pads/SchematicDecals.h"

#include "export/pads/FontDescriptor.h"
#include "library/TextFont.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace lorventa::pads {
namespace {

constexpr std::string_view kDefaultFont = "Default Font";
// The decal origin box that PADS expects of every schematic decal.
constexpr int kDecalOrigin = 32000;

// Bits of the flags field in a decal's header, joined with OR: a hidden RefDes and hidden pin
// numbers give 1 + 16 = 17.
constexpr int kRefDesHidden = 1;
constexpr int kPartHidden = 2;
constexpr int kPinNamesHidden = 8;
constexpr int kPinNumbersHidden = 16;

// Hundredths of a millimetre, truncated: the name of the pin decal a pin refers to.
std::int64_t PinLengthCode(const SymbolPin& pin) {
  // Lengths that differ by less than a hundredth can share a code: 2.501 and 2.509 both give 250,
  // and so share one pin decal.
  return Truncated(pin.pinLength * 100);
}

class PinLengthTable {
 public:
  // False when the code is new and the table already holds kMaxPinLengths codes.
  bool Add(std::int64_t code) {
    // Known codes are looked up before the limit is checked, so a full table still accepts symbols
    // whose lengths it already holds.
    if (mKnown.contains(code)) {
      return true;
    }
    if (mCodes.size() == kMaxPinLengths) {
      return false;
    }
    mKnown.insert(code);
    mCodes.push_back(code);
    return true;
  }
  const std::vector<std::int64_t>& Codes() const { return mCodes; }

 private:
  std::unordered_set<std::int64_t> mKnown;
  std::vector<std::int64_t> mCodes;  // in order of first appearance
};

// The sizes, fonts and flags of a symbol's header that its pins give.
struct PinLabels {
  // Zero also means that no pin has given its sizes yet: Write asks further pins while this height
  // is 0.
  std::int64_t numberHeight = 0;
  std::int64_t numberWidth = 0;
  std::int64_t nameHeight = 0;
  std::int64_t nameWidth = 0;
  std::string numberFont{kDefaultFont};
  std::string nameFont{kDefaultFont};
  int flags = 0;
};

// The rotation of a text as PADS turns schematic texts: 0 or 90.
int TextRotationCode(double r) {
  // Each bound belongs to the range below it: 45 gives 0, 135 gives 90, 225 gives 0 and 315 gives
  // 90. A half turn is written like no turn.
  if (r <= 45 || r > 315) {
    return 0;
  }
  if (r <= 135) {
    return 90;
  }
  return r <= 225 ? 0 : 90;
}

// A label's justification, its horizontal part mirrored when the pin or the label is turned.
int LabelJustification(Justification justify, float labelRotation, int& mirror) {
  // mirror is both input and output: it changes when the label lies around 180 or 270 degrees and
  // otherwise keeps the value it came with.
  if (labelRotation > 135 && labelRotation <= 225) {
    mirror = 2;
  } else if (labelRotation > 225 && labelRotation <= 315) {
    mirror = 4;
  }
  // The enumerators are taken as counting from 1 in rows of three: value 6 gives j = 5, so h = 2
  // and v = 16, together 18. Mirroring turns h = 2 into 0 and the sum into 16; the middle column
  // stays.
  const int j = static_cast<int>(justify) - 1;
  int h = j % 3;
  const int v = (j / 3) * 16;
  if (mirror != 0 && h != 1) {
    h = 2 - h;
  }
  return h + v;
}

// One schematic decal as the file and the log get it, built apart from the others.
struct SymbolRecord {
  std::string text;
  std::vector<std::int64_t> pinLengths;  // the codes of its pins, in pin order
  std::optional<ItemFields::Change> change;
};

// Builds one symbol's decal from the library and the settings alone, on any thread.
class SymbolWriter {
 public:
  SymbolWriter(const PadsRun& run, std::string& out, double scale)
      : mRun(run), mLibrary(run.library), mSettings(run.settings), mFile(out), mScale(scale) {}

  static SymbolRecord Build(const PadsRun& run, double scale, const Symbol& symbol) {
    SymbolRecord record;
    SymbolWriter(run, record.text, scale).Write(symbol, record);
    return record;
  }

 private:
  void Write(const Symbol& symbol, SymbolRecord& record) {
    const KeyIndexes& keys = mLibrary.keys;
    const ItemKey key = symbol.index;
    const auto pinIndices = keys.symbolPins.Find(key);
    PinLabels labels;
    for (const int i : pinIndices) {
      const SymbolPin& pin = mLibrary.symbolPins[static_cast<std::size_t>(i)];
      record.pinLengths.push_back(PinLengthCode(pin));
      // The first pin with a nonzero number height settles the header's sizes and fonts for the
      // whole symbol. Pins tried before it have their sizes overwritten, but the hidden flags they
      // raised remain.
      if (labels.numberHeight == 0) {
        TakePinLabels(pin, labels);
      }
    }
    const auto attrs = keys.symbolAttrs.Find(key);
    const Attr* refDes = nullptr;
    const Attr* type = nullptr;
    std::vector<const Attr*> others;
    for (const int i : attrs) {
      const Attr& attr = mLibrary.symbolAttrs[static_cast<std::size_t>(i)];
      // The first RefDes and the first Type get labels of their own and repeats are not written,
      // though a hidden repeat of RefDes still raises the flag.
      if (attr.name == "RefDes") {
        if (!attr.visible) {
          labels.flags |= kRefDesHidden;
        }
        if (refDes == nullptr) {
          refDes = &attr;
        }
      } else if (attr.name == "Type") {
        if (type == nullptr) {
          type = &attr;
        }
      } else {
        others.push_back(&attr);
      }
      if (attr.name == "Part" && !attr.visible) {
        labels.flags |= kPartHidden;
      }
    }
    const auto lines = keys.symbolLines.Find(key);
    const auto arcs = keys.symbolArcs.Find(key);
    const auto circles = keys.symbolCircles.Find(key);
    const auto polys = keys.symbolPolys.Find(key);
    const auto texts = keys.symbolTexts.Find(key);
    // These counts go into the header and must match what is written below: one label per
    // attribute kept, one piece per line, arc, circle and polygon. Repeats of RefDes and Type are
    // therefore left out.
    const std::size_t attrCount = (refDes ? 1 : 0) + (type ? 1 : 0) + others.size();
    const std::size_t pieceCount = lines.size() + arcs.size() + circles.size() + polys.size();

    ItemFields fields;
    const std::int64_t numberHeight =
        mSettings.Flag(FlagSetting::PS_OnSymbolPinDesHeightDef)
            ? Int(LengthSetting(mSettings, RealSetting::PS_SymbolPinDesHeightDef, 10))
            : labels.numberHeight;
    const std::int64_t nameHeight =
        mSettings.Flag(FlagSetting::PS_OnSymbolPinNameHeightDef)
            ? Int(LengthSetting(mSettings, RealSetting::PS_SymbolPinNameHeightDef, 1))
            : labels.nameHeight;
    AppendFormat(
        mFile, "\r\n%s %i %i %i %i %i %i %i %i %i %i %i\r\nTIMESTAMP %s\r\n\"%s\"\r\n\"%s\"\r\n",
        fields.Bare(symbol.name), kDecalOrigin, kDecalOrigin, numberHeight, labels.numberWidth,
        nameHeight, labels.nameWidth, attrCount, pieceCount, texts.size(), pinIndices.size(),
        labels.flags, mRun.timestamp, labels.numberFont, labels.nameFont);

    if (refDes != nullptr) {
      WriteAttrLabel(*refDes, "REF-DES", FlagSetting::PS_OnSymbolRefDesHeightDef,
                     RealSetting::PS_SymbolRefDesHeightDef);
    }
    if (type != nullptr) {
      WriteAttrLabel(*type, "PART-TYPE", FlagSetting::PS_OnSymbolTypeHeightDef,
                     RealSetting::PS_SymbolTypeHeightDef);
    }
    for (const Attr* attr : others) {
      WriteAttrLabel(*attr, attr->name, std::nullopt, std::nullopt);
    }
    // Circles come before arcs in this call. The four arguments have the same type, so a swapped
    // pair would compile and index the wrong collection.
    WritePieces(lines, circles, arcs, polys);
    WriteTexts(texts);
    WritePins(pinIndices);

    // Bare is called while the header is formatted, so a changed name can be asked for only after
    // that.
    record.change = fields.FirstChange();
  }

  // Int cuts off the fraction, while Scaled keeps it for %.0f to round: a scaled 99.7 is written
  // as 99 through the first and as 100 through the second.
  std::int64_t Int(double millimetres) const { return Truncated(millimetres * mScale); }
  double Scaled(double millimetres) const { return millimetres * mScale; }

  void TakePinLabels(const SymbolPin& pin, PinLabels& labels) const {
    const TextStyle& number = StyleAt(mLibrary, pin.desTextStyle);
    const TextStyle& name = StyleAt(mLibrary, pin.nameTextStyle);
    labels.numberHeight = Int(FontOf(number).height);
    labels.numberWidth = Int(number.strokeWidth);
    labels.nameHeight = Int(FontOf(name).height);
    labels.nameWidth = Int(name.strokeWidth);
    labels.numberFont = FontDescriptor(mLibrary, pin.desTextStyle);
    labels.nameFont = FontDescriptor(mLibrary, pin.nameTextStyle);
    if (!pin.dispPinDes) {
      labels.flags |= kPinNumbersHidden;
    }
    if (!pin.dispPinName) {
      labels.flags |= kPinNamesHidden;
    }
  }

  void WriteAttrLabel(const Attr& attr,
                      std::string_view label,
                      std::optional<FlagSetting> forceHeight,
                      std::optional<RealSetting> height) {
    // forceHeight and height come as a pair, both set or both empty, because height is
    // dereferenced once the flag setting is on.
    const TextStyle& style = StyleAt(mLibrary, attr.textStyle);
    const std::int64_t written = forceHeight && mSettings.Flag(*forceHeight)
                                     ? Int(LengthSetting(mSettings, *height, 10))
                                     : Int(FontOf(style).height);
    // The rotation is written in tenths of whole degrees: 90.7 is cut to 90 and becomes 900. The
    // last line is the label's keyword or the attribute's name; its value is not written.
    AppendFormat(mFile, "%i %i %i %i %i %i \"%s\"\r\n%s\r\n", Int(attr.x), Int(attr.y),
                 Truncated(std::trunc(attr.rotation) * 10), JustificationCode(attr.justify),
                 written, Int(FontOf(style).strokeWidth), FontDescriptor(mLibrary, attr.textStyle),
                 label);
  }

  std::int64_t PieceWidth(double itemWidth) const {
    const std::int64_t width =
        mSettings.Flag(FlagSetting::PS_OnSymbolLineWidthDef)
            ? Int(LengthSetting(mSettings, RealSetting::PS_SymbolLineWidthDef, 1))
            : Int(itemWidth);
    // A width that truncates to zero is raised to 1: 0.4 units after scaling become 0, then 1.
    return width == 0 ? 1 : width;
  }

  void WritePieces(std::span<const int> lines,
                   std::span<const int> circles,
                   std::span<const int> arcs,
                   std::span<const int> polys) {
    for (const int i : lines) {
      const Line& line = mLibrary.symbolLines[static_cast<std::size_t>(i)];
      AppendFormat(mFile, "OPEN 2 %i 0 -1\r\n%.0f %.0f\r\n%.0f %.0f\r\n", PieceWidth(line.width),
                   Scaled(line.x1), Scaled(line.y1), Scaled(line.x2), Scaled(line.y2));
    }
    for (const int i : circles) {
      const Circle& c = mLibrary.symbolCircles[static_cast<std::size_t>(i)];
      // A circle is given by the two ends of its horizontal diameter: centre (10, 5) with radius 3
      // gives 13 5 and 7 5.
      AppendFormat(mFile, "CIRCLE 2 %i 0 -1\r\n%.0f %.0f\r\n%.0f %.0f\r\n", PieceWidth(c.width),
                   Scaled(c.centerX + c.radius), Scaled(c.centerY), Scaled(c.centerX - c.radius),
                   Scaled(c.centerY));
    }
    for (const int i : arcs) {
      const SymbolArc& a = mLibrary.symbolArcs[static_cast<std::size_t>(i)];
      // The start point shares its line with the start and sweep angles and the box around the
      // arc's full circle; the end point follows on a line of its own.
      AppendFormat(
          mFile, "OPEN 2 %i 0 -1\r\n%.0f %.0f %.1f %.1f %.0f %.0f %.0f %.0f\r\n%.0f %.0f\r\n",
          PieceWidth(a.width), Scaled(a.startX), Scaled(a.startY), a.startAngle, a.sweepAngle,
          Scaled(a.centerX - a.radius), Scaled(a.centerY - a.radius), Scaled(a.centerX + a.radius),
          Scaled(a.centerY + a.radius), Scaled(a.endX), Scaled(a.endY));
    }
    for (const int i : polys) {
      const Poly& poly = mLibrary.symbolPolys[static_cast<std::size_t>(i)];
      // Polygons have no outline width of their own.
      AppendFormat(mFile, "COPCLS %i %i 0 -1\r\n", poly.points.size() + 1, PieceWidth(0));
      for (const Point& point : poly.points) {
        AppendFormat(mFile, "%.0f %.0f\r\n", Scaled(point.x), Scaled(point.y));
      }
      // Repeating the first point closes the outline, and the count above already includes it: a
      // triangle writes four points. The check is needed because front() on an empty list is
      // undefined.
      if (!poly.points.empty()) {
        AppendFormat(mFile, "%.0f %.0f\r\n", Scaled(poly.points.front().x),
                     Scaled(poly.points.front().y));
      }
    }
  }

  void WriteTexts(std::span<const int> texts) {
    const bool forceHeight = mSettings.Flag(FlagSetting::PS_OnSymbolTextHeightDef);
    const double forcedHeight =
        forceHeight ? LengthSetting(mSettings, RealSetting::PS_SymbolTextHeightDef, 10) : 0;
    for (const int i : texts) {
      const Text& text = mLibrary.symbolTexts[static_cast<std::size_t>(i)];
      const TextStyle& style = StyleAt(mLibrary, text.textStyle);
      // The rotation here is the code 0 or 90, not the tenths of a degree that attribute labels
      // get.
      AppendFormat(mFile, "%i %i %i 0 %i %i %i %i 0 0 \"%s\"\r\n%s\r\n", Int(text.x), Int(text.y),
                   TextRotationCode(text.rotation),
                   Int(forceHeight ? forcedHeight : FontOf(style).height),
                   Int(FontOf(style).strokeWidth), 0, JustificationCode(text.justify),
                   FontDescriptor(mLibrary, text.textStyle), text.text);
    }
  }

  // Every pin is a terminal, ascending by pin number (ties in collection order), so that the
  // part type's gate pins, written ascending by symbol pin number, meet the same terminals.
  void WritePins(std::span<const int> pinIndices) {
    std::vector<int> order(pinIndices.begin(), pinIndices.end());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return mLibrary.symbolPins[static_cast<std::size_t>(a)].pinNum
             < mLibrary.symbolPins[static_cast<std::size_t>(b)].pinNum;
    });
    for (const int i : order) {
      WriteTerminal(mLibrary.symbolPins[static_cast<std::size_t>(i)]);
    }
  }

  // Label positions are written relative to the pin and turned with it. An offset of (3, 5) stays
  // as it is near 0 degrees and becomes (5, 3) near 90, (-3, 5) near 180 and (-5, 3) near 270.
  void WriteTerminal(const SymbolPin& pin) {
    const double dnx = (pin.desX - pin.x) * mScale;
    const double dny = (pin.desY - pin.y) * mScale;
    const double dmx = (pin.nameX - pin.x) * mScale;
    const double dmy = (pin.nameY - pin.y) * mScale;
    const float r = pin.rotation;
    int turn = 0;
    int mirror = 0;
    double numberX = dnx;
    double numberY = dny;
    double nameX = dmx;
    double nameY = dmy;
    if (r > 45 && r <= 135) {
      turn = 90;
      numberX = dny;
      numberY = dnx;
      nameX = dmy;
      nameY = dmx;
    } else if (r > 135 && r <= 225) {
      mirror = 2;
      numberX = -dnx;
      nameX = -dmx;
    } else if (r > 225 && r <= 315) {
      turn = 90;
      mirror = 4;
      numberX = -dny;
      numberY = dnx;
      nameX = -dmy;
      nameY = dmx;
    }
    AppendFormat(mFile, "T%.0f %.0f %i %i ", Scaled(pin.x), Scaled(pin.y), turn, mirror);
    // The pin's own mirror is already written, so the labels work on a copy. The number comes
    // before the name: a mirror set by the number's rotation carries over to the name unless the
    // name's rotation sets another.
    int labelMirror = mirror;
    const int numberJustify = LabelJustification(pin.desJustify, pin.desRotation, labelMirror);
    AppendFormat(mFile, "%.0f %.0f %i %i ", numberX, numberY, 0, numberJustify);
    const int nameJustify = LabelJustification(pin.nameJustify, pin.nameRotation, labelMirror);
    // The pin decal's name must be formatted as in WritePinDecals: code 50 gives PIN050 in both
    // places.
    AppendFormat(mFile, "%.0f %.0f %i %i PIN%03i\r\n", nameX, nameY, 0, nameJustify,
                 PinLengthCode(pin));
    mFile.append("P0 0 0 0 0 0 0 2 0\r\n");
  }

  const PadsRun& mRun;
  const Library& mLibrary;
  const Settings& mSettings;
  std::string& mFile;
  double mScale;
};

// One pin decal per distinct pin length, in order of first appearance.
void WritePinDecals(PadsRun& run, OutputFile& file, const PinLengthTable& lengths, double scale) {
  const std::int64_t width =
      Truncated(LengthSetting(run.settings, RealSetting::PS_SymbolLinePinWidth, 0.25) * scale);
  for (const std::int64_t code : lengths.Codes()) {
    file.Format("\r\nPIN%03i %i %i 0 0 0 0 2 1 0 0 0\r\nTIMESTAMP %s\r\n", code, kDecalOrigin,
                kDecalOrigin, run.timestamp);
    file.Write(
        "\"Default Font\"\r\n\"Default Font\"\r\n0 0 0 0 0 0 \"Default Font\"\r\nREF-DES\r\n"
        "0 0 0 0 0 0 \"Default Font\"\r\nPART-TYPE\r\n");
    // The length is rebuilt from the code, hundredths back to millimetres, and drawn from the
    // origin towards negative x: code 250 at a scale of 40 ends at -100.
    file.Format("OPEN 2 %i 0 -1\r\n0 0\r\n%i 0\r\n", width,
                Truncated(-static_cast<double>(code) * scale * 0.01));
    ++run.schematicDecals;
    run.log.LogMessage("%i:\t%i:\tPIN%03i\r\n", run.schematicDecals, code);
  }
}

}  // namespace

SchematicDecalsEnd WriteSchematicDecals(PadsRun& run, OutputFile& file) {
  file.Write("*PADS-LIBRARY-SCH-DECALS-V2007*\r\n");
  // Taken before the records are built, because Write puts the timestamp into each header.
  run.TakeTimestamp();
  const double scale = run.settings.Flag(FlagSetting::PS_P2_5__2_54) ? kGridSymbolScale : kMilPerMm;
  std::vector<std::size_t> checked;
  for (std::size_t i = 0; i < run.library.symbols.size(); ++i) {
    if (run.selection.SymbolChecked(i)) {
      checked.push_back(i);
    }
  }
  PinLengthTable lengths;
  SchematicDecalsEnd end = SchematicDecalsEnd::Written;
  // The first function builds a record and leaves the run unchanged; the second takes the records
  // and does all the updating, and its false ends the work early.
  OrderedMap(
      run.pool, checked.size(),
      [&](std::size_t k) {
        return SymbolWriter::Build(run, scale, run.library.symbols[checked[k]]);
      },
      [&](std::size_t k, SymbolRecord&& record) {
        // A symbol that brings one pin length too many is not written, and nothing after it.
        for (const std::int64_t code : record.pinLengths) {
          // The text is written after all codes of the symbol are accepted. When one is refused,
          // codes of the same symbol added before it stay in the table, which has no effect since
          // the pin decals are then skipped.
          if (!lengths.Add(code)) {
            end = SchematicDecalsEnd::TooManyPinLengths;
            return false;
          }
        }
        file.Write(record.text);
        ++run.schematicDecals;
        if (record.change) {
          run.log.LogMessage(
              "%i:\tИмя УГО \"%s\" записано как \"%s\": поля записей PADS "
              "разделяются пробелами.\r\n",
              record.change->original, record.change->written);
        }
        run.log.LogMessage("%i:\t%i:\t%s\r\n", run.schematicDecals,
                           run.library.symbols[checked[k]].name);
        run.progress.StepProgress();
        return true;
      },
      kRecordWindow);
  if (end == SchematicDecalsEnd::TooManyPinLengths) {
    run.log.LogMessage(
        "\r\n%i:\tСлишком много разных длин пинов в библиотеке! Библиотека для PADS не "
        "сформирована.\r\n");
  } else {
    WritePinDecals(run, file, lengths, scale);
  }
  file.Write("\r\n*END*\r\n");
  return end;
}

}  // namespace lorventa::pads
