/*
 * Writes the checked pad styles as three sections: pads, holes, and the padstacks that refer to
 * both by name. One pass over the styles settles which are written, collects their pad records and
 * keeps each one's index and timestamp. Holes and padstacks are then made from that kept list, so
 * the sections agree on the styles. The references are plain names, so a pad name must go through
 * padNames and a hole name through HoleName wherever it is written.
 */
#include "export/expedition/PadstackLibrary.h"

#include "core/Printf.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace lorventa::expedition {
namespace {

constexpr std::string_view kNoPad = "(No Pad)";

// A pad or hole record, kept until all are known: they are written sorted and once per name.
struct NamedRecord {
  std::string name;
  std::string text;
};

// A style that gets its padstack, with the moment it was processed.
struct WrittenStyle {
  int style;
  std::string timestamp;
};

// The diameter in hundredths of a millimetre, rounded and padded to three digits, then the kind
// mark: 0.8 with the mark v gives d080v. The name doesn't depend on the output unit. Hole records
// and padstacks both take it from here, which keeps the reference intact.
std::string HoleName(const PadStyle& style) {
  return Sprintf("d%03.0f%s", style.holeDiam * 100, style.kindMark);
}

// The record of one shape; nullopt for a shape word this format has no pad for.
std::optional<std::string> PadRecord(const PadShape& shape,
                                     const std::string& name,
                                     const std::string& timestamp,
                                     double factor) {
  const double w = shape.width * factor;
  const double h = shape.height * factor;
  std::string text = Sprintf(".PAD \"%s\"\r\n", name);
  const std::string_view type = shape.shapeType;
  // Equality is tested on the stored sizes, before the unit factor. An MtHole is round whatever
  // its height, and only its width is written.
  if ((type == "Ellipse" && shape.width == shape.height) || type == "MtHole") {
    AppendFormat(text, "..ROUND\r\n...DIAMETER %g\r\n", w);
  } else if (type == "Ellipse" || type == "Oval") {
    AppendFormat(text, "..OBLONG\r\n...WIDTH %g\r\n...HEIGHT %g\r\n", w, h);
  } else if (type == "Rect") {
    AppendFormat(text, "..RECTANGLE\r\n...WIDTH %g\r\n...HEIGHT %g\r\n", w, h);
  } else if (type == "RndRect") {
    // A quarter of the shorter side, then converted: 2 by 1 mm gives a radius of 0.25 mm.
    const double radius = std::min(shape.width, shape.height) / 4 * factor;
    AppendFormat(text,
                 "..RADIUS_CORNER_RECTANGLE\r\n...WIDTH %g\r\n...HEIGHT %g\r\n...RADIUS %g\r\n", w,
                 h, radius);
  } else {
    return std::nullopt;
  }
  AppendFormat(text,
               "..TIMESTAMP \"%s\"\r\n..PAD_OPTIONS USER_GENERATED_NAME\r\n..OFFSET (0, 0)\r\n\r\n",
               timestamp);
  return text;
}

std::string HoleRecord(const PadStyle& style, const std::string& timestamp, double factor) {
  // An unmarked hole counts as plated, as does one whose mark starts with v; any other mark makes
  // it NON_PLATED.
  const bool plated = style.kindMark.empty() || style.kindMark.front() == 'v';
  return Sprintf(
      ".HOLE \"%s\"\r\n..ROUND\r\n...DIAMETER %g\r\n..TIMESTAMP \"%s\"\r\n..HOLE_OPTIONS %s "
      "DRILLED USER_GENERATED_NAME\r\n..DEPTH_ASSIGNMENT_METHOD THROUGH_HOLE\r\n..DRILL_SYMBOL\r\n"
      "...ASSIGN_DURING_OUTPUT\r\n....SIZE %g\r\n\r\n",
      HoleName(style), style.holeDiam * factor, timestamp, plated ? "PLATED" : "NON_PLATED",
      style.holeDiam * factor);
}

// Ascending byte order of the texts; of several records of one name the first in that order.
void WriteOncePerName(OutputFile& file, std::vector<NamedRecord>& records) {
  // Each text starts with its name, so records of one name come together and differ first in
  // shape: OBLONG goes before ROUND. With equal shape and sizes the timestamp decides, and the
  // earliest record is kept.
  std::sort(records.begin(), records.end(),
            [](const NamedRecord& a, const NamedRecord& b) { return a.text < b.text; });
  // The set holds views into the records' names, so the records must not move or change from here
  // on.
  std::unordered_set<std::string_view> written;
  for (const NamedRecord& record : records) {
    if (written.insert(record.name).second) {
      file.Write(record.text);
    }
  }
}

void WritePadstack(OutputFile& file,
                   const PadStyle& style,
                   const std::string& timestamp,
                   const ExpeditionRun& run) {
  const NameFilter& names = run.padNames;
  const double factor = run.unit.factor;
  const char* type = "PIN_SMD";
  if (style.holeDiam != 0) {
    type = !style.kindMark.empty() && style.kindMark.front() == 'v' ? "VIA" : "PIN_THROUGH";
  }
  file.Format(
      ".PADSTACK \"%s\"\r\n..PADSTACK_TYPE %s\r\n..TIMESTAMP \"%s\"\r\n..TECHNOLOGY "
      "\"(Default)\"\r\n...TECHNOLOGY_OPTIONS NONE\r\n",
      names.Apply(style.name), type, timestamp);
  const std::string top = names.Apply(style.shapes[kTopShape].shapeName);
  file.Format("...TOP_PAD \"%s\"\r\n", top);
  if (style.holeDiam == 0) {
    // A surface padstack uses its top pad on both sides.
    file.Format("...BOTTOM_PAD \"%s\"\r\n\r\n", top);
    return;
  }
  file.Format("...INTERNAL_PAD \"%s\"\r\n", names.Apply(style.shapes[kInnerShape].shapeName));
  file.Format("...BOTTOM_PAD \"%s\"\r\n...HOLE_NAME \"%s\"\r\n....OFFSET (%g, %g)\r\n\r\n",
              names.Apply(style.shapes[kBottomShape].shapeName), HoleName(style),
              style.holeOffsetX * factor, style.holeOffsetY * factor);
}

}  // namespace

