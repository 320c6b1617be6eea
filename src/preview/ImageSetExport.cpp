#include "preview/ImageSetExport.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "core/Printf.h"
#include "export/common/OutputNames.h"
#include "preview/CellRenderer.h"
#include "preview/SymbolRenderer.h"
#include "settings/TargetSettings.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

namespace lorventa {
namespace {

constexpr std::string_view kCellFolder = "Корпуса";
constexpr std::string_view kSymbolFolder = "УГО";

// SS_FileExt as the writer can honour it; anything else is written as bmp, which is said once.
std::string ImageFormat(const Settings& settings, ImageWriter& writer, MessageLog& log) {
  std::string format;
  for (const char c : settings.Text(TextSetting::SS_FileExt)) {
    if (c != ' ' && !(c == '.' && format.empty())) {
      format.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  if (format.empty() || format == "bmp") {
    return "bmp";
  }
  if (!writer.CanWrite(format)) {
    log.LogMessage(
        "%i:\tИзображения в формате \"%s\" записать нельзя: они записаны в формате "
        "bmp.\r\n",
        format);
    return "bmp";
  }
  return format;
}

struct ImageName {
  std::string relative;  // in the output folder, UTF-8
  std::string shown;     // the unfiltered file name, for the overwrite question (UTF-8)
};

class ImageNames {
 public:
  ImageNames(const Settings& settings, OutputFolder& output, MessageLog& log, std::string format)
      : mFilter(settings.Table(kImageFileNameFilter)),
        mOutput(output),
        mLog(log),
        mFormat(std::move(format)) {}

  // The folder of the set: the chosen name through the filter, made safe.
  std::string Folder(std::string_view baseNameUtf8) {
    const std::string stem = mFilter.Apply(Utf8ToCp1251(baseNameUtf8));
    return Safe(stem, "");
  }

  // item is what the picture shows, in CP1251, for the log.
  ImageName For(std::string_view folder, const std::string& stemCp1251, const std::string& item) {
    // The whole name goes through the filter, extension included; it keeps its length, so the
    // extension is where it was.
    const std::string whole = mFilter.Apply(stemCp1251 + "." + mFormat);
    const std::string stem = whole.substr(0, stemCp1251.size());
    const std::string suffix = Cp1251ToUtf8(std::string_view(whole).substr(stemCp1251.size()));
    ImageName name;
    name.shown = Cp1251ToUtf8(stemCp1251 + "." + mFormat);
    const std::string first = std::string(folder) + "/" + Safe(stem, suffix);
    const auto earlier = mOutput.WrittenBy(first);
    if (!earlier) {
      name.relative = first;
      return name;
    }
    // Each repeat of a name tries on from the last number it used, so many cells of one name cost
    // one look-up each.
    int& repeat = mRepeats.try_emplace(first, 1).first->second;
    do {
      ++repeat;
      name.relative = std::string(folder) + "/" + Safe(stem, Sprintf("~%i", repeat) + suffix);
    } while (mOutput.WrittenBy(name.relative));
    mLog.LogMessage(
        "%i:\tИмя файла \"%s\" совпало у двух изображений: %s и %s. Второе записано "
        "в файл \"%s\".\r\n",
        Utf8ToCp1251(mOutput.DisplayPath(first)), Utf8ToCp1251(*earlier), item,
        Utf8ToCp1251(mOutput.DisplayPath(name.relative)));
    return name;
  }

 private:
  std::string Safe(std::string_view stem, std::string_view suffix) {
    OutputName safe = SafeOutputName(stem, suffix);
    if (safe.cut) {
      mLog.LogMessage("%i:\tИмя файла \"%s\" слишком длинное и сокращено до \"%s\".\r\n",
                      std::string(stem) + Utf8ToCp1251(suffix), Utf8ToCp1251(safe.name));
    }
    return std::move(safe.name);
  }

  NameFilter mFilter;
  OutputFolder& mOutput;
  MessageLog& mLog;
  std::string mFormat;
  std::unordered_map<std::string, int> mRepeats;
};

// Creates the file (asking about one that was there before), draws the picture and writes it.
// false: the person answered Нет.
std::expected<bool, Fatal> WriteImage(ExportJob& job,
                                      ImageWriter& writer,
                                      const ImageName& name,
                                      const std::string& format,
                                      const std::string& item,
                                      int width,
                                      int height,
                                      const std::function<void(Canvas&)>& draw) {
  const std::string question = Sprintf("Файл \"%s\" уже существует!", name.shown);
  const std::string cannotCreate =
      Sprintf("Не удалось создать файл \"%s\"!", job.output.DisplayPath(name.relative));
  const std::string itemUtf8 = Cp1251ToUtf8(item);
  auto file = job.output.Create({name.relative, question, cannotCreate, itemUtf8});
  if (!file) {
    return std::unexpected(file.error());
  }
  if (!*file) {
    return false;
  }
  const std::unique_ptr<RasterImage> image =
      writer.CreateImage(std::max(width, 1), std::max(height, 1));
  draw(*image);
  const std::optional<std::string> bytes = image->Encode(format);
  if (!bytes) {
    return std::unexpected(
        Fatal{Sprintf("Не удалось записать файл \"%s\"!", (*file)->DisplayPath())});
  }
  (*file)->Write(*bytes);
  if (auto closed = (*file)->Close(); !closed) {
    return std::unexpected(closed.error());
  }
  return true;
}

void LogCapped(MessageLog& log, const std::string& item, const PictureGeometry& geometry) {
  if (geometry.capped) {
    log.LogMessage(
        "%i:\tИзображение (%s) больше %i пикселей по стороне: масштаб уменьшен до %g "
        "пикселей на мм.\r\n",
        item, kFileLimit, geometry.scale);
  }
}

}  // namespace

ExportResult ExportImageSet(ExportJob& job, ImageWriter& writer) {
  const Library& library = job.library;
  const Settings& settings = job.settings;
  MessageLog& log = job.log;
  Progress& progress = job.progress;

  int checked = 0;
  for (std::size_t i = 0; i < library.cells.size(); ++i) {
    checked += job.selection.CellChecked(i) ? 1 : 0;
  }
  for (std::size_t i = 0; i < library.symbols.size(); ++i) {
    checked += job.selection.SymbolChecked(i) ? 1 : 0;
  }
  // A gauge of maximum 0 would show an endless "busy" state.
  progress.SetProgressMax(std::max(checked, 1));
  progress.SetProgressPosition(0);

  progress.SetStatusText("Формирование набора изображений элементов библиотеки.");
  progress.Repaint();
  log.Section("Формирование набора изображений элементов библиотеки.");
  const std::string format = ImageFormat(settings, writer, log);
  ImageNames names(settings, job.output, log, format);
  const std::string base = names.Folder(job.baseName);

  const std::string cellFolder = base + "/" + std::string(kCellFolder);
  if (auto made = job.output.CreateFolder(base); !made) {
    return std::unexpected(made.error());
  }
  if (auto made = job.output.CreateFolder(cellFolder); !made) {
    return std::unexpected(made.error());
  }
  log.WriteText("\r\nКорпуса:\r\n");

  int cellImageCount = 0;
  for (std::size_t c = 0; c < library.cells.size(); ++c) {
    if (!job.selection.CellChecked(c)) {
      continue;
    }
    const Cell& cell = library.cells[c];
    const int graphics = NamedGraphicCount(cell);
    for (int g = 0; g < graphics; ++g) {
      const std::string& graphicName = cell.graphics[static_cast<std::size_t>(g)].name;
      const std::string described = Utf8ToCp1251("корпус \"") + cell.name
                                    + Utf8ToCp1251("\", графика \"") + graphicName + "\"";
      const ImageName name = names.For(cellFolder, cell.name + "." + graphicName, described);
      const CellPicture picture =
          LayOutCell(library, settings, c, g, RenderMode::File, kFilePixelsPerInch, writer);
      LogCapped(log, described, picture.geometry);
      const auto written = WriteImage(
          job, writer, name, format, described, picture.ImageWidth(), picture.ImageHeight(),
          [&](Canvas& canvas) { DrawCell(canvas, library, settings, picture); });
      if (!written) {
        return std::unexpected(written.error());
      }
      if (!*written) {
        return ExportOutcome::Refused;
      }
      ++cellImageCount;
      log.LogMessage("%i:\t%i:\t%s\r\n", cellImageCount,
                     Utf8ToCp1251(job.output.DisplayPath(name.relative)));
    }
    progress.StepProgress();
    progress.Repaint();
  }

  const std::string symbolFolder = base + "/" + std::string(kSymbolFolder);
  if (auto made = job.output.CreateFolder(symbolFolder); !made) {
    return std::unexpected(made.error());
  }
  log.WriteText("\r\n\tУГО:\r\n");

  int symbolImageCount = 0;
  for (std::size_t s = 0; s < library.symbols.size(); ++s) {
    if (!job.selection.SymbolChecked(s)) {
      continue;
    }
    const Symbol& symbol = library.symbols[s];
    const std::string described = Utf8ToCp1251("УГО \"") + symbol.name + "\"";
    const ImageName name = names.For(symbolFolder, symbol.name, described);
    const SymbolPicture picture =
        LayOutSymbol(library, settings, s, RenderMode::File, kFilePixelsPerInch);
    LogCapped(log, described, picture.geometry);
    const auto written = WriteImage(
        job, writer, name, format, described, picture.ImageWidth(), picture.ImageHeight(),
        [&](Canvas& canvas) { DrawSymbol(canvas, library, settings, picture); });
    if (!written) {
      return std::unexpected(written.error());
    }
    if (!*written) {
      return ExportOutcome::Refused;
    }
    ++symbolImageCount;
    log.LogMessage("%i:\t%i:\t%s\r\n", symbolImageCount,
                   Utf8ToCp1251(job.output.DisplayPath(name.relative)));
    progress.StepProgress();
    progress.Repaint();
  }

  progress.SetStatusText("Набор изображений элементов библиотеки успешно сформирован.");
  progress.Repaint();
  const std::string summary = Sprintf("Сформировано %i изображений корпусов и %i изображений УГО.",
                                      cellImageCount, symbolImageCount);
  log.WriteText("\r\n" + summary + "\r\n");
  job.closingText = summary;
  return ExportOutcome::Finished;
}

}  // namespace lorventa
