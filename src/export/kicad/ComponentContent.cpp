/*
 * Turns the library's parts into KiCad components and passes their texts on in library order.
 * WalkComponents has a ComponentBuilder fill a Component for each part to be written, lets the
 * caller's text function format it, and later writes the stored findings and the text when the
 * part's turn comes. Inside the builder, FindGates prepares the sorted gate and pin tables that
 * the other steps search, and ComputeShifts sets the offsets that go into the coordinates.
 * AddGatePins marks the part pins it has used, and LogVanishedPins reports the gated ones left
 * over, so these steps cannot change places.
 */
#include "export/kicad/ComponentContent.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "export/common/ExportJob.h"
#include "export/kicad/KicadText.h"
#include "export/kicad/TextStyleLook.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace lorventa::kicad {
namespace {

constexpr double kAtOrigin = 0.0001;   // mm: a pin end this close to 0 lies at the origin
constexpr double kPowerPinStep = 200;  // mils between hidden power pins
constexpr double kPowerPinRow = -200;
constexpr double kPowerPinLength = 100;
constexpr double kPowerPinTextSize = 50;

// One unit of the part, numbered from 1. The shift stays at zero unless ComputeShifts finds a pin
// at the symbol's origin.
struct Gate {
  int number = 0;
  int symbol = kNoIndex;  // kNoIndex: the gate's symbol was not found
  Point shift;            // mm, added to every coordinate of the gate's symbol
};

// Where a part pin sits among the part's pins with a gate: looked up by gate and symbol pin.
struct GatedPin {
  int gate;
  int symbolPin;
  int order;  // position among the part's pins
  // The order comes last so that a search with INT_MIN in its place lands on the first part pin
  // with the wanted gate and symbol pin.
  bool operator<(const GatedPin& other) const {
    return std::tie(gate, symbolPin, order) < std::tie(other.gate, other.symbolPin, other.order);
  }
};

// The direction in which a pin runs from its connection end to the body.
char Quadrant(double rotation) {
  const double r = NormalAngle(rotation);
  // Each range takes in its lower bound and leaves out its upper one: 45 gives D, 135 gives R, 225
  // gives U and 315 gives L. A pin with rotation 0 therefore runs left from its connection end.
  if (r < 45 || r >= 315) {
    return 'L';
  }
  if (r < 135) {
    return 'D';
  }
  if (r < 225) {
    return 'R';
  }
  return 'U';
}

// Fields read vertically from 45° to 275° (not 315°), as P-CAD's own KiCad files had them.
bool Vertical(double rotation) {
  const double r = NormalAngle(rotation);
  // One unbroken range, so 180 counts as vertical just like 90 and 270, while 300 does not.
  return r >= 45 && r <= 275;
}

std::string Utf8Token(std::string_view cp1251) {
  // BareToken is given the bytes in code page 1251, so it has to run before the conversion to
  // UTF-8.
  return Cp1251ToUtf8(BareToken(cp1251));
}

// Builds one part's component from the library, the settings and the names alone, its findings
// kept for the part's turn in the log: one builder per part, on any thread.
class ComponentBuilder {
 public:
  // Keeps references to the run and the findings, which both have to outlive the builder.
  ComponentBuilder(const KicadRun& run, PendingLog& findings)
      : mRun(run), mLibrary(run.library), mFindings(findings) {}

  // The part, its final name and its pins are set first because the helpers read them from the
  // members. The name and the reference also have to be in out before AddFields, which copies them
  // into the KiCad fields of the same purpose.
  void Build(std::size_t partIndex, Component& out) {
    const Part& part = mLibrary.parts[partIndex];
    mPart = &part;
    mPartName = &mRun.names.parts[partIndex];
    mPins = mLibrary.keys.partPins.Find(part.index);
    out.Clear();
    FindGates();
    out.name = Cp1251ToUtf8(*mPartName);
    out.reference = Utf8Token(part.refDesPrefix);
    out.unitCount = std::max(mUnitCount, 1);  // KiCad reads a count of 0 as one unit
    out.interchangeable = Interchangeable();
    ShowFlags(out);
    ComputeShifts();
    // A part with no pin in a gate still counts as one unit above, but gets no fields at all.
    if (mUnitCount >= 1) {
      AddFields(out);
    }
    AddFootprints(out);
    AddGraphics(out);
    AddGatePins(out);
    AddPowerPins(out);
    LogVanishedPins();
  }

