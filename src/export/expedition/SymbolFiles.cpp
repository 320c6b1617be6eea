/*
 * Writes one text file for each checked symbol, turning millimetres into whole symbol units and
 * angles and justifications into small codes. WriteSymbolFiles gathers the checked indexes and
 * hands them to OrderedMap: the first callback has SymbolWriter::Build make the text of a file,
 * the second names the file, creates it, writes the text and logs it. Build is const and works on
 * its own string, so the pool can share one writer, while questions to the person, the log and the
 * counters stay in the second callback. An error or a refusal met there becomes the result
 * returned to the caller.
 */
#include "export/expedition/SymbolFiles.h"

#include "core/Cp1251.h"
#include "settings/ValueText.h"

#include <cmath>
#include <numbers>

namespace lorventa::expedition {
namespace {

// Units per millimetre; 4 puts a 2.5 mm pitch onto the 0.1 inch grid.
constexpr double kSymbolUnits = 3.937;
// 25 mm is 100 units with this factor but 98.4, written as 98, with kSymbolUnits; 25.4 mm with
// kSymbolUnits gives 100.
constexpr double kInchGridUnits = 4;
constexpr double kHeightFallback = 4;  // mm

// Truncates first, so 90.7 still gives 1. The angle is not brought into one turn: -90 or 450
// matches none of the cases and gives 0, the same as an unrotated item.
int OrientationCode(double rotation) {
  const double degrees = std::trunc(rotation);
  if (degrees == 90) {
    return 1;
  }
  if (degrees == 180) {
    return 2;
  }
  if (degrees == 270) {
    return 3;
  }
  return 0;
}

int SideCode(double rotation) {
  const double degrees = std::trunc(rotation);
  if (degrees == 90 || degrees == 270) {
    return 3;
  }
  return degrees == 180 ? 2 : 0;
}

int JustificationCode(Justification justify, bool flippedPinLabel = false) {
  // Both tables are indexed by the enum value. Entry 0 only fills the place, because index 0 is
  // replaced by 1 below. The flipped table swaps the outer codes of each group and keeps the
  // middle one: 3 and 9, 2 and 8, 1 and 7 change places, while 6, 5 and 4 stay.
  static constexpr int kCodes[10] = {3, 3, 6, 9, 2, 5, 8, 1, 4, 7};
  static constexpr int kFlippedCodes[10] = {9, 9, 6, 3, 8, 5, 2, 7, 4, 1};
  auto index = static_cast<std::size_t>(justify);
  if (index < 1 || index > 9) {
    index = 1;  // a record without a justification counts as LowerLeft
  }
  return flippedPinLabel ? kFlippedCodes[index] : kCodes[index];
}

class SymbolWriter {
 public:
  explicit SymbolWriter(const ExpeditionRun& run) : mRun(run) {
    const Settings& settings = run.settings;
    // Has to be set before the two ForcedHeight calls below, which multiply by mUnits.
    mUnits = settings.Flag(FlagSetting::MG_P2_5__2_54) ? kInchGridUnits : kSymbolUnits;
    mPinNameHeight = ForcedHeight(FlagSetting::MG_OnSymbolPinNameHeightDef,
                                  RealSetting::MG_SymbolPinNameHeightDef);
    mPinDesHeight = ForcedHeight(FlagSetting::MG_OnSymbolPinDesHeightDef,
                                 RealSetting::MG_SymbolPinDesHeightDef);
  }

  // The whole file of one symbol, its closing "E" line included.
  std::string Build(int symbolIndex) const;

 private:
  // In symbol units. The dialog shows the height in the HKP unit; a text that is no number
  // stands for 4 mm.
  std::optional<double> ForcedHeight(FlagSetting on, RealSetting value) const {
    // No value means that the height is not forced, and WritePin then takes the height of the
    // pin's own text style.
    if (!mRun.settings.Flag(on)) {
      return std::nullopt;
    }
    const auto typed = ParseRealText(mRun.settings.RealText(value));
    // Dividing by the unit's factor brings the typed number back to millimetres. The fallback is
    // already in millimetres and must not be divided: 4 mm times 3.937 is 15.748, written as 16.
    const double millimetres = typed ? *typed / mRun.unit.factor : kHeightFallback;
    return millimetres * mUnits;
  }
  double Height(int textStyle) const { return mRun.TextHeight(textStyle) * mUnits; }
  void WritePin(std::string& file, const SymbolPin& pin) const;

