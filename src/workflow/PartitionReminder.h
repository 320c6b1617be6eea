#pragma once
// The reminder before an Expedition save: while "Напоминать" (MG_OnRemember) is on, the person
// is shown the partition name of the central library (MG_LibrarySymbolDir) and may change it or
// switch the reminder off; whatever the reminder holds when it is closed, however it is closed,
// goes back into the settings, which are then saved.

#include "workflow/Document.h"
#include "workflow/Host.h"

namespace lorventa {

// Does nothing while the reminder is off or when the host has no one to ask. False when the
// settings could not be saved (the host has shown the error); the answer is kept either way.
bool RemindPartitionName(Document& document, Host& host);

}  // namespace lorventa