 private:
  // An order is a place among this part's pins. It goes through mPins to reach the place in the
  // library's list of all part pins, and the two must not be mixed up.
  const PartPin& PinAt(int order) const {
    return mLibrary.partPins[static_cast<std::size_t>(mPins[static_cast<std::size_t>(order)])];
  }

  bool ValidSymbol(int symbol) const {
    return symbol >= 0 && static_cast<std::size_t>(symbol) < mLibrary.symbols.size();
  }

  // G is the largest gate number; a gate's symbol is the Normal symbol of the first pin of each
  // run of its pins, a later run overriding an earlier one.
  void FindGates() {
    mUnitCount = 0;
    mGates.clear();
    // Equal to no gate number, so the first gated pin starts a run.
    int previous = INT_MIN;
    for (std::size_t i = 0; i < mPins.size(); ++i) {
      const PartPin& pin = PinAt(static_cast<int>(i));
      mUnitCount = std::max(mUnitCount, pin.partNum);
      // Pins with gates 1, 1, 2, 0, 1 give three entries, for 1, 2 and 1 again: a pin outside the
      // gates also ends a run, because previous takes its 0.
      if (pin.partNum >= 1 && pin.partNum != previous) {
        const int symbol = pin.symbolRefs[kNormalSymbol];
        mGates.push_back({pin.partNum, ValidSymbol(symbol) ? symbol : kNoIndex, {}});
      }
      previous = pin.partNum;
    }
    // One entry per gate, the last run's symbol kept.
    std::stable_sort(mGates.begin(), mGates.end(),
                     [](const Gate& a, const Gate& b) { return a.number < b.number; });
    // The stable sort leaves entries of one gate in pin order, so overwriting the last entry keeps
    // the latest run. This holds even when that run's symbol was not found: the gate then has no
    // symbol. Gate numbers may have gaps, and pins of gates 1 and 3 give a unit count of 3 but two
    // entries.
    std::vector<Gate> unique;
    for (const Gate& gate : mGates) {
      if (!unique.empty() && unique.back().number == gate.number) {
        unique.back() = gate;
      } else {
        unique.push_back(gate);
      }
    }
    mGates.swap(unique);
    mGatedPins.clear();
    for (std::size_t i = 0; i < mPins.size(); ++i) {
      const PartPin& pin = PinAt(static_cast<int>(i));
      if (pin.partNum >= 1) {
        mGatedPins.push_back({pin.partNum, pin.symPinNum, static_cast<int>(i)});
      }
    }
    // AddGatePins finds its pins by binary search and relies on this order.
    std::sort(mGatedPins.begin(), mGatedPins.end());
    // One flag per part pin, by its order. AddGatePins sets them and LogVanishedPins reads them.
    mPinUsed.assign(mPins.size(), false);
  }

  // A binary search, valid only once FindGates has sorted the gates. The result is null for a
  // number without pins, and the pointer goes stale when mGates changes.
  const Gate* GateNumber(int number) const {
    const auto found =
        std::lower_bound(mGates.begin(), mGates.end(), number,
                         [](const Gate& gate, int wanted) { return gate.number < wanted; });
    return found != mGates.end() && found->number == number ? &*found : nullptr;
  }

