/*
 * Writes the checked cells as PCB decals, one per graphic up to the first without a name. Pool
 * threads build the text of a cell into DecalRecords, which are then written, logged and counted.
 * A decal is a header of counts followed by value lines, labels, pieces, texts, terminals and pad
 * stacks, so the counting in WriteGraphic must include exactly what the later passes write. Pads
 * sorted by number become terminals 1 to n, and the largest group of equal pad stacks shares one
 * default record. Lengths stay in millimetres until Scaled multiplies them.
 */
#include "export/pads/PcbDecals.h"

#include "core/Cp1251.h"
#include "export/pads/FontDescriptor.h"
#include "library/PcadLayer.h"
#include "library/TextFont.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace lorventa::pads {

int PadsLayer(int pcadLayer) {
  switch (pcadLayer) {
    case PcadLayer::kTop:
      return 1;
    case PcadLayer::kBottom:
      return 2;
    case PcadLayer::kBoard:
      return 0;
    case PcadLayer::kTopMask:
      return 21;
    case PcadLayer::kBottomMask:
      return 28;
    case PcadLayer::kTopSilk:
      return 26;
    case PcadLayer::kBottomSilk:
      return 29;
    case PcadLayer::kTopPaste:
      return 24;
    case PcadLayer::kBottomPaste:
      return 22;
    case PcadLayer::kTopAssy:
      return 27;
    case PcadLayer::kBottomAssy:
      return 30;
    default:
      // A layer without a case of its own is not dropped: its contents go to layer 25, which keeps
      // the header counts true.
      return 25;
  }
}

namespace {

constexpr int kLabelOther = 1;
constexpr int kLabelRefDes = 2;
constexpr int kLabelType = 3;
constexpr int kLabelVisible = 32;

// These two attributes get a label but no value line, because WriteLabels replaces their names
// with fixed keywords. The header therefore counts them among the attributes and not among the
// values.
bool IsLabelOnly(const Attr& attr) {
  return attr.name == "RefDes" || attr.name == "Type";
}

// A shape that looks the same at every angle: a circle, or nothing at all.
bool TurnsFreely(const PadShape& shape) {
  return (shape.shapeType == "Ellipse" && shape.width == shape.height)
         || shape.width * shape.height == 0;
}

// Into [0, 180): a pad stack turned by half a turn is the same stack.
double IntoHalfTurn(double r) {
  // The fmod of infinity is NaN, and a NaN would equal no other stack and break the ordering
  // DefaultStack sorts by.
  if (!std::isfinite(r)) {
    return 0;
  }
  // Stepping by 180 is exact for the angles libraries hold; far-off values would take forever.
  constexpr double kStepLimit = 1e6;
  if (std::fabs(r) > kStepLimit) {
    r = std::fmod(r, 180.0);
  }
  // The order of the two loops matters: a tiny negative angle plus 180 can round to exactly 180,
  // which the second loop brings back to 0. Otherwise -30 becomes 150 and 270 becomes 90.
  while (r < 0) {
    r += 180;
  }
  while (r >= 180) {
    r -= 180;
  }
  return r;
}

// The width every piece of the Silk or Assy layers gets, when the setting forces one.
std::optional<double> ForcedWidth(const Settings& settings,
                                  FlagSetting on,
                                  RealSetting width,
                                  double fallback) {
  // An empty result means that each piece keeps its own width, which differs from a forced width
  // of 0.
  if (!settings.Flag(on)) {
    return std::nullopt;
  }
  return LengthSetting(settings, width, fallback);
}

struct PadEntry {
  const PadInstance* pad;
  // The index as the pad holds it, possibly outside the style table; StyleOf handles that case.
  int padStyle;
  double rotation;  // normalised
  bool flipped;

  // What makes two pad stacks equal. The tuple refers to the members of this entry and must not
  // outlive it. The angles are compared exactly, which is why PadEntries normalises them first.
  auto Stack() const { return std::tie(padStyle, rotation, flipped); }
};

// The settings every decal of a run is written with, read once.
struct DecalOptions {
  explicit DecalOptions(const Settings& settings)
      : scale(PcbScale(settings)),
        unit(UnitLetter(settings)),
        upper(settings.Flag(FlagSetting::PS_OnCellAttrUp)),
        silkWidth(
            ForcedWidth(settings, FlagSetting::PS_OnLineSilkDef, RealSetting::PS_LineSilkDef, 0.2)),
        assyWidth(ForcedWidth(
            settings, FlagSetting::PS_OnLineAssyDef, RealSetting::PS_LineAssyDef, 0.025)) {}

