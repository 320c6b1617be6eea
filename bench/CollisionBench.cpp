// The filter collision check on generated panes of 5 000 to 500 000 names, with the default
// Expedition filters and a few real collisions, so linear growth is visible. The log is closed,
// so only the check itself is timed.
#include "QuietHost.h"
#include "conditioning/FilterCollisions.h"
#include "core/Printf.h"
#include "settings/Settings.h"
#include "workflow/FilterCheck.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace lorventa::bench {
namespace {

// Footprint-like names; every thousandth one has a twin that differs only in filtered characters.
std::vector<std::string> CellNames(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; static_cast<int>(names.size()) < count; ++i) {
    names.push_back(Sprintf("SOIC(%i)/W_%i.%02i", 8 + i % 40, i, i % 100));
    if (i % 1000 == 0 && static_cast<int>(names.size()) < count) {
      names.push_back(Sprintf("SOIC_%i__W_%i.%02i", 8 + i % 40, i, i % 100));
    }
  }
  return names;
}

void BM_CountFilterCollisions(benchmark::State& state) {
  const std::vector<std::string> names = CellNames(static_cast<int>(state.range(0)));
  const std::vector<std::string_view> views(names.begin(), names.end());
  const Settings settings;
  MessageLog log;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountFilterCollisions(
        views, settings.Table(CharTableSetting::MG_CellNameSwap), "MG_CellNameSwap", log));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// All four panes of a library with that many cells, parts, pad styles and symbols.
void BM_ExpeditionFilterCheck(benchmark::State& state) {
  const std::vector<std::string> names = CellNames(static_cast<int>(state.range(0)));
  Document document;
  for (const std::string& name : names) {
    document.library.cells.emplace_back().name = name;
    document.library.parts.emplace_back().name = name;
    document.library.padStyles.emplace_back().name = name;
    document.library.symbols.emplace_back().name = name;
  }
  QuietHost host;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunFilterCheck(document, FilterTarget::Expedition, host));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

BENCHMARK(BM_CountFilterCollisions)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpeditionFilterCheck)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorventa::bench