  // Starting from 0 for a one-gate part and "not yet known" otherwise, every gated pin either
  // sets the common gateEq or, when it differs, makes the units locked.
  bool Interchangeable() const {
    // 0 stands for locked and ends the loop, -1 for not yet known. Pins with gateEq 1, 1, 2 end at
    // 0 and lock the units; 1, 1 leaves 1 and makes them interchangeable. A first gateEq of 0
    // locks them at once.
    int value = mPart->numParts == 1 ? 0 : -1;
    for (std::size_t i = 0; i < mPins.size() && value != 0; ++i) {
      const PartPin& pin = PinAt(static_cast<int>(i));
      if (pin.partNum == 0) {
        continue;
      }
      if (value == -1) {
        value = pin.gateEq;
      } else if (pin.gateEq != value) {
        value = 0;
      }
    }
    return value != 0;
  }

  // The flags hold for the whole component, so one symbol pin that shows its number or name turns
  // the flag on for all pins. They are only ever switched on here, which is why Clear has to reset
  // them first.
  void ShowFlags(Component& out) const {
    std::unordered_set<int> seen;
    for (const Gate& gate : mGates) {
      // Gates often draw the same symbol, and its pins need to be looked at just once.
      if (gate.symbol == kNoIndex || !seen.insert(gate.symbol).second) {
        continue;
      }
      for (const int pin : mLibrary.keys.symbolPins.Find(gate.symbol)) {
        const SymbolPin& symbolPin = mLibrary.symbolPins[static_cast<std::size_t>(pin)];
        out.showPinNumbers = out.showPinNumbers || symbolPin.dispPinDes;
        out.showPinNames = out.showPinNames || symbolPin.dispPinName;
      }
    }
  }

  // With pin lengths changing, a gate moves so that its first pin at the origin keeps its
  // connection end there.
  void ComputeShifts() {
    if (mRun.settings.pinLength == PinLengthRule::Keep) {
      return;
    }
    for (Gate& gate : mGates) {
      if (gate.symbol == kNoIndex) {
        continue;
      }
      for (const int pin : mLibrary.keys.symbolPins.Find(gate.symbol)) {
        const SymbolPin& symbolPin = mLibrary.symbolPins[static_cast<std::size_t>(pin)];
        if (std::fabs(symbolPin.x) > kAtOrigin || std::fabs(symbolPin.y) > kAtOrigin) {
          continue;
        }
        // The body end of a pin stays in place, so a new length moves the connection end, and the
        // shift undoes that move. An L pin at the origin growing from 5 to 7.5 mm has delta 2.5:
        // AddGatePins puts its end at x = 2.5, and the shift of -2.5 brings it back to 0. The
        // signs here must stay opposite to those in AddGatePins.
        const double delta = mRun.settings.NewPinLength(symbolPin.pinLength) - symbolPin.pinLength;
        switch (Quadrant(symbolPin.rotation)) {
          case 'L':
            gate.shift.x = -delta;
            break;
          case 'D':
            gate.shift.y = -delta;
            break;
          case 'R':
            gate.shift.x = delta;
            break;
          default:
            gate.shift.y = delta;
            break;
        }
        // Leaves the loop over the pins, not the switch: the first pin at the origin decides, and
        // later ones there add nothing.
        break;
      }
    }
  }

  Point Mils(double x, double y, const Point& shift) const {
    const double scale = mRun.settings.symbolScale;
    // The shift is in millimetres like the coordinates, so it has to be added before scaling.
    return {(x + shift.x) * scale, (y + shift.y) * scale};
  }

  // A height forced by the settings has its own scale, while the height of a text style is in
  // library units and scales like the drawing. The two factors are not interchangeable.
  double Size(const std::optional<double>& forced, int textStyle) const {
    if (forced) {
      return *forced * mRun.settings.settingScale;
    }
    return TextHeight(mLibrary, textStyle) * mRun.settings.symbolScale;
  }

