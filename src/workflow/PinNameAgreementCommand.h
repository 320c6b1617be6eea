#pragma once
// Pin-name agreement as a command: runs at most once per opened library, from the menu
// (LibValidateClick) or at the start of the first Expedition export. Afterwards the Symbols pane
// has a checked row for every copy (document.selection.symbols), the part summaries are rebuilt and
// library.pinNamesAgreed is set, which is also what disables the menu item and tool button.

#include "workflow/Document.h"
#include "workflow/Host.h"
#include "workflow/OpenLibrary.h"

#include <expected>

namespace lorventa {

// The host is repainted after every copy so the Symbols pane can grow with library.symbols.
// Running out of memory for the symbols is fatal.
std::expected<void, Fatal> LibValidateClick(Document& document, Host& host);
std::expected<void, Fatal> AgreePinNamesForExpedition(Document& document, Host& host);

}  // namespace lorventa