  double scale;
  char unit;
  bool upper;
  // Both widths are in millimetres and unscaled; WritePieces scales them together with the widths
  // of the pieces.
  std::optional<double> silkWidth;
  std::optional<double> assyWidth;
};

// A pad shape PADS has no word for, met while a decal was built.
struct UnknownShape {
  std::size_t slot;  // the pad style's index, or the styles' count for a missing style
  // Points to a style of the library or to the static empty one, so it stays valid after the
  // DecalWriter is gone.
  const PadStyle* style;
  std::string_view shapeType;
};

// One decal as the file and the log get it, built apart from the others.
struct DecalRecord {
  const Cell* cell = nullptr;
  const CellGraphic* graphic = nullptr;
  std::string text;
  std::optional<ItemFields::Change> change;
  std::vector<UnknownShape> unknownShapes;  // in the order met
};

// Builds the decals of one cell from the library and the settings alone, on any thread.
class DecalWriter {
 public:
  // Keeps references to the record, the library and the timestamp of the run, so all of them must
  // outlive the writer.
  DecalWriter(const PadsRun& run, const DecalOptions& options, DecalRecord& record)
      : mLibrary(run.library),
        mTimestamp(run.timestamp),
        mFile(record.text),
        mRecord(record),
        mScale(options.scale),
        mUnit(options.unit),
        mUpper(options.upper),
        mSilkWidth(options.silkWidth),
        mAssyWidth(options.assyWidth) {}

  static std::vector<DecalRecord> Build(const PadsRun& run,
                                        const DecalOptions& options,
                                        const Cell& cell) {
    std::vector<DecalRecord> records;
    for (const CellGraphic& graphic : cell.graphics) {
      // Graphics after the first unnamed one are left out even if they have names.
      // PartTypeWriter::Write stops at the same place, so part types name only decals built here.
      if (graphic.name.empty()) {
        break;
      }
      DecalRecord& record = records.emplace_back();
      record.cell = &cell;
      record.graphic = &graphic;
      // The writer is a temporary because it refers into the record, and the next emplace_back may
      // move the records.
      DecalWriter(run, options, record).WriteGraphic(cell, graphic);
    }
    return records;
  }

 private:
  double Scaled(double millimetres) const { return millimetres * mScale; }
  std::string Upper(std::string_view text) const {
    return mUpper ? Cp1251ToUpper(text) : std::string(text);
  }