  // KiCad keeps one property per name and has four of its own: a user field named like one of
  // them, or like an earlier field, gets "_1", "_2", ...
  std::string UserFieldName(std::string_view name) {
    std::string candidate(name);
    // Names are compared in upper case but written as they came. The first "Value" meets the
    // reserved VALUE and becomes "Value_1"; a later "value" finds both taken and becomes
    // "value_2". The suffix is put on the original name each time, so suffixes do not pile up.
    for (int suffix = 1; !mFieldNames.insert(Cp1251ToUpper(candidate)).second; ++suffix) {
      candidate = std::string(name) + "_" + std::to_string(suffix);
    }
    return candidate;
  }

  void AddFields(Component& out) {
    static const char* const kOwnFields[] = {"REFERENCE", "VALUE", "FOOTPRINT", "DATASHEET"};
    mFieldNames.clear();
    // The reserved names are in upper case because UserFieldName looks names up in upper case.
    mFieldNames.insert(std::begin(kOwnFields), std::end(kOwnFields));
    const Gate* first = GateNumber(1);
    // Fields belong to the whole component but are placed like the items of gate 1, so they move
    // with it. Without a gate 1 they are not moved.
    const Point shift = first != nullptr ? first->shift : Point{};
    int next = kFirstUserField;
    bool reference = false;
    bool value = false;
    bool datasheet = false;
    const auto add = [&](const Attr& attr, int id, std::string text, std::string name,
                         const std::optional<double>& forced) {
      const JustifyLetters letters = LettersOf(attr.justify);
      out.fields.push_back({id, std::move(text), std::move(name), Mils(attr.x, attr.y, shift),
                            Size(forced, attr.textStyle), Vertical(attr.rotation), attr.visible,
                            letters.horizontal, letters.vertical});
    };
    const auto addUser = [&](const Attr& attr) {
      // The id is counted on here alone: reference, value and datasheet have fixed ids and use up
      // none of the user range.
      add(attr, next++, Cp1251ToUtf8(attr.value), Cp1251ToUtf8(UserFieldName(attr.name)),
          mRun.settings.typeHeight);
    };
    if (first != nullptr && first->symbol != kNoIndex) {
      for (const int index : mLibrary.keys.symbolAttrs.Find(first->symbol)) {
        // Leaves the whole function when the user ids are used up, so the part's own attributes
        // are skipped too.
        if (next > kLastUserField) {
          return;
        }
        const Attr& attr = mLibrary.symbolAttrs[static_cast<std::size_t>(index)];
        // The attribute gives the place and the look, while the text is the part's prefix and not
        // the attribute's value. A second RefDes in the same symbol goes on as a user field. The
        // same holds for Type and the part's name below.
        if (attr.name == "RefDes" && !reference) {
          reference = true;
          add(attr, kReferenceField, out.reference, {}, mRun.settings.refDesHeight);
        } else if (attr.name == "Type" && !value) {
          value = true;
          add(attr, kValueField, out.name, {}, mRun.settings.typeHeight);
        } else {
          addUser(attr);
        }
      }
    }
    for (const int index : mLibrary.keys.partAttrs.Find(mPart->index)) {
      if (next > kLastUserField) {
        return;
      }
      const Attr& attr = mLibrary.partAttrs[static_cast<std::size_t>(index)];
      // Whichever of the two names comes first becomes the datasheet field, the other a user
      // field. A second "DataSheet" meets the reserved name and is written as "DataSheet_1", while
      // "TU" keeps its name.
      if ((attr.name == "TU" || attr.name == "DataSheet") && !datasheet) {
        datasheet = true;
        add(attr, kDatasheetField, Cp1251ToUtf8(attr.value), {}, mRun.settings.typeHeight);
      } else {
        addUser(attr);
      }
    }
  }

  void AddFootprints(Component& out) const {
    const int cell = mPart->cell;
    // A part without a cell has no footprints; the index has to be checked before it is used on
    // the names.
    if (cell < 0 || static_cast<std::size_t>(cell) >= mLibrary.cells.size()) {
      return;
    }
    const CellNames& names = mRun.names.cells[static_cast<std::size_t>(cell)];
    // A cell gives one footprint name for each of its graphics. The list is used just for its
    // length, the name itself comes from ModuleName.
    for (std::size_t g = 0; g < names.graphics.size(); ++g) {
      out.footprints.push_back(
          Cp1251ToUtf8(mRun.names.ModuleName(static_cast<std::size_t>(cell), g)));
    }
  }

