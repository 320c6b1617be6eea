/*
 * Parses the converter's command line and runs it over one or more libraries. ParseConvertOptions
 * checks arguments and values; RunConvert settles how threads are shared and calls ConvertOne for
 * each library, which loads the settings, opens the library and then takes the pin, filter, export
 * and summary steps that were asked for. When libraries run side by side, each writes to its own
 * CapturedStreams, replayed afterwards one library at a time. Worse merges the exit codes of steps
 * and of runs into one.
 */
#include "cli/ConvertCommand.h"

#include "cli/CapturedStreams.h"
#include "core/ThreadPool.h"
#include "settings/IniFile.h"
#include "workflow/FilterCheck.h"
#include "workflow/OpenLibrary.h"
#include "workflow/PinNameAgreementCommand.h"
#include "workflow/SaveCommand.h"
#include "workflow/SettingsLocation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace lorventa::cli {
namespace {

constexpr const char* kVersion = "lorventa-convert 0.1.0";

constexpr unsigned kMostJobs = 1024;

// Has to agree with the branches of ParseConvertOptions that read a value: an option missing here
// would have --option=value refused and a separate value taken for a library.
bool TakesValue(const std::string& option) {
  return option == "--to" || option == "--out" || option == "--name" || option == "--settings"
         || option == "--overwrite" || option == "--check-filters" || option == "--jobs"
         || option == "-j";
}

// The whole text must be a decimal number in range: "8" gives 8, while "", "8x", "-1", "0" and
// "1025" give nothing.
std::optional<unsigned> JobsOf(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0 || jobs > kMostJobs) {
    return std::nullopt;
  }
  return jobs;
}

// "a, b или c": the names of the registered targets as the messages list them.
std::string TargetList(const SaveTargets& targets, const char* separator, const char* last) {
  std::string list;
  const auto entries = targets.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) {
      // Just the joint before the last name differs, so two names give "a или b" and a single name
      // stands bare.
      list += i + 1 == entries.size() ? last : separator;
    }
    list += entries[i].cliName;
  }
  return list;
}

// By the codes in the usage text, 3 and 5 give 5, while 1 and 5 give 1.
int Worse(int a, int b) {
  // A fatal condition outranks the rest; otherwise the larger code is the more specific one.
  if (a == kExitFatal || b == kExitFatal) {
    return kExitFatal;
  }
  return std::max(a, b);
}

void PrintSummary(std::FILE* out, const Document& document) {
  const Library& library = document.library;
  std::fprintf(out, "padStyles %zu\n", library.padStyles.size());
  std::fprintf(out, "textStyles %zu\n", library.textStyles.size());
  std::fprintf(out, "cells %zu\n", library.cells.size());
  std::fprintf(out, "symbols %zu\n", library.symbols.size());
  std::fprintf(out, "parts %zu\n", library.parts.size());
  std::fprintf(out, "messages %i\n", document.log.logBase + document.log.logCount);
}

// The desktop program's settings file, so that both programs convert alike: "lorventa.ini"
// beside the programs, or the user's configuration folder when that folder is not writable.
std::filesystem::path DesktopSettingsFile() {
  const std::filesystem::path executable = ExecutablePath();
  const std::filesystem::path folder =
      executable.has_parent_path() ? executable.parent_path() : std::filesystem::path(".");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Creating a file in a folder takes both the write and the search right, hence the two flags.
  // getenv returns null for an unset variable, and an empty text stands in for it.
  return SettingsFilePath(folder / "lorventa", ::access(folder.c_str(), W_OK | X_OK) == 0,
                          xdg != nullptr ? xdg : "", home != nullptr ? home : "");
}

// A name other than the two tested means Expedition; ParseConvertOptions has already refused names
// outside the three.
FilterTarget FilterTargetOf(const std::string& name) {
  if (name == "pads") {
    return FilterTarget::Pads;
  }
  if (name == "kicad") {
    return FilterTarget::Kicad;
  }
  return FilterTarget::Expedition;
}

