#pragma once
// Before each Expedition save: the reminder of the central library's partition that will hold the
// symbols (the parts database names every symbol as "partition:symbol"). Whatever the person
// leaves in the dialog is kept and saved; a host with nobody to ask (the batch converter) uses the
// stored name and saves nothing.

#include "workflow/Document.h"
#include "workflow/Host.h"

namespace lorventa {

void RemindPartitionName(Document& document, Host& host);

}  // namespace lorventa