  // Draws one symbol into the given unit. KiCad takes unit 0 as common to all units.
  void AddPass(int symbol, int unit, const Point& shift, Component& out) const {
    const double scale = mRun.settings.symbolScale;
    for (const int index : mLibrary.keys.symbolLines.Find(symbol)) {
      const Line& line = mLibrary.symbolLines[static_cast<std::size_t>(index)];
      out.lines.push_back(
          {unit, line.width * scale, Mils(line.x1, line.y1, shift), Mils(line.x2, line.y2, shift)});
    }
    for (const int index : mLibrary.keys.symbolPolys.Find(symbol)) {
      const Poly& poly = mLibrary.symbolPolys[static_cast<std::size_t>(index)];
      // A polygon without points has no first point to close it with below.
      if (poly.points.empty()) {
        continue;
      }
      ComponentPoly& written = out.polys.emplace_back();
      written.unit = unit;
      written.width = poly.width * scale;
      written.points.reserve(poly.points.size() + 1);
      for (const Point& point : poly.points) {
        written.points.push_back(Mils(point.x, point.y, shift));
      }
      // The outline is closed by repeating its first point: three corners give four points, hence
      // the extra place reserved above.
      written.points.push_back(written.points.front());
    }
    for (const int index : mLibrary.keys.symbolCircles.Find(symbol)) {
      const Circle& circle = mLibrary.symbolCircles[static_cast<std::size_t>(index)];
      out.circles.push_back({unit, Mils(circle.centerX, circle.centerY, shift),
                             circle.radius * scale, circle.width * scale});
    }
    for (const int index : mLibrary.keys.symbolArcs.Find(symbol)) {
      AddArc(mLibrary.symbolArcs[static_cast<std::size_t>(index)], unit, shift, out);
    }
    for (const int index : mLibrary.keys.symbolTexts.Find(symbol)) {
      const Text& text = mLibrary.symbolTexts[static_cast<std::size_t>(index)];
      // Hidden texts are dropped, unlike hidden fields, which keep their visibility flag.
      if (!text.visible) {
        continue;
      }
      const TextStyle* style = StyleAt(mLibrary, text.textStyle);
      const JustifyLetters letters = LettersOf(text.justify);
      // A text whose style is not found is written neither italic nor bold.
      out.texts.push_back({unit, text.rotation, Mils(text.x, text.y, shift),
                           Size(mRun.settings.textHeight, text.textStyle), Cp1251ToUtf8(text.text),
                           style != nullptr && style->italic, style != nullptr && style->bold,
                           letters.horizontal, letters.vertical});
    }
  }

