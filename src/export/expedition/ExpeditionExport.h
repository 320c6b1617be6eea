#pragma once
// The Expedition export: the checked items of the library as a padstack library, a cell library,
// one symbol file per symbol and a parts database, all in HKP text form, in this order. Pin names
// must already agree between parts and symbols (the save command runs the agreement first).

#include "export/common/ExportJob.h"
#include "export/expedition/HkpEncryptor.h"

namespace lorventa {

// With "Шифровать файлы HKP" on, each HKP file is handed to the encryptor once it is closed.
ExportResult ExportExpedition(ExportJob& job, HkpEncryptor& encryptor);
// The same with nobody to hand the files to: the log then says they were not encrypted.
ExportResult ExportExpedition(ExportJob& job);

}  // namespace lorventa