  void WriteGraphic(const Cell& cell, const CellGraphic& graphic) {
    const KeyIndexes& keys = mLibrary.keys;
    std::size_t attrCount = 0;
    std::size_t valueCount = 0;
    std::size_t pieceCount = 0;
    std::size_t textCount = 0;
    for (const LayerSlot& slot : graphic.layers) {
      if (slot.layer == kPadLayer) {
        continue;
      }
      // A slot with RefDes, Type and one other attribute adds 3 to attrCount and 1 to valueCount.
      for (const int i : keys.cellAttrs.Find(slot.key)) {
        ++attrCount;
        if (!IsLabelOnly(mLibrary.cellAttrs[static_cast<std::size_t>(i)])) {
          ++valueCount;
        }
      }
      pieceCount += keys.cellLines.Find(slot.key).size() + keys.cellArcs.Find(slot.key).size()
                    + keys.cellCircles.Find(slot.key).size() + keys.cellPolys.Find(slot.key).size();
      textCount += keys.cellTexts.Find(slot.key).size();
    }
    const std::vector<PadEntry> entries = PadEntries(graphic);
    const std::size_t n = entries.size();
    const std::optional<std::size_t> defaultStack = DefaultStack(entries);
    std::size_t stackCount = n;
    if (defaultStack) {
      const auto& stack = entries[*defaultStack];
      // The default group needs one record instead of one per pad. With 8 pads of which 7 are
      // equal, 8 - (7 - 1) = 2 stacks are announced.
      stackCount -= static_cast<std::size_t>(std::count_if(
                        entries.begin(), entries.end(),
                        [&](const PadEntry& e) { return e.Stack() == stack.Stack(); }))
                    - 1;
    }

    ItemFields fields;
    AppendFormat(mFile, "\r\n%s %c %i %i %i %i %i %i %i %i 0\r\nTIMESTAMP %s\r\n",
                 fields.Decal(cell.name, graphic.name), mUnit, 0, 0, valueCount, attrCount,
                 pieceCount, textCount, n, stackCount, mTimestamp);
    for (const LayerSlot& slot : graphic.layers) {
      if (slot.layer == kPadLayer) {
        continue;
      }
      for (const int i : keys.cellAttrs.Find(slot.key)) {
        const Attr& attr = mLibrary.cellAttrs[static_cast<std::size_t>(i)];
        if (!IsLabelOnly(attr)) {
          AppendFormat(mFile, "\"%s\" %s\r\n", Upper(attr.name), Upper(attr.value));
        }
      }
    }
    // Each kind of record has its own pass over the layers, since a single pass would mix values,
    // labels, pieces and texts of different layers. The pad layer is skipped in each of these
    // passes, as it was in the counting.
    for (const LayerSlot& slot : graphic.layers) {
      if (slot.layer != kPadLayer) {
        WriteLabels(slot);
      }
    }
    for (const LayerSlot& slot : graphic.layers) {
      if (slot.layer != kPadLayer) {
        WritePieces(slot);
      }
    }
    for (const LayerSlot& slot : graphic.layers) {
      if (slot.layer != kPadLayer) {
        WriteTexts(slot);
      }
    }
    for (std::size_t k = 0; k < n; ++k) {
      const PadInstance& pad = *entries[k].pad;
      // The terminal number is the position in the sorted pads, not the pad's own number: pads 1,
      // 2 and 5 become terminals 1, 2 and 3.
      AppendFormat(mFile, "T%g %g %g %g %i\r\n", Scaled(pad.x), Scaled(pad.y), Scaled(pad.x),
                   Scaled(pad.y), k + 1);
    }
    for (std::size_t k = 0; k < n; ++k) {
      // An empty optional equals no index, so without a default stack every pad writes a record
      // under its own number.
      const bool isDefault = k == defaultStack;
      // The other members of the default group write nothing. For stacks A, B, B, C the records
      // are PAD 1, PAD 0 and PAD 4, which matches a stackCount of 3.
      if (defaultStack && !isDefault && entries[k].Stack() == entries[*defaultStack].Stack()) {
        continue;
      }
      WritePadStack(entries[k], isDefault ? 0 : k + 1);
    }

    mRecord.change = fields.FirstChange();
  }

  // Every pad of the graphic, ascending by pad number (ties in collection order): terminal k is
  // the k-th of them, and part types map their pins over the same numbers.
  std::vector<PadEntry> PadEntries(const CellGraphic& graphic) const {
    std::vector<PadEntry> entries;
    const LayerSlot* slot = graphic.FindLayer(kPadLayer);
    if (slot == nullptr) {
      return entries;
    }
    const auto pads = mLibrary.keys.cellPads.Find(slot->key);
    entries.reserve(pads.size());
    for (const int i : pads) {
      const PadInstance& pad = mLibrary.cellPads[static_cast<std::size_t>(i)];
      const PadStyle& style = StyleOf(pad.padStyle);
      double rotation = pad.rotation;
      // The stack can ignore its angle only if all three shapes can. Round pads placed at
      // different angles then count as equal and may share the default record.
      if (TurnsFreely(style.shapes[kTopShape]) && TurnsFreely(style.shapes[kInnerShape])
          && TurnsFreely(style.shapes[kBottomShape])) {
        rotation = 0;
      }
      rotation = IntoHalfTurn(rotation);
      if (pad.flipped) {
        // A flipped pad ends up in (0, 180]: 30 becomes 150 and 0 becomes 180. It never merges
        // with an unflipped one, because the flag is part of the stack.
        rotation = 180 - rotation;
      }
      // -0 and 0 are one angle; the sort below must see them as one stack too.
      entries.push_back({&pad, pad.padStyle, rotation + 0.0, pad.flipped});
    }
    // PartTypeWriter::PinMap sorts the pads by the same key, also stably. If ties were ordered
    // differently here, its designators would land on other terminals.
    std::stable_sort(entries.begin(), entries.end(), [](const PadEntry& a, const PadEntry& b) {
      return a.pad->padNum < b.pad->padNum;
    });
    return entries;
  }