// A board and its schematic usually share a stem (board.pcb, board.sch), so outside a .lia the
// whole file name is the base name, as it is for the log: the two exports never meet.
std::string DefaultBaseName(const std::filesystem::path& library) {
  std::string extension = library.extension().string();
  for (char& c : extension) {
    // tolower is defined only for values of unsigned char and EOF, and the bytes of a non-ASCII
    // name may be negative as plain char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The case of the extension does not matter: Board.LIA gives "Board", while board.pcb stays
  // "board.pcb".
  return extension == ".lia" ? library.stem().string() : library.filename().string();
}

// The export after reading: into --out (the library's folder by default), named --name (the
// library's name by default), with no dialog and no reminder.
int ExportOne(Document& document,
              const std::filesystem::path& library,
              const SaveTargetDescriptor& target,
              const ConvertOptions& options,
              TerminalHost& host,
              const ConvertStreams& streams) {
  SavePath path;
  // A bare file name has no parent path, and its folder is then the current one.
  path.folder = options.outDir.value_or(library.has_parent_path() ? library.parent_path()
                                                                  : std::filesystem::path("."));
  path.name = options.baseName.value_or(DefaultBaseName(library));
  std::error_code error;
  // The error is not read, because the is_directory test below decides for a folder that existed
  // before as well as for a new one.
  std::filesystem::create_directories(path.folder, error);
  if (!std::filesystem::is_directory(path.folder, error)) {
    std::fprintf(streams.err, "Не удалось создать папку \"%s\"!\n", path.folder.c_str());
    return kExitFatal;
  }
  BeginSaveCommand(document);
  const auto outcome = RunSaveCommand(document, host, target, path);
  // An outcome without a value is a failure with a message. One with a value tells how the export
  // ended, and Stopped and Refused are such endings too.
  if (!outcome) {
    std::fprintf(streams.err, "%s\n", outcome.error().message.c_str());
    return kExitFatal;
  }
  if (*outcome == ExportOutcome::Stopped) {
    return kExitFatal;  // the host has printed the export's error text
  }
  // A separate exit code tells the caller that an existing file stopped the export, not a failure.
  if (*outcome == ExportOutcome::Refused) {
    std::fprintf(streams.err, "Экспорт остановлен: файл \"%s\" уже существует.\n",
                 host.RefusedFile().c_str());
    return kExitRefusedOverwrite;
  }
  return kExitDone;
}

// How a batch shares its threads: libraries side by side, each export on its share.
struct Sharing {
  OverwritePolicy policy;
  unsigned sideBySide = 1;  // libraries converted at once
  unsigned perLibrary = 1;  // threads each library's commands build on
};

int ConvertOne(const std::filesystem::path& library,
               const ConvertOptions& options,
               const SaveTargets& targets,
               const ConvertStreams& streams,
               const Sharing& sharing) {
  // The settings, the reading and the commands below all report through this one host, and its
  // input is std::cin, so runs side by side must not ask questions.
  TerminalHost host(streams.out, streams.err, streams.interactive, options.quiet, sharing.policy,
                    std::cin);
  Document document;
  document.threads = sharing.perLibrary;
  document.settingsFile = options.settingsFile.value_or(DesktopSettingsFile());
  if (!LoadDocumentSettings(document, host)) {
    return kExitFatal;
  }
  const auto opened = OpenLibrary(document, library, host);
  if (!opened) {
    std::fprintf(streams.err, "%s: %s\n", library.c_str(), opened.error().message.c_str());
    return kExitFatal;
  }
  // A library read only in part keeps kExitReaderError and skips the pin, filter and export steps;
  // the summary is still printed if asked for.
  int exitCode = opened->complete ? kExitDone : kExitReaderError;
  // Comes before the filter check and the export, so that both work on the document as this step
  // leaves it.
  if (opened->complete && options.agreePins) {
    if (const auto agreed = LibValidateClick(document, host); !agreed) {
      std::fprintf(streams.err, "%s\n", agreed.error().message.c_str());
      return kExitFatal;
    }
  }
  if (opened->complete && options.checkFilters) {
    // A count above zero changes the exit code but does not stop the export. By the codes in the
    // usage text, 5 from here stays 5 after a refused export (4) and becomes 1 after a fatal one.
    if (RunFilterCheck(document, FilterTargetOf(*options.checkFilters), host) > 0) {
      exitCode = kExitCollisions;
    }
  }
  if (opened->complete && options.target) {
    // Find must not return null here; it does not when the options were parsed with the same
    // targets, since an unknown name is refused there.
    const int exported =
        ExportOne(document, library, *targets.Find(*options.target), options, host, streams);
    exitCode = Worse(exitCode, exported);
  }
  if (options.summary) {
    PrintSummary(streams.out, document);
  }
  return exitCode;
}

// For each library, the last library named before it whose run writes the same log file or,
// with an export, the same outputs (-1: none).
std::vector<int> EarlierRunsSharingFiles(const ConvertOptions& options,
                                         const SaveTargets& targets,
                                         const Settings& settings) {
  const SaveTargetDescriptor* target = options.target ? targets.Find(*options.target) : nullptr;
  // Two spellings of one path have to give one key, so the path is made absolute and links are
  // resolved in the part of it that exists. If that fails, the absolute form serves.
  auto where = [](const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).lexically_normal().string();
  };
  std::unordered_map<std::string, int> lastRun;
  std::vector<int> after(options.libraries.size(), -1);
  for (std::size_t i = 0; i < options.libraries.size(); ++i) {
    const std::filesystem::path& library = options.libraries[i];
    const std::filesystem::path folder =
        library.has_parent_path() ? library.parent_path() : std::filesystem::path(".");
    // The prefixes keep a log file and an export with the same path text from being taken for one
    // another.
    std::vector<std::string> keys{"log:" + where(LogFilePath(library))};
    if (target != nullptr) {
      const std::filesystem::path out = options.outDir.value_or(folder);
      const std::string base = options.baseName.value_or(DefaultBaseName(library));
      // --out and --name together give each library the same output key, so the runs then form a
      // single chain, one after another.
      keys.push_back("out:" + where(out) + "/" + OutputStem(*target, settings, base));
    }
    for (const std::string& key : keys) {
      // try_emplace leaves an existing entry alone, so entry->second is still the previous run
      // with this key, and only then is it replaced by i. If runs 0, 1 and 2 share a key, after
      // becomes -1, 0, 1.
      const auto [entry, added] = lastRun.try_emplace(key, static_cast<int>(i));
      if (!added) {
        after[i] = std::max(after[i], entry->second);
        entry->second = static_cast<int>(i);
      }
    }
  }
  return after;
}

}  // namespace

