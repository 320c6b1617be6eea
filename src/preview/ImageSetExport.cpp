#include "preview/ImageSetExport.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "core/Printf.h"
#include "core/ThreadPool.h"
#include "export/common/OutputNames.h"
#include "preview/CellRenderer.h"
#include "preview/SymbolRenderer.h"
#include "settings/TargetSettings.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// One picture as drawn and encoded on any thread, waiting for its turn to become a file.
struct DrawnPicture {
  PictureGeometry geometry;
  std::optional<std::string> bytes;  // nullopt: the writer could not encode it
};

// Measures, draws and encodes on the picture's own writer, which is dropped here, on the thread
// that drew with it; without one, on the export's writer.
template <class Picture, class Draw>
DrawnPicture Drawn(std::unique_ptr<ImageWriter> own,
                   ImageWriter& shared,
                   const std::string& format,
                   const std::function<Picture(TextMeasure&)>& layOut,
                   const Draw& draw) {
  ImageWriter& writer = own ? *own : shared;
  const Picture picture = layOut(writer);
  DrawnPicture drawn{picture.geometry, std::nullopt};
  const std::unique_ptr<RasterImage> image =
      writer.CreateImage(std::max(picture.ImageWidth(), 1), std::max(picture.ImageHeight(), 1));
  draw(*image, picture);
  drawn.bytes = image->Encode(format);
  return drawn;
}

// Creates the file (asking about one that was there before) and writes the picture into it.
// false: the person answered Нет.
std::expected<bool, Fatal> WriteImage(ExportJob& job,
                                      const ImageName& name,
                                      const std::string& item,
                                      const DrawnPicture& picture) {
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
  if (!picture.bytes) {
    return std::unexpected(
        Fatal{Sprintf("Не удалось записать файл \"%s\"!", (*file)->DisplayPath())});
  }
  (*file)->Write(*picture.bytes);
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

  // The pictures are drawn on the job's threads, each on a writer of its own, and become files
  // in their order on this one, which alone names them, asks about them and logs them. At most
  // two pictures per thread wait for their turn.
  // A writer that cannot lend one writer per picture draws them one after another here.
  ThreadPool pool(writer.ForPicture() ? job.threads : 1);
  const MapWindow window{.grain = 1, .ahead = 2 * static_cast<std::size_t>(pool.Threads())};
  std::optional<Fatal> failure;
  bool refused = false;
  // Ends the map after a picture that could not become its file.
  const auto written = [&](std::expected<bool, Fatal>&& outcome) {
    if (!outcome) {
      failure = std::move(outcome.error());
      return false;
    }
    refused = !*outcome;
    return *outcome;
  };

  struct CellImage {
    std::size_t cell;
    int graphic;
    bool lastOfCell;
  };
  std::vector<CellImage> cellImages;
  for (std::size_t c = 0; c < library.cells.size(); ++c) {
    if (!job.selection.CellChecked(c)) {
      continue;
    }
    const int graphics = NamedGraphicCount(library.cells[c]);
    for (int g = 0; g < graphics; ++g) {
      cellImages.push_back({c, g, g + 1 == graphics});
    }
    if (graphics == 0) {
      cellImages.push_back({c, -1, true});
    }
  }
  int cellImageCount = 0;
  PreparedOrderedMap(
      pool, cellImages.size(), [&](std::size_t) { return writer.ForPicture(); },
      [&](std::size_t k, std::unique_ptr<ImageWriter>& apart) {
        const CellImage image = cellImages[k];
        if (image.graphic < 0) {
          return DrawnPicture{};
        }
        return Drawn<CellPicture>(
            std::move(apart), writer, format,
            [&](TextMeasure& measure) {
              return LayOutCell(library, settings, image.cell, image.graphic, RenderMode::File,
                                kFilePixelsPerInch, measure);
            },
            [&](Canvas& canvas, const CellPicture& picture) {
              DrawCell(canvas, library, settings, picture);
            });
      },
      [&](std::size_t k, DrawnPicture&& picture) {
        const CellImage image = cellImages[k];
        if (image.graphic >= 0) {
          const Cell& cell = library.cells[image.cell];
          const std::string& graphicName =
              cell.graphics[static_cast<std::size_t>(image.graphic)].name;
          const std::string described = Utf8ToCp1251("корпус \"") + cell.name
                                        + Utf8ToCp1251("\", графика \"") + graphicName + "\"";
          const ImageName name = names.For(cellFolder, cell.name + "." + graphicName, described);
          LogCapped(log, described, picture.geometry);
          if (!written(WriteImage(job, name, described, picture))) {
            return false;
          }
          ++cellImageCount;
          log.LogMessage("%i:\t%i:\t%s\r\n", cellImageCount,
                         Utf8ToCp1251(job.output.DisplayPath(name.relative)));
        }
        if (image.lastOfCell) {
          progress.StepProgress();
          progress.Repaint();
        }
        return true;
      },
      window);
  if (failure) {
    return std::unexpected(std::move(*failure));
  }
  if (refused) {
    return ExportOutcome::Refused;
  }

  const std::string symbolFolder = base + "/" + std::string(kSymbolFolder);
  if (auto made = job.output.CreateFolder(symbolFolder); !made) {
    return std::unexpected(made.error());
  }
  log.WriteText("\r\n\tУГО:\r\n");

  std::vector<std::size_t> symbols;
  for (std::size_t s = 0; s < library.symbols.size(); ++s) {
    if (job.selection.SymbolChecked(s)) {
      symbols.push_back(s);
    }
  }
  int symbolImageCount = 0;
  PreparedOrderedMap(
      pool, symbols.size(), [&](std::size_t) { return writer.ForPicture(); },
      [&](std::size_t k, std::unique_ptr<ImageWriter>& apart) {
        return Drawn<SymbolPicture>(
            std::move(apart), writer, format,
            [&](TextMeasure&) {
              return LayOutSymbol(library, settings, symbols[k], RenderMode::File,
                                  kFilePixelsPerInch);
            },
            [&](Canvas& canvas, const SymbolPicture& picture) {
              DrawSymbol(canvas, library, settings, picture);
            });
      },
      [&](std::size_t k, DrawnPicture&& picture) {
        const Symbol& symbol = library.symbols[symbols[k]];
        const std::string described = Utf8ToCp1251("УГО \"") + symbol.name + "\"";
        const ImageName name = names.For(symbolFolder, symbol.name, described);
        LogCapped(log, described, picture.geometry);
        if (!written(WriteImage(job, name, described, picture))) {
          return false;
        }
        ++symbolImageCount;
        log.LogMessage("%i:\t%i:\t%s\r\n", symbolImageCount,
                       Utf8ToCp1251(job.output.DisplayPath(name.relative)));
        progress.StepProgress();
        progress.Repaint();
        return true;
      },
      window);
  if (failure) {
    return std::unexpected(std::move(*failure));
  }
  if (refused) {
    return ExportOutcome::Refused;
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
