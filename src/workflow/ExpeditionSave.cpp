#include "workflow/ExpeditionSave.h"

#include "export/expedition/ExpeditionExport.h"
#include "workflow/DataConvertEncryptor.h"
#include "workflow/PartitionReminder.h"
#include "workflow/PinNameAgreementCommand.h"

namespace lorventa {

std::expected<ExportOutcome, Fatal> RunExpeditionSave(SaveContext& context) {
  // A settings file that cannot be written has been reported; the export goes on with the name.
  (void)RemindPartitionName(context.document, context.host);
  if (auto agreed = AgreePinNamesForExpedition(context.document, context.host); !agreed) {
    return std::unexpected(std::move(agreed.error()));
  }
  DataConvertEncryptor encryptor(context.path.folder);
  return RunExport(context, [&](ExportJob& job) { return ExportExpedition(job, encryptor); });
}

}  // namespace lorventa
