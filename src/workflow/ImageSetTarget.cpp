#include "workflow/ImageSetTarget.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "preview/ImageSetExport.h"
#include "settings/TargetSettings.h"

namespace lorventa {

void RegisterImageSetTarget(SaveTargets& targets, ImageWriter& writer) {
  SaveTargetDescriptor target;
  target.cliName = "images";
  target.menuObjectName = "SaveBMP";
  target.menuCaption = "Картинки (BMP)";
  target.fileTypeLabel = "Изображения (bmp)";
  target.patterns = {"*.bmp"};
  target.run = [&writer](SaveContext& context) {
    const ExportResult result =
        RunExport(context, [&writer](ExportJob& job) { return ExportImageSet(job, writer); });
    // Once the summary has been read, the gauge and the status text are cleared.
    if (result && *result == ExportOutcome::Finished) {
      context.host.SetProgressPosition(0);
      context.host.SetStatusText("");
    }
    return result;
  };
  // The set's folder is the base name through the image file-name filter.
  target.outputStem = [](const Settings& settings, std::string_view baseName) {
    return NameFilter(settings.Table(kImageFileNameFilter)).Apply(Utf8ToCp1251(baseName));
  };
  targets.Register(std::move(target));
}

}  // namespace lorventa
