#pragma once
// The image set: one picture of every graphic of every checked cell in "<name>/Корпуса" and one of
// every checked symbol in "<name>/УГО", drawn as the previews draw them but at 96 pixels per inch,
// each listed in the log, with a summary at the end. File names pass through SS_FileNameSwap and
// are made safe; two pictures whose names come out equal are kept apart as "<name>~2", "~3", ...
// SS_FileExt chooses the format: bmp, or png or jpg when the writer can make them.

#include "export/common/ExportJob.h"
#include "preview/ImageWriter.h"

namespace lorventa {

ExportResult ExportImageSet(ExportJob& job, ImageWriter& writer);

}  // namespace lorventa
