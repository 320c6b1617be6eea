#include "export/expedition/ExpeditionExport.h"
#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
#include "export/pads/PadsExport.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/NullImageWriter.h"
#include "preview/ImageSetExport.h"

namespace lorventa::fuzz {
namespace {

// No encryptor: the run logs that the files were not handed on, and nothing is started.
std::optional<std::string> CheckExpeditionExport(std::string_view input) {
  return CheckExport(
      input, [](ExportJob& job) { return ExportExpedition(job); }, true);
}

std::optional<std::string> CheckPadsExport(std::string_view input) {
  return CheckExport(input, pads::ExportPads);
}

std::optional<std::string> CheckKicadExport(std::string_view input) {
  return CheckExport(input, ExportKicad);
}

std::optional<std::string> CheckKicad6Export(std::string_view input) {
  return CheckExport(input, ExportKicad6);
}

std::optional<std::string> CheckImageSetExport(std::string_view input) {
  return CheckExport(input, [](ExportJob& job) {
    NullImageWriter writer;
    return ExportImageSet(job, writer);
  });
}

// One row per fuzz target; an export joins with a row here and its lorventa_export_fuzzer line
// in CMakeLists.txt.
constexpr FuzzTarget kTargets[] = {
    {"library_reader",    CheckLibraryReader   },
    {"record_cut",        CheckRecordCut       },
    {"settings_file",     CheckSettingsFile    },
    {"export_expedition", CheckExpeditionExport},
    {"export_pads",       CheckPadsExport      },
    {"export_kicad",      CheckKicadExport     },
    {"export_kicad6",     CheckKicad6Export    },
    {"export_images",     CheckImageSetExport  },
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
  return kTargets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& target : kTargets) {
    if (target.name == name) {
      return &target;
    }
  }
  return nullptr;
}

}  // namespace lorventa::fuzz
