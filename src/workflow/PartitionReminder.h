#pragma once
// The reminder before an Expedition save: while "Напоминать" (MG_OnRemember) is on, the person
// is shown the partition name of the central library (MG_LibrarySymbolDir) and may change it or
// switch the reminder off; whatever the reminder holds when it is closed, however it is closed,
// goes back into the settings, which are then saved.

#include "workflow/Document.h"
#include "workflow/Host.h"

#include <functional>
#include <string>

namespace lorventa {

// What the reminder holds when it is closed. The name is CP1251, as typed (empty is accepted).
struct PartitionNameAnswer {
  std::string name;
  bool offRemember = false;  // "Не напоминать"
};

// Shows the reminder with the current name and "Не напоминать" cleared; returns when closed.
using PartitionNamePrompt = std::function<PartitionNameAnswer(const std::string& name)>;

// Does nothing while the reminder is off. False when the settings could not be saved (the host
// has shown the error); the answer is kept in the settings either way.
bool RemindPartitionName(Document& document, Host& host, const PartitionNamePrompt& ask);

}  // namespace lorventa