std::string ConvertUsage(const SaveTargets& targets) {
  std::string to = "  --to " + TargetList(targets, "|", "|");
  // Fills up to column 37, where the other descriptions start; a longer list of targets still
  // keeps one space before its description.
  to.resize(std::max<std::size_t>(to.size() + 1, 37), ' ');
  return "Использование: lorventa-convert [ПАРАМЕТРЫ] БИБЛИОТЕКА.lia [БИБЛИОТЕКА.lia ...]\n"
         "Читает библиотеки P-CAD 200x ASCII и выполняет над ними команды программы.\n"
         "\n"
         + to
         + "формат экспорта; без него библиотека только\n"
           "                                     читается, а результат выводится\n"
         "  --out ПАПКА                        папка результатов (по умолчанию папка библиотеки)\n"
         "  --name ИМЯ                         базовое имя результатов (по умолчанию имя "
         "библиотеки)\n"
         "  --settings ФАЙЛ                    файл настроек (по умолчанию файл программы)\n"
         "  --overwrite ask|all|never          существующие файлы: спросить (Да / Всё / Нет),\n"
         "                                     заменять все или остановиться на первом\n"
         "  --agree-pins                       согласовать имена пинов после чтения\n"
         "  --check-filters expedition|pads|kicad  проверить фильтры имён после чтения\n"
         "  -j, --jobs N                       сколько библиотек обрабатывать одновременно\n"
         "                                     и на скольких потоках (по умолчанию по числу\n"
         "                                     ядер); с --overwrite ask библиотеки идут по одной\n"
         "  --summary                          вывести количество элементов каждого вида\n"
         "  -q, --quiet                        не выводить итоговые сообщения\n"
         "  -h, --help                         эта справка\n"
         "      --version                      версия программы\n"
         "\n"
         "Коды завершения: 0 готово; 1 аварийная ошибка; 2 неверный вызов; 3 ошибка чтения\n"
         "библиотеки; 4 остановлено на существующем файле; 5 фильтры дают повторяющиеся имена.\n";
}