  // Held by reference, so the run has to outlive the writer.
  const ExpeditionRun& mRun;
  double mUnits = kSymbolUnits;
  std::optional<double> mPinNameHeight;
  std::optional<double> mPinDesHeight;
};

void SymbolWriter::WritePin(std::string& file, const SymbolPin& pin) const {
  const double s = mUnits;
  // std::cos and std::sin take radians, the library keeps degrees.
  const double radians = static_cast<double>(pin.rotation) * std::numbers::pi / 180;
  // The second point is worked out in millimetres and scaled afterwards, so each number is rounded
  // just once, by the format. A pin at 0, 0 with length 5.08 and rotation 0 ends at x = -5.08,
  // which is -20 units; with rotation 180 it ends at 20.
  AppendFormat(file, "P %i %.0f %.0f %.0f %.0f 0 %i 0\r\n", pin.pinNum, pin.x * s, pin.y * s,
               (pin.x - pin.pinLength * std::cos(radians)) * s,
               (pin.y - pin.pinLength * std::sin(radians)) * s, SideCode(pin.rotation));
  const int nameOrientation = OrientationCode(pin.nameRotation);
  const int nameJustification = JustificationCode(pin.nameJustify, pin.nameFlipped);
  // The forced height is already in symbol units, as is the result of Height, so neither is scaled
  // again here.
  AppendFormat(file, "L %.0f %.0f %.0f %i %i 1 %u 0 %s\r\n", pin.nameX * s, pin.nameY * s,
               mPinNameHeight.value_or(Height(pin.nameTextStyle)), nameOrientation,
               nameJustification, pin.dispPinName, pin.pinName);
  const double desHeight = mPinDesHeight.value_or(Height(pin.desTextStyle));
  AppendFormat(file, "A %.0f %.0f %.0f %i %i 0 Pin Type=\r\n", pin.desX * s, pin.desY * s,
               desHeight, nameOrientation, nameJustification);
  AppendFormat(file, "A %.0f %.0f %.0f %i %i %u Pin Number=%s\r\n", pin.desX * s, pin.desY * s,
               desHeight, OrientationCode(pin.desRotation),
               JustificationCode(pin.desJustify, pin.desFlipped), pin.dispPinDes ? 3 : 0,
               pin.desText);
}

// The symbol's position in the library is also the key under which its pins, lines and other items
// are found. Records of one kind follow each other in the order of that index. Polygons get no
// record; WriteSymbolFiles reports their number instead.
std::string SymbolWriter::Build(int symbolIndex) const {
  std::string file;
  const Library& library = mRun.library;
  const KeyIndexes& keys = library.keys;
  const Symbol& symbol = library.symbols[static_cast<std::size_t>(symbolIndex)];
  const double s = mUnits;
  AppendFormat(file, "V 51\r\nK 123456789012 %s\r\nY %i\r\n", symbol.name,
               static_cast<int>(symbol.content));
  if (symbol.minX > symbol.maxX || symbol.minY > symbol.maxY) {
    // Nothing widened the box: an inverted one would be drawn outside in.
    file.append("D 0 0 0 0\r\n");
  } else {
    AppendFormat(file, "D %.0f %.0f %.0f %.0f\r\n", symbol.minX * s, symbol.minY * s,
                 symbol.maxX * s, symbol.maxY * s);
  }
  AppendFormat(file, "Z 10\r\ni %i\r\n", symbol.pinCount);
  for (const int index : keys.symbolPins.Find(symbolIndex)) {
    WritePin(file, library.symbolPins[static_cast<std::size_t>(index)]);
  }
  for (const int index : keys.symbolLines.Find(symbolIndex)) {
    const Line& line = library.symbolLines[static_cast<std::size_t>(index)];
    AppendFormat(file, "l 2 %.0f %.0f %.0f %.0f\r\n", line.x1 * s, line.y1 * s, line.x2 * s,
                 line.y2 * s);
  }
  for (const int index : keys.symbolCircles.Find(symbolIndex)) {
    const Circle& circle = library.symbolCircles[static_cast<std::size_t>(index)];
    const double left = (circle.centerX - circle.radius) * s;
    const double right = (circle.centerX + circle.radius) * s;
    const double y = circle.centerY * s;
    // A circle goes out as an arc through three points whose start and end are the same, with the
    // opposite side as the middle point. With 4 units per mm, centre 10, 5 and radius 2 it becomes
    // "a 48 20 32 20 48 20".
    AppendFormat(file, "a %.0f %.0f %.0f %.0f %.0f %.0f\r\n", right, y, left, y, right, y);
  }
  for (const int index : keys.symbolArcs.Find(symbolIndex)) {
    const SymbolArc& arc = library.symbolArcs[static_cast<std::size_t>(index)];
    AppendFormat(file, "a %.0f %.0f %.0f %.0f %.0f %.0f\r\n", arc.startX * s, arc.startY * s,
                 arc.midX * s, arc.midY * s, arc.endX * s, arc.endY * s);
  }
  for (const int index : keys.symbolTexts.Find(symbolIndex)) {
    const Text& text = library.symbolTexts[static_cast<std::size_t>(index)];
    AppendFormat(file, "T %.0f %.0f %.0f %i %i %s\r\n", text.x * s, text.y * s,
                 Height(text.textStyle), OrientationCode(text.rotation),
                 JustificationCode(text.justify), text.text);
  }
  for (const int index : keys.symbolAttrs.Find(symbolIndex)) {
    const Attr& attr = library.symbolAttrs[static_cast<std::size_t>(index)];
    // Visibility is part of the record: 3 for a shown attribute, 0 for a hidden one, so hidden
    // attributes are written as well.
    AppendFormat(file, "U %.0f %.0f %.0f %i %i %i %s=%s\r\n", attr.x * s, attr.y * s,
                 Height(attr.textStyle), OrientationCode(attr.rotation),
                 JustificationCode(attr.justify), attr.visible ? 3 : 0, attr.name, attr.value);
  }
  file += "E\r\n";
  return file;
}

}  // namespace

ExportResult WriteSymbolFiles(ExpeditionRun& run) {
  OutputFolder& output = run.job.output;
  Progress& progress = run.job.progress;
  const std::string folder = run.SafeName(run.FilteredStem("_Symbols"), {});
  progress.SetStatusText("Формирование набора файлов УГО.");
  progress.Repaint();
  run.log.Section("УГО:");
  // A folder that cannot be made is not reported here: creating its first file then fails.
  (void)output.CreateFolder(folder);

  // Made once for all symbols, so the settings are read and the typed heights parsed a single
  // time. The callbacks refer to it, to checked and to outcome, which live until the function
  // returns.
  const SymbolWriter writer(run);
  const std::vector<Symbol>& symbols = run.library.symbols;
  // The indexes are gathered first because OrderedMap counts from 0 without gaps: k is a place in
  // this list, checked[k] the symbol's place in the library.
  std::vector<int> checked;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (run.selection.SymbolChecked(i)) {
      checked.push_back(static_cast<int>(i));
    }
  }
  ExportResult outcome = ExportOutcome::Finished;
  OrderedMap(
      run.pool, checked.size(), [&](std::size_t k) { return writer.Build(checked[k]); },
      [&](std::size_t k, std::string&& text) {
        const auto i = static_cast<std::size_t>(checked[k]);
        const Symbol& symbol = symbols[i];
        const std::string fileName = run.SafeName(run.fileNames.Apply(symbol.name), ".1");
        const std::string relative = folder + "/" + fileName;
        // Asked before Create, so that two symbols whose names become equal after filtering do not
        // raise the question about an existing file. The later symbol is logged and not counted as
        // written, but progress still moves on.
        if (const auto earlier = output.WrittenBy(relative)) {
          // This run's own file of that name stays as it was written.
          run.LogNameTaken(symbol.name, Utf8ToCp1251(fileName), Utf8ToCp1251(*earlier));
          progress.StepProgress();
          return true;
        }
        const std::string question = Sprintf("Файл \"%s\" уже существует!", fileName);
        const std::string cannotCreate = "Не удалось создать файл: " + output.DisplayPath(relative);
        auto created = output.Create({relative, question, cannotCreate, Cp1251ToUtf8(symbol.name)});
        // Create has three results: an error, no file because the person refused, or an open file.
        // The error has to be tested first, since the value may be read only when there is none.
        if (!created) {
          outcome = std::unexpected(std::move(created.error()));
          return false;
        }
        if (!*created) {
          outcome = ExportOutcome::Refused;
          return false;
        }
        OutputFile& file = **created;
        file.Write(text);
        // The log line is made here rather than in Build, which runs on the pool and has no access
        // to the log's order.
        if (const auto polygons = run.library.keys.symbolPolys.Find(static_cast<ItemKey>(i));
            !polygons.empty()) {
          run.log.LogMessage("%i:\tУГО \"%s\": не записаны многоугольники (%i).\r\n", symbol.name,
                             polygons.size());
        }
        progress.StepProgress();
        ++run.symbolsWritten;
        // Closing can still fail, so the line saying that the symbol was written comes after it.
        if (auto closed = file.Close(); !closed) {
          outcome = std::unexpected(std::move(closed.error()));
          return false;
        }
        run.LogWritten(run.symbolsWritten, symbol.name);
        return true;
      },
      kRecordWindow);
  return outcome;
}

}  // namespace lorventa::expedition