  // The first entry of the largest group of equal stacks (at least two), earliest group first on
  // a tie: what a pairwise count from each entry forward picks.
  static std::optional<std::size_t> DefaultStack(const std::vector<PadEntry>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      order[i] = i;
    }
    // Sorting brings equal stacks together, so groups can be counted in one pass. The index as
    // last key puts the earliest entry of a group first, which std::sort alone would not
    // guarantee.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return std::tuple(entries[a].padStyle, entries[a].rotation, entries[a].flipped, a)
             < std::tuple(entries[b].padStyle, entries[b].rotation, entries[b].flipped, b);
    });
    std::optional<std::size_t> best;
    std::size_t bestSize = 1;
    for (std::size_t first = 0; first < order.size();) {
      std::size_t last = first + 1;
      while (last < order.size() && entries[order[last]].Stack() == entries[order[first]].Stack()) {
        ++last;
      }
      const std::size_t size = last - first;
      const std::size_t leader = order[first];
      // A group of one never wins, since bestSize starts at 1 while best is still empty. For
      // stacks X, Y, Y, X both groups have size 2, and X wins with leader 0 against 1, whichever
      // of them sorts first.
      if (size > bestSize || (size == bestSize && best && leader < *best)) {
        bestSize = size;
        best = leader;
      }
      first = last;
    }
    return best;
  }

  const PadStyle& StyleOf(int padStyle) const {
    // Decals are built on several threads; the language guarantees that a local static is
    // initialised once even then.
    static const PadStyle kNoStyle;
    if (padStyle < 0 || static_cast<std::size_t>(padStyle) >= mLibrary.padStyles.size()) {
      return kNoStyle;
    }
    return mLibrary.padStyles[static_cast<std::size_t>(padStyle)];
  }

  void WriteLabels(const LayerSlot& slot) {
    const int layer = PadsLayer(slot.layer);
    for (const int i : mLibrary.keys.cellAttrs.Find(slot.key)) {
      const Attr& attr = mLibrary.cellAttrs[static_cast<std::size_t>(i)];
      const TextStyle& style = StyleAt(mLibrary, attr.textStyle);
      std::string text;
      int flags = kLabelOther;
      if (attr.name == "RefDes") {
        text = "REF-DES";
        flags = kLabelRefDes;
      } else if (attr.name == "Type") {
        text = "PART-TYPE";
        flags = kLabelType;
      } else {
        // Converted like the name in the value line, so that both records spell the attribute
        // alike.
        text = Upper(attr.name);
      }
      if (attr.visible) {
        // The visible bit is added to the kind: a visible RefDes gets 2 + 32 = 34, a hidden
        // ordinary attribute 1.
        flags += kLabelVisible;
      }
      // The label takes two lines, the placement with its font and then the text. Only lengths are
      // scaled; the rotation goes out as stored.
      AppendFormat(mFile, "%g %g %g %i %g %g %i %i %i \"%s\"\r\n%s\r\n", Scaled(attr.x),
                   Scaled(attr.y), attr.rotation, attr.flipped, Scaled(FontOf(style).height),
                   Scaled(FontOf(style).strokeWidth), layer, JustificationCode(attr.justify), flags,
                   FontDescriptor(mLibrary, attr.textStyle), text);
    }
  }

  void WritePieces(const LayerSlot& slot) {
    const int layer = PadsLayer(slot.layer);
    // Stays empty on layers other than Silk and Assy, where the setting has no effect.
    std::optional<double> forced;
    if (slot.layer == PcadLayer::kTopSilk || slot.layer == PcadLayer::kBottomSilk) {
      forced = mSilkWidth;
    } else if (slot.layer == PcadLayer::kTopAssy || slot.layer == PcadLayer::kBottomAssy) {
      forced = mAssyWidth;
    }
    // The forced width replaces the own one before scaling, so 0.2 mm comes out as about 7.874 in
    // a file in mils.
    const auto width = [&](double own) { return Scaled(forced.value_or(own)); };
    const KeyIndexes& keys = mLibrary.keys;
    for (const int i : keys.cellLines.Find(slot.key)) {
      const Line& line = mLibrary.cellLines[static_cast<std::size_t>(i)];
      AppendFormat(mFile, "OPEN 2 %g %i -1\r\n%g %g\r\n%g %g\r\n", width(line.width), layer,
                   Scaled(line.x1), Scaled(line.y1), Scaled(line.x2), Scaled(line.y2));
    }
    // Arc angles go out in degrees, as the decal format was handed to us. Should PADS turn out to
    // read decal arcs in tenths of a degree, these two values are the one place to scale.
    for (const int i : keys.cellArcs.Find(slot.key)) {
      const CellArc& a = mLibrary.cellArcs[static_cast<std::size_t>(i)];
      // The box after the angles encloses the full circle, not just the arc: centre 0, 0 and
      // radius 1 give -1 -1 1 1. The end point follows on a line of its own.
      AppendFormat(mFile, "OPEN 2 %g %i -1\r\n%g %g %g %g %g %g %g %g\r\n%g %g\r\n", width(a.width),
                   layer, Scaled(a.startX), Scaled(a.startY), a.startAngle, a.sweepAngle,
                   Scaled(a.centerX - a.radius), Scaled(a.centerY - a.radius),
                   Scaled(a.centerX + a.radius), Scaled(a.centerY + a.radius), Scaled(a.endX),
                   Scaled(a.endY));
    }
    for (const int i : keys.cellCircles.Find(slot.key)) {
      const Circle& c = mLibrary.cellCircles[static_cast<std::size_t>(i)];
      // A circle is given by the two ends of its horizontal diameter: centre 5, 5 and radius 2
      // give 7 5 and 3 5.
      AppendFormat(mFile, "CIRCLE 2 %g %i -1\r\n%g %g\r\n%g %g\r\n", width(c.width), layer,
                   Scaled(c.centerX + c.radius), Scaled(c.centerY), Scaled(c.centerX - c.radius),
                   Scaled(c.centerY));
    }
    for (const int i : keys.cellPolys.Find(slot.key)) {
      const Poly& poly = mLibrary.cellPolys[static_cast<std::size_t>(i)];
      // The count has one point more because the first is repeated to close the outline, so a
      // triangle announces 4. Polygons have no width of their own and pass 0, which a forced width
      // still replaces.
      AppendFormat(mFile, "COPCLS %i %g %i -1\r\n", poly.points.size() + 1, width(0), layer);
      for (const Point& point : poly.points) {
        AppendFormat(mFile, "%g %g\r\n", Scaled(point.x), Scaled(point.y));
      }
      if (!poly.points.empty()) {
        AppendFormat(mFile, "%g %g\r\n", Scaled(poly.points.front().x),
                     Scaled(poly.points.front().y));
      }
    }
  }

  void WriteTexts(const LayerSlot& slot) {
    const int layer = PadsLayer(slot.layer);
    for (const int i : mLibrary.keys.cellTexts.Find(slot.key)) {
      const Text& text = mLibrary.cellTexts[static_cast<std::size_t>(i)];
      const TextStyle& style = StyleAt(mLibrary, text.textStyle);
      // The field order differs from that of a label: the layer comes before the height, and the
      // flip after the stroke width. The text itself keeps its case, whatever the attribute
      // setting says.
      AppendFormat(mFile, "%g %g %g %i %g %g %i %i 0 0 \"%s\"\r\n%s\r\n", Scaled(text.x),
                   Scaled(text.y), text.rotation, layer, Scaled(FontOf(style).height),
                   Scaled(FontOf(style).strokeWidth), text.flipped, JustificationCode(text.justify),
                   FontDescriptor(mLibrary, text.textStyle), text.text);
    }
  }

  // The number 0 marks the default stack; any other is the terminal the stack belongs to.
  void WritePadStack(const PadEntry& entry, std::size_t number) {
    const PadStyle& style = StyleOf(entry.padStyle);
    // Via styles are plated; only a non-plated hole is "N".
    const char plated = style.kindMark == "n" ? 'N' : 'P';
    AppendFormat(mFile, "PAD %i 3 %c %g\r\n", number, plated, Scaled(style.holeDiam));
    WriteShape("-2", style.shapes[kTopShape], entry, style);
    WriteShape("-1", style.shapes[kInnerShape], entry, style);
    // The layer is passed as text because an integer could not keep the sign of "-0".
    WriteShape("-0", style.shapes[kBottomShape], entry, style);
  }

  void WriteShape(std::string_view layer,
                  const PadShape& shape,
                  const PadEntry& entry,
                  const PadStyle& style) {
    const double w = Scaled(shape.width);
    const double h = Scaled(shape.height);
    const double rho = entry.rotation;
    // A finger is written as its short side, the angle of its long side and its length. When the
    // height is larger, the long side lies 90 degrees further: 1 x 3 at angle 0 gives width 1,
    // angle 90, length 3. Subtracting from 90 upwards keeps the result below 180, so 120 becomes
    // 30.
    const double rhoTurned = rho >= 90 ? rho - 90 : rho + 90;
    const std::string_view type = shape.shapeType;
    const bool rounded = type == "Ellipse" || type == "RndRect" || type == "Oval";
    if (rounded || type == "Rect") {
      // RndRect and Oval share the words of Ellipse, so a RndRect with equal sides is written as a
      // round pad.
      const std::string_view square = rounded ? "R" : "S";
      const std::string_view finger = rounded ? "OF" : "RF";
      if (w == h) {
        AppendFormat(mFile, "%s %g %s\r\n", layer, w, square);
      } else if (w > h) {
        AppendFormat(mFile, "%s %g %s %g %g 0\r\n", layer, h, finger, rho, w);
      } else {
        AppendFormat(mFile, "%s %g %s %g %g 0\r\n", layer, w, finger, rhoTurned, h);
      }
      return;
    }
    if (type == "MtHole") {
      AppendFormat(mFile, "%s %g O\r\n", layer, w);
      return;
    }
    // The PAD line promises three layer lines: a shape PADS has no word for stands in as a
    // round pad of size 0.
    AppendFormat(mFile, "%s 0 R\r\n", layer);
    // Styles missing from the table share the one slot past its end, for which styleLogged has an
    // extra element. They are therefore logged once together.
    const std::size_t slot =
        entry.padStyle < 0 || static_cast<std::size_t>(entry.padStyle) >= mLibrary.padStyles.size()
            ? mLibrary.padStyles.size()
            : static_cast<std::size_t>(entry.padStyle);
    // Only noted here, because decals are built in parallel and the writer cannot tell whether an
    // earlier one already reported the style.
    mRecord.unknownShapes.push_back({slot, &style, shape.shapeType});
  }

  const Library& mLibrary;
  const std::string& mTimestamp;
  std::string& mFile;
  DecalRecord& mRecord;
  double mScale;
  char mUnit;
  bool mUpper;
  std::optional<double> mSilkWidth;
  std::optional<double> mAssyWidth;
};

}  // namespace