// Stops at the first mistake, with the text for the user in error and no options returned. Values
// are checked here, so the run can use them as they are. If an option with a value is repeated,
// the last one counts.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& arguments,
                                                  const SaveTargets& targets,
                                                  std::string& error) {
  ConvertOptions options;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    // A lone "-" and an empty argument count as library names, and so does whatever follows "--",
    // even with a leading dash.
    if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
      options.libraries.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyFiles = true;
      continue;
    }
    std::string value;
    const std::size_t equals = argument.find('=');
    bool hasValue = false;
    // Takes the joined form: -j8 gives -j with the value "8". A bare -j is too short to match and
    // reads the next argument instead, and --jobs does not begin with "-j". With -j=8 the value is
    // "=8", which JobsOf refuses.
    if (argument.size() > 2 && argument.rfind("-j", 0) == 0) {
      value = argument.substr(2);
      argument = "-j";
      hasValue = true;
    }
    // Splits at the first equals sign, so --out=a=b gives --out with "a=b". An empty value, as in
    // --name=, counts as given.
    if (!hasValue && argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
      hasValue = true;
    }
    if (TakesValue(argument) && !hasValue) {
      if (i + 1 >= arguments.size()) {
        error = "Параметру " + argument + " нужно значение.";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like: --name --quiet makes "--quiet" the base
      // name. The increment keeps the loop from reading it a second time.
      value = arguments[++i];
    } else if (!TakesValue(argument) && hasValue) {
      error = "Параметр " + argument + " не принимает значения.";
      return std::nullopt;
    }
    if (argument == "--to") {
      if (targets.Find(value) == nullptr) {
        // The message depends on the targets registered: with none, it says that export is
        // unavailable instead of listing names.
        error = "Неизвестный формат экспорта \"" + value + "\"";
        error += targets.Empty() ? ": экспорт в этой сборке недоступен."
                                 : ": ожидается " + TargetList(targets, ", ", " или ") + ".";
        return std::nullopt;
      }
      options.target = value;
    } else if (argument == "--out") {
      options.outDir = value;
    } else if (argument == "--name") {
      options.baseName = value;
    } else if (argument == "--settings") {
      options.settingsFile = value;
    } else if (argument == "--overwrite") {
      if (value == "ask") {
        options.overwrite = OverwritePolicy::Ask;
      } else if (value == "all") {
        options.overwrite = OverwritePolicy::All;
      } else if (value == "never") {
        options.overwrite = OverwritePolicy::Never;
      } else {
        error = "Неизвестное значение --overwrite \"" + value + "\": ожидается ask, all или never.";
        return std::nullopt;
      }
    } else if (argument == "--jobs" || argument == "-j") {
      const auto jobs = JobsOf(value);
      if (!jobs) {
        error = "Неверное число потоков \"" + value + "\": ожидается целое число от 1 до "
                + std::to_string(kMostJobs) + ".";
        return std::nullopt;
      }
      options.jobs = jobs;
    } else if (argument == "--agree-pins") {
      options.agreePins = true;
    } else if (argument == "--check-filters") {
      if (value != "expedition" && value != "pads" && value != "kicad") {
        error = "Неизвестный формат проверки фильтров \"" + value
                + "\": ожидается expedition, pads или kicad.";
        return std::nullopt;
      }
      options.checkFilters = value;
    } else if (argument == "--summary") {
      options.summary = true;
    } else if (argument == "-q" || argument == "--quiet") {
      options.quiet = true;
    } else if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else {
      error = "Неизвестный параметр " + argument + ".";
      return std::nullopt;
    }
  }
  // Help and version need no library, since RunConvert returns before it comes to the libraries.
  if (!options.help && !options.version && options.libraries.empty()) {
    error = "Не указана библиотека.";
    return std::nullopt;
  }
  return options;
}