  // KiCad draws a legacy arc record over 180° as its complement, so arcs over 90° go as two
  // halves, each with its own end points: start to middle, middle to end.
  void AddArc(const SymbolArc& arc, int unit, const Point& shift, Component& out) const {
    const int pieces = arc.sweepAngle > 90 ? 2 : 1;
    const Point start{arc.startX, arc.startY};
    const Point middle{arc.midX, arc.midY};
    const Point end{arc.endX, arc.endY};
    const auto onArc = [&](double degrees) {
      const double radians = degrees / kDegreesPerRadian;
      return Point{arc.centerX + arc.radius * std::cos(radians),
                   arc.centerY + arc.radius * std::sin(radians)};
    };
    double a0 = arc.startAngle;
    for (int k = pieces; k >= 1; --k) {
      // With two pieces, k = 2 gives the angle halfway and k = 1 the full sweep; a single piece
      // has just k = 1. Start 100 and sweep 200 give the pieces 100 to 200 and 200 to 300.
      double a1 = arc.sweepAngle / k + arc.startAngle;
      // Kept before the angles are brought down to 180, because the middle is taken from their
      // mean. For the piece from 100 to 200 the mean is 150; after the change to 100 and -160 it
      // would be -30, on the other side of the circle.
      const double pieceStart = a0;
      const double pieceEnd = a1;
      while (a0 > 180) {
        a0 -= 360;
      }
      while (a1 > 180) {
        a1 -= 360;
      }
      const bool firstHalf = pieces == 2 && k == 2;
      const bool secondHalf = pieces == 2 && k == 1;
      // A single piece keeps the arc's own start and end. For two pieces the stored middle point
      // ends one and starts the other, so they meet exactly.
      const Point from = secondHalf ? middle : start;
      const Point to = firstHalf ? middle : end;
      const Point mid = onArc((pieceStart + pieceEnd) / 2);
      out.arcs.push_back({unit, Mils(arc.centerX, arc.centerY, shift),
                          arc.radius * mRun.settings.symbolScale, a0, a1,
                          Mils(from.x, from.y, shift), Mils(mid.x, mid.y, shift),
                          Mils(to.x, to.y, shift), arc.width * mRun.settings.symbolScale});
      // The second half starts where the first one ended, computed anew because a1 may have been
      // brought down by 360.
      a0 = arc.sweepAngle * 0.5 + arc.startAngle;
    }
  }

  // One pass over a shared symbol with unit 0 when every gate draws the same one; otherwise one
  // pass per gate. A gate whose symbol was not found draws nothing.
  void AddGraphics(Component& out) const {
    if (mGates.empty()) {
      return;
    }
    const int shared = mGates.front().symbol;
    // The gate count has to equal the unit count: if only units 1 and 3 have pins, drawing with
    // unit 0 would put the symbol into unit 2 as well.
    const bool allSame = shared != kNoIndex && static_cast<int>(mGates.size()) == mUnitCount
                         && std::all_of(mGates.begin(), mGates.end(),
                                        [&](const Gate& gate) { return gate.symbol == shared; });
    if (allSame) {
      // Gates with the same symbol have the same shift, since ComputeShifts works from the symbol
      // alone, so that of the first gate serves them all.
      AddPass(shared, 0, mGates.front().shift, out);
      return;
    }
    for (const Gate& gate : mGates) {
      if (gate.symbol != kNoIndex) {
        AddPass(gate.symbol, gate.number, gate.shift, out);
      }
    }
  }

  std::string PinNumber(const PartPin& pin) {
    const PadNumber number = PadNumberOf(pin.pinDes);
    // A shortened number is written all the same, and the log tells both forms. The finding waits
    // in mFindings until the part's turn, because this code runs on the pool.
    if (number.cut) {
      mFindings.LogMessage(
          "%i:\tНомер пина \"%s\" компонента \"%s\" длиннее 49 байт и записан как \"%s\".\r\n",
          pin.pinDes, *mPartName, Utf8ToCp1251(number.utf8));
    }
    // KiCad's legacy format writes "~" for an empty name or number; an empty token would move the
    // following ones up by one place.
    return number.utf8.empty() ? "~" : number.utf8;
  }

  static std::string PinName(const PartPin& pin) {
    return pin.pinName.empty() ? "~" : Utf8Token(pin.pinName);
  }

  std::string PinType(const PartPin& pin) const {
    const std::string_view type = LookupMapping(mRun.settings.pinTypes, pin.pinType);
    // A type without a mapping is written as U, KiCad's letter for an unspecified pin.
    return type.empty() ? "U" : std::string(type);
  }

