/*
 * Runs the pin-name agreement for both entry points through RunOnce, which differ only in their
 * status texts. libraryReady and pinNamesAgreed guard it, so a second call, or one before a
 * complete read, succeeds without doing anything.
 */
#include "workflow/PinNameAgreementCommand.h"

#include "conditioning/PinNameAgreement.h"
#include "library/PartSummaries.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace lorventa {
namespace {

std::expected<void, Fatal> RunOnce(Document& document,
                                   Host& host,
                                   std::string_view startText,
                                   std::string_view endText) {
  Library& library = document.library;
  if (!document.libraryReady || library.pinNamesAgreed) {
    return {};
  }
  host.SetStatusText(startText);
  host.Repaint();
  try {
    std::vector<bool>& checks = document.selection.symbols;
    const auto appended = [&](int symbol) {
      // Grows the checks to reach the new symbol and never shrinks them: with 5 rows, symbol 7
      // gives 8 rows, the added ones checked. The assignment below is for a row that already
      // existed.
      checks.resize(std::max(checks.size(), static_cast<std::size_t>(symbol) + 1), true);
      checks[symbol] = true;
      host.Repaint();
    };
    AgreePinNames(library,
                  {document.settings.Table(CharTableSetting::MG_SymbolPinNameSwap),
                   document.settings.Table(CharTableSetting::MG_SymbolNameSwap)},
                  document.log, appended);
  } catch (const std::bad_alloc&) {
    // pinNamesAgreed is still false on this path, though the library may already be partly
    // changed.
    return std::unexpected(Fatal{"Не хватает памяти под массив Symbol!"});
  }
  library.pinNamesAgreed = true;
  document.log.Flush();
  if (!endText.empty()) {
    host.SetStatusText(endText);
  }
  // Comes after the agreement because the summaries must reflect the changed library.
  BuildPartSummaries(library);
  return {};
}

}  // namespace

std::expected<void, Fatal> LibValidateClick(Document& document, Host& host) {
  return RunOnce(document, host, "Коррекция имён пинов УГО и компонентов.",
                 "Библиотека откорректирована.");
}

std::expected<void, Fatal> AgreePinNamesForExpedition(Document& document, Host& host) {
  return RunOnce(document, host, "Коррекция библиотеки для Expedition.", {});
}

}  // namespace lorventa