ExportResult WritePadstackLibrary(ExpeditionRun& run) {
  auto output = run.OpenHkp("_Pad", "Формирование файла КП.", "КП:");
  if (!output) {
    return std::unexpected(std::move(output.error()));
  }
  if (!output->file) {
    return ExportOutcome::Refused;
  }
  OutputFile& file = *output->file;
  Progress& progress = run.job.progress;

  const HkpDate date = HkpDateOf(run.Now());
  file.Write(
      ".FILETYPE PADSTACK_LIBRARY\r\n.VERSION \"02.10\"\r\n.SCHEMA_VERSION 20\r\n.CREATOR "
      "\"Lorventa\"\r\n");
  file.Format(".DATE \"%s, %s %02i, %i %02i:%02i %s\"\r\n\r\n", date.weekday, date.month, date.day,
              date.year, date.hour, date.minute, date.meridiem);
  file.Format(".UNITS %s\r\n\r\n", run.unit.keyword);

  const std::vector<PadStyle>& styles = run.library.padStyles;
  std::vector<NamedRecord> pads;
  std::vector<WrittenStyle> written;
  NameRegister padstackNames;
  for (std::size_t i = 0; i < styles.size(); ++i) {
    if (!run.selection.PadStyleChecked(i)) {
      continue;
    }
    const PadStyle& style = styles[i];
    std::string timestamp = HkpTimestamp(run.Now());
    std::string padstack = run.padNames.Apply(style.name);
    // The first style with a filtered name wins. A later one is dropped before its pads are
    // collected, so it adds nothing to the three sections, but it still counts as a progress step.
    if (const std::string* earlier = padstackNames.Claim(padstack, style.name)) {
      run.LogNameTaken(style.name, padstack, *earlier);
      progress.StepProgress();
      continue;
    }
    int unknownShapes = 0;
    for (const PadShapeSlot slot : {kTopShape, kBottomShape, kInnerShape}) {
      const PadShape& shape = style.shapes[slot];
      // The unfiltered name is compared. Such a slot gets no pad record, though WritePadstack may
      // still write its name.
      if (shape.shapeName == kNoPad) {
        continue;
      }
      std::string name = run.padNames.Apply(shape.shapeName);
      // A shape without a record is only counted: the style stays in the output, and the log gets
      // one line for all its unknown shapes.
      if (auto text = PadRecord(shape, name, timestamp, run.unit.factor)) {
        pads.push_back({std::move(name), std::move(*text)});
      } else {
        ++unknownShapes;
      }
    }
    if (unknownShapes > 0) {
      run.log.LogMessage("%i:\tКП \"%s\": не записаны площадки неизвестной формы (%i).\r\n",
                         style.name, unknownShapes);
    }
    ++run.padStylesWritten;
    run.LogWritten(run.padStylesWritten, style.name);
    progress.StepProgress();
    // The timestamp is moved out last, after the pad records have copied it into their texts.
    written.push_back({static_cast<int>(i), std::move(timestamp)});
  }
  WriteOncePerName(file, pads);
  pads = {};
  file.Format(".UNITS %s\r\n\r\n", run.unit.keyword);

  std::vector<NamedRecord> holes;
  for (const WrittenStyle& entry : written) {
    const PadStyle& style = styles[static_cast<std::size_t>(entry.style)];
    if (style.holeDiam != 0) {
      holes.push_back({HoleName(style), HoleRecord(style, entry.timestamp, run.unit.factor)});
    }
  }
  WriteOncePerName(file, holes);
  holes = {};
  file.Format(".UNITS %s\r\n\r\n", run.unit.keyword);

  // Padstacks keep the library's order and need no second duplicate check, since Claim let each
  // filtered name through once.
  for (const WrittenStyle& entry : written) {
    WritePadstack(file, styles[static_cast<std::size_t>(entry.style)], entry.timestamp, run);
  }
  if (auto closed = run.CloseHkp(*output, HkpFile::Padstacks); !closed) {
    return std::unexpected(std::move(closed.error()));
  }
  return ExportOutcome::Finished;
}

}  // namespace lorventa::expedition
