// Parsing the cross-promotion catalogue: a data file of 10,000 entries, half boost and half
// normal, with realistic column lengths, read into fresh lists as the manager does when it
// loads a catalogue.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/houseads/HouseAdCatalogue.h"
#include "framework/services/PublishManager.h"

namespace rs {
namespace {

constexpr int kEntries = 10'000;

std::string Catalogue(int entries) {
  std::string text =
      "26.12.30\thttps://cdn.railstrike.example/houseads/videos\r\nlabel\tpackage"
      "\tandroid link\tios id\tios link\tvideo\tname\tdescription\r\n";
  for (int i = 0; i < entries; ++i) {
    if (i == entries / 2) text += "normal\t\r\n";
    const std::string n = std::to_string(i);
    // Every other entry gives its package short and its store link empty, to be completed.
    text +=
        "app" + n + "\t" +
        (i % 2 ? "com.other.studio.app" + n + "\thttps://store.example/" + n : "app" + n + "\t") +
        "\tid" + n + "\titms-apps://itunes.example/app/id" + n + "\tpromo_" + n +
        ".mp4\tGame number " + n + "\tA short description of game " + n + " for the panel.\r\n";
  }
  return text;
}

void BM_ParseCatalogue(benchmark::State& state) {
  const std::string text = Catalogue(static_cast<int>(state.range(0)));
  const HouseAdCatalogue::InstalledQuery notInstalled = [](const std::string&) { return false; };
  std::vector<HouseAdNativeData> boost, normal;
  for (auto _ : state) {
    const auto result = HouseAdCatalogue::Parse(text, PublishManager::AndroidStorePrefix,
                                                notInstalled, boost, normal);
    if (!result.ok || boost.size() + normal.size() != static_cast<size_t>(state.range(0)))
      state.SkipWithError("the catalogue did not parse");
    benchmark::DoNotOptimize(boost.data());
    benchmark::DoNotOptimize(normal.data());
    // A manager keeps its lists; freeing them is not part of a parse.
    state.PauseTiming();
    std::vector<HouseAdNativeData>().swap(boost);
    std::vector<HouseAdNativeData>().swap(normal);
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogue)->Arg(kEntries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