  // Goes through the pins of each gate's symbol, since place, length and text styles come from
  // there, and finds the part pin that gives number, name and type. This is done per gate even
  // when the gates share one drawing, because pin numbers differ between units.
  void AddGatePins(Component& out) {
    const KicadSettings& settings = mRun.settings;
    const bool changing = settings.pinLength != PinLengthRule::Keep;
    for (const Gate& gate : mGates) {
      if (gate.symbol == kNoIndex) {
        continue;
      }
      for (const int index : mLibrary.keys.symbolPins.Find(gate.symbol)) {
        const SymbolPin& symbolPin = mLibrary.symbolPins[static_cast<std::size_t>(index)];
        // INT_MIN makes this the first match. If part pins 4 and 7 both name symbol pin 3 of gate
        // 2, pin 4 is taken and pin 7 stays unused for LogVanishedPins to report.
        const auto found = std::lower_bound(mGatedPins.begin(), mGatedPins.end(),
                                            GatedPin{gate.number, symbolPin.pinNum, INT_MIN});
        // The search gives the next larger entry when there is no match, so gate and symbol pin
        // have to be compared. A symbol pin without a part pin is left out.
        if (found == mGatedPins.end() || found->gate != gate.number
            || found->symbolPin != symbolPin.pinNum) {
          continue;
        }
        mPinUsed[static_cast<std::size_t>(found->order)] = true;
        const PartPin& pin = PinAt(found->order);
        const double length = symbolPin.pinLength;
        const double newLength = changing ? settings.NewPinLength(length) : length;
        const double delta = newLength - length;
        const char quadrant = Quadrant(symbolPin.rotation);
        Point end{symbolPin.x, symbolPin.y};
        // The connection end moves away from the body by the added length, so the body end stays
        // on the drawing. A negative delta moves it towards the body.
        switch (quadrant) {
          case 'L':
            end.x += delta;
            break;
          case 'D':
            end.y += delta;
            break;
          case 'R':
            end.x -= delta;
            break;
          default:
            end.y -= delta;
            break;
        }
        out.pins.push_back({PinName(pin), PinNumber(pin), Mils(end.x, end.y, gate.shift),
                            newLength * settings.symbolScale, quadrant,
                            Size(settings.pinDesHeight, symbolPin.desTextStyle),
                            Size(settings.pinNameHeight, symbolPin.nameTextStyle), gate.number,
                            PinType(pin), false});
      }
    }
  }

  // Pins outside every gate: hidden power inputs common to all units, in a row below the origin.
  void AddPowerPins(Component& out) {
    int k = 0;
    for (std::size_t i = 0; i < mPins.size(); ++i) {
      const PartPin& pin = PinAt(static_cast<int>(i));
      // KiCad joins a hidden power pin to the net of its name, so a pin without a name would have
      // nothing to connect to.
      if (pin.partNum != 0 || pin.pinName.empty()) {
        continue;
      }
      // Counted after the test above, so skipped pins leave no gap: the first written pin is at x
      // = 200, the third at 600.
      ++k;
      // The place, length and text size are already in mils and must not go through Mils, which
      // would scale them again.
      out.pins.push_back({
          PinName(pin),
          PinNumber(pin),
          {kPowerPinStep * k, kPowerPinRow},
          kPowerPinLength,
          'U',
          kPowerPinTextSize,
          kPowerPinTextSize,
          0,
          "W",
          true
      });
    }
  }

  // Has to run after AddGatePins. Pins of a gate whose symbol was not found are reported here as
  // well, since none of them was marked.
  void LogVanishedPins() {
    for (std::size_t i = 0; i < mPins.size(); ++i) {
      const PartPin& pin = PinAt(static_cast<int>(i));
      if (pin.partNum >= 1 && !mPinUsed[i]) {
        mFindings.LogMessage(
            "%i:\tПин \"%s\" вентиля %i компонента \"%s\" не соответствует ни одному пину УГО "
            "и не записан.\r\n",
            pin.pinDes, pin.partNum, *mPartName);
      }
    }
  }

  const KicadRun& mRun;
  const Library& mLibrary;
  PendingLog& mFindings;
  const Part* mPart = nullptr;
  const std::string* mPartName = nullptr;
  // Places in the library's partPins, in the order that GatedPin::order and mPinUsed count by.
  std::span<const int> mPins;
  int mUnitCount = 0;
  // After FindGates sorted by number with one entry per gate; GateNumber depends on both.
  std::vector<Gate> mGates;
  std::vector<GatedPin> mGatedPins;
  std::vector<bool> mPinUsed;
  std::unordered_set<std::string> mFieldNames;
};

}  // namespace

