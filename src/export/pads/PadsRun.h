#pragma once
// What the three PADS writers share within one run: the library and check marks they read, the
// log and progress they report to, the counters of the closing text, the timestamp of the file
// being written, and the small conversions all three formats use.

#include "core/MessageLog.h"
#include "core/Progress.h"
#include "core/ThreadPool.h"
#include "export/common/ExportJob.h"
#include "library/Library.h"
#include "library/Selection.h"
#include "settings/Settings.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorventa::pads {

// Mils per millimetre; the .c file uses 40 instead when a 2.5 mm grid is to become 100 mil.
constexpr double kMilPerMm = 39.37007874015748;
constexpr double kGridSymbolScale = 40;

struct PadsRun {
  const Library& library;
  const Selection& selection;
  const Settings& settings;
  MessageLog& log;
  Progress& progress;
  std::function<std::time_t()> clock;
  ThreadPool& pool;  // builds the records of each file

  std::string timestamp = {};  // of the file being written
  int schematicDecals = 0;
  int pcbDecals = 0;
  int partTypes = 0;

  // "%i.%02i.%02i.%02i.%02i.%02i" of the local time now; every record of the file carries it.
  void TakeTimestamp();
};

// The .d file's multiplier and the unit letter of the .d and .p headers, by PS_Units: "мм" writes
// millimetres ("M"), "mil" mils ("I").
double PcbScale(const Settings& settings);
char UnitLetter(const Settings& settings);

// The product truncated toward zero, as the formats write "integer" values; NaN gives 0 and
// values beyond the 64-bit range stop at its ends.
std::int64_t Truncated(double value);

// (j - 1) mod 3 + ((j - 1) div 3) * 16: LowerLeft 0 ... UpperRight 34.
int JustificationCode(Justification justify);

// A real length setting in millimetres; fallback when its text is no number.
double LengthSetting(const Settings& settings, RealSetting key, double fallback);

// The text style of an index, or an empty style for an index outside the table.
const TextStyle& StyleAt(const Library& library, int textStyle);

// Names, designators and pin names are bare fields of blank-separated records: a blank or TAB in
// one would shift every later field, so it becomes '_'. Decal names also lose ':', which
// separates the decals of a part type.
std::string BareField(std::string_view name);
std::string DecalField(std::string_view name);
// "cell.graphic" as the .d file names a decal and the .p file refers to it.
std::string DecalName(std::string_view cell, std::string_view graphic);

// The fields of one item (a symbol, a decal, a part type), remembering the first that had to
// change so that the item logs it once.
class ItemFields {
 public:
  std::string Bare(std::string_view name) { return Note(name, BareField(name)); }
  std::string Decal(std::string_view cell, std::string_view graphic);

  struct Change {
    std::string original;
    std::string written;
  };
  const std::optional<Change>& FirstChange() const { return mFirst; }

 private:
  std::string Note(std::string_view original, std::string written);

  std::optional<Change> mFirst;
};

}  // namespace lorventa::pads