void WritePcbDecals(PadsRun& run, OutputFile& file) {
  file.Write("*PADS-LIBRARY-PCB-DECALS-V2007*\r\n");
  // Must come before the decals are built, since each DecalWriter reads the timestamp through a
  // reference.
  run.TakeTimestamp();
  const DecalOptions options(run.settings);
  std::vector<std::size_t> checked;
  for (std::size_t i = 0; i < run.library.cells.size(); ++i) {
    if (run.selection.CellChecked(i)) {
      checked.push_back(i);
    }
  }
  // A pad style with a shape PADS has no word for is logged by the first decal that uses it.
  std::vector<bool> styleLogged(run.library.padStyles.size() + 1, false);
  // The first function only reads shared data and may run on the pool. The file, the log, the
  // counters and styleLogged are touched only by the second, which takes no lock and relies on
  // getting one result at a time.
  OrderedMap(
      run.pool, checked.size(),
      [&](std::size_t k) {
        return DecalWriter::Build(run, options, run.library.cells[checked[k]]);
      },
      [&](std::size_t, std::vector<DecalRecord>&& records) {
        for (const DecalRecord& record : records) {
          file.Write(record.text);
          for (const UnknownShape& unknown : record.unknownShapes) {
            if (!styleLogged[unknown.slot]) {
              styleLogged[unknown.slot] = true;
              run.log.LogMessage(
                  "%i:\tУ стиля КП \"%s\" форма \"%s\" не имеет соответствия в PADS, "
                  "вместо неё записана круглая площадка размера 0.\r\n",
                  unknown.style->name, unknown.shapeType);
            }
          }
          // Counted before the log line below, so the decals are numbered from 1.
          ++run.pcbDecals;
          if (record.change) {
            run.log.LogMessage(
                "%i:\tИмя корпуса \"%s\" записано как \"%s\": поля записей PADS "
                "разделяются пробелами, а корпуса компонента - двоеточиями.\r\n",
                record.change->original, record.change->written);
          }
          run.log.LogMessage("%i:\t%i:\t%s.%s\r\n", run.pcbDecals, record.cell->name,
                             record.graphic->name);
        }
        // Progress advances once per checked cell, however many decals it gave, including none.
        run.progress.StepProgress();
      },
      kRecordWindow);
  file.Write("\r\n*END*\r\n");
}

}  // namespace lorventa::pads