// Puts back the defaults so that nothing from an earlier part stays in a reused object.
void Component::Clear() {
  name.clear();
  reference.clear();
  unitCount = 1;
  interchangeable = false;
  showPinNumbers = false;
  showPinNames = false;
  fields.clear();
  footprints.clear();
  lines.clear();
  polys.clear();
  circles.clear();
  arcs.clear();
  texts.clear();
  pins.clear();
}

// The text function is called from pool threads and has to bear calls at the same time. The write
// function gets the finished texts in library order. The result is the number of components passed
// to write.
int WalkComponents(const KicadRun& run,
                   const std::function<std::string(const Component&)>& text,
                   const std::function<void(std::string&&)>& write) {
  const Library& library = run.library;
  std::vector<std::size_t> checked;
  for (std::size_t p = 0; p < library.parts.size(); ++p) {
    // Rejected parts stay in the list, so that the reason for leaving them out appears in the log
    // at their place among the others.
    if (run.names.verdicts[p] != PartVerdict::Unchecked) {
      checked.push_back(p);
    }
  }
  // What one part brings from the pool to the ordered step. The Component itself is dropped once
  // its text is made.
  struct Built {
    std::string text;
    PendingLog findings;
  };
  int written = 0;
  OrderedMap(
      run.pool, checked.size(),
      [&](std::size_t k) {
        Built built;
        // Parts with another verdict are not built; their entry stays empty and the step below
        // logs the reason.
        if (run.names.verdicts[checked[k]] == PartVerdict::Written) {
          Component component;
          ComponentBuilder(run, built.findings).Build(checked[k], component);
          built.text = text(component);
        }
        return built;
      },
      [&](std::size_t k, Built&& built) {
        const std::size_t p = checked[k];
        const Part& part = library.parts[p];
        switch (run.names.verdicts[p]) {
          case PartVerdict::SharedPin:
            run.log.LogMessage(
                "%i:\tКомпонент \"%s\" содержит пин, общий для двух или более вентилей. Компонент "
                "не будет сконвертирован.\r\n",
                part.name);
            break;
          case PartVerdict::NoModule:
            run.log.LogMessage(
                "%i:\tКомпонент \"%s\" не имеет корпуса, в настройках такие компоненты выводить "
                "запрещено.\r\n",
                part.name);
            break;
          case PartVerdict::NoSymbol:
            run.log.LogMessage(
                "%i:\tКомпонент \"%s\" не имеет ни одного УГО, в настройках такие компоненты "
                "выводить запрещено.\r\n",
                part.name);
            break;
          case PartVerdict::Written: {
            const int met = run.names.metPart[p];
            // The part that had this name first, or kNoIndex when there was no clash.
            if (met != kNoIndex) {
              run.log.LogMessage(
                  "%i:\tИмя компонента \"%s\" после фильтров совпадает с именем компонента "
                  "\"%s\", компонент записан под именем \"%s\".\r\n",
                  part.name, library.parts[static_cast<std::size_t>(met)].name, run.names.parts[p]);
            }
            // The findings made while building come out before the line that numbers the
            // component, so they stay with their part.
            run.log.Write(built.findings);
            write(std::move(built.text));
            ++written;
            run.log.LogMessage("%i:\t%i:\t%s\r\n", written, run.names.parts[p]);
            break;
          }
          // Left out when the list was made; the case is here so that the switch names each
          // verdict.
          case PartVerdict::Unchecked:
            break;
        }
        // Moves on for rejected parts too, so the number of steps equals the number of checked
        // parts.
        run.progress.StepProgress();
      },
      kRecordWindow);
  return written;
}

}  // namespace lorventa::kicad