int RunConvert(const ConvertOptions& options,
               const SaveTargets& targets,
               const ConvertStreams& streams) {
  if (options.help) {
    std::fputs(ConvertUsage(targets).c_str(), streams.out);
    return kExitDone;
  }
  if (options.version) {
    std::fprintf(streams.out, "%s\n", kVersion);
    return kExitDone;
  }
  Sharing sharing;
  // An explicit --overwrite wins. Without it an interactive run asks, and any other stops at an
  // existing file, as there is nobody to answer.
  sharing.policy = options.overwrite.value_or(streams.interactive ? OverwritePolicy::Ask
                                                                  : OverwritePolicy::Never);
  // This is the whole budget of threads, divided below between the libraries and the work inside
  // each.
  const unsigned jobs = options.jobs.value_or(ThreadPool::Cores());
  // Questions on one terminal come one library after another.
  if (sharing.policy != OverwritePolicy::Ask) {
    sharing.sideBySide =
        static_cast<unsigned>(std::min<std::size_t>(jobs, options.libraries.size()));
  }
  // Rounds down, but to no less than one: 8 jobs over 3 libraries give 3 side by side with 2
  // threads each, and 4 jobs over 10 give 4 with 1 each. When the policy is to ask, one library at
  // a time gets all 8.
  sharing.perLibrary = std::max(1u, jobs / std::max(sharing.sideBySide, 1u));
  int exitCode = kExitDone;
  // Runs that do not overlap can write straight to the caller's streams, so nothing is captured
  // and the output appears while the work goes on.
  if (sharing.sideBySide <= 1) {
    for (const auto& library : options.libraries) {
      exitCode = Worse(exitCode, ConvertOne(library, options, targets, streams, sharing));
    }
    return exitCode;
  }

  // A missing settings file is created by the first run that reads it: here, before the runs
  // read it side by side. Its filters also make the output names that runs may share.
  Settings settings;
  (void)LoadSettings(settings, options.settingsFile.value_or(DesktopSettingsFile()));
  // Runs that would write the same log or the same outputs go one after another, in the order
  // named, as they would on one thread.
  const std::vector<int> after = EarlierRunsSharingFiles(options, targets, settings);
  std::vector<std::promise<void>> finished(options.libraries.size());
  std::vector<std::shared_future<void>> done;
  for (std::promise<void>& promise : finished) {
    // A shared future lets more than one later run wait for the same earlier one.
    done.push_back(promise.get_future().share());
  }
  struct LibraryRun {
    int exitCode = kExitDone;
    // Held by pointer because CapturedStreams can be neither copied nor moved, while the run's
    // result has to be handed from one function to the other.
    std::unique_ptr<CapturedStreams> output;
  };
  // Declared after the promises, the futures and the other locals that the tasks refer to, so that
  // the pool is destroyed before them.
  ThreadPool pool(sharing.sideBySide);
  OrderedMap(
      pool, options.libraries.size(),
      [&](std::size_t i) {
        // Said however the run ends, so that a later run of the same files never waits forever.
        struct Finished {
          std::promise<void>& promise;
          ~Finished() { promise.set_value(); }
        } finishedRun{finished[i]};
        // after[i] is below i, so a run waits only for one named earlier and no circle can form.
        // The wait holds a pool thread, which relies on tasks being started in the order of their
        // index: the awaited run then has a thread already.
        if (after[i] >= 0) {
          done[static_cast<std::size_t>(after[i])].wait();
        }
        LibraryRun run;
        run.output = std::make_unique<CapturedStreams>();
        // Captured streams have no terminal behind them, hence not interactive. No question is
        // lost by it, since the asking policy keeps sideBySide at 1 and has returned above.
        const ConvertStreams own{run.output->Out(), run.output->Err(), false};
        run.exitCode = ConvertOne(options.libraries[i], options, targets, own, sharing);
        return run;
      },
      [&](std::size_t, LibraryRun&& run) {
        // The real streams and exitCode have no lock here, so this step must run for one library
        // at a time, and in the order named if the output is to read like that of a run on one
        // thread.
        run.output->Replay(streams.out, streams.err);
        exitCode = Worse(exitCode, run.exitCode);
      },
      MapWindow{.grain = 1, .ahead = 2 * static_cast<std::size_t>(sharing.sideBySide)});
  return exitCode;
}

}  // namespace lorventa::cli
