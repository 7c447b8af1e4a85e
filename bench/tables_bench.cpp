// The float texts of the predict table, on the look-ups of plain predict's rows in a synthetic
// proteome cut and summed as kelvo-cli does it, with the start-up retention text and with a set
// of three decimals (Krokhin's), whose totals repeat less:
// - Misses_*: the values the warm text caches miss, written by WriteShortest and by
//   std::to_chars one after another: the formatters alone.
// - LookUps_*: the look-ups replayed through slots like the caches', a miss writing its texts
//   with either formatter and a hit copying them: the formatters among the rest of the work.
// - TextCache_*: ShortestFloatCache itself against std::to_chars of every value.
// Run:  build/default/bench/kelvo_tables_bench --benchmark_repetitions=15
//           --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "bench/syntheticresidues.h"
#include "chart/peakplace.h"
#include "files/parameterfile.h"
#include "model/cleavage.h"
#include "model/digestion.h"
#include "model/peptidelines.h"
#include "model/workspace.h"
#include "tables/shortestfloat.h"

#include <QString>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

// The retention texts the rows are measured with.
enum RetentionSet { kStartUp, kKrokhin, kSets };

// Proteins of 200 to 600 residues, as kelvo_cli_bench writes them.
std::string Protein(bench::ResidueSource& source) {
    std::string protein(200 + source.Below(401), 'A');
    for (char& residue : protein) {
        residue = source.Next();
    }
    return protein;
}

// A look-up of one of predict's two text caches: the value, the number derived from it (x for a
// retention total, the height for a vertical one), and whether the cache missed it.
struct LookUp {
    float value = 0.0F;
    float derived = 0.0F;
    std::uint8_t cache = 0; ///< 0: retention, 1: vertical
    bool missed = false;
};

// The caches as predict has them after kWarmResidues, and the look-ups of the rows of the
// residues that follow.
struct PredictLookUps {
    std::vector<ShortestFloatCache> caches; ///< retention, vertical, warm
    std::vector<LookUp> lookUps;
    std::vector<float> misses; ///< of the look-ups missed, the value and the derived number
    double missShare = 0.0;
};

// The caches warm up on as many residues as a large proteome gives predict before the look-ups
// measured, a million or so.
constexpr std::size_t kWarmResidues = 20'000'000;
constexpr std::size_t kLookUpResidues = 5'000'000;

std::string RetentionText(RetentionSet set) {
    if (set == kStartUp) {
        Workspace ws;
        SetDefaults(ws);
        return ws.T_rt;
    }
    const ParameterRead read = ReadParameterFile(QString::fromUtf8(KELVO_KROKHIN_SET));
    if (!read.ok) {
        std::fprintf(stderr, "%s\n", read.error.toLocal8Bit().constData());
        std::exit(1);
    }
    return read.text;
}

PredictLookUps MakeLookUps(RetentionSet set) {
    Workspace ws;
    SetDefaults(ws);
    ws.T_rt = RetentionText(set);
    PrepareCut(ws);
    const PeakStyle style = PrepareChart(ws).peaks;
    const CleavageRule cutter(ws.tables, CleavageOptions{});
    const LineTotals lineTotals(ws.tables);
    // The slots predict gives its caches, and its derived numbers.
    std::vector<ShortestFloatCache> caches{ShortestFloatCache(17), ShortestFloatCache(14)};
    PredictLookUps made;
    const auto place = [&](float r) { return PeakX(style, r); };
    const auto height = [&](float v) { return 0.0F - (0.0F - PeakHeight(style, v)); };
    PeptideLines lines;
    std::vector<PeptideTotals> totals;
    bench::ResidueSource source(42);
    for (std::size_t residues = 0; residues < kWarmResidues + kLookUpResidues;) {
        const std::string protein = Protein(source);
        residues += protein.size();
        if (residues > kWarmResidues && made.caches.empty()) {
            made.caches = caches;
        }
        cutter.Split(protein, lines);
        const std::size_t count = VisitedLineCount(lines);
        totals.resize(count);
        lineTotals.Sum(lines, 0, count, totals.data());
        for (const PeptideTotals& row : totals) {
            const std::array<LookUp, 2> pair{LookUp{row.retention, place(row.retention), 0},
                                             LookUp{row.vertical, height(row.vertical), 1}};
            for (LookUp lookUp : pair) {
                caches[lookUp.cache].Find(lookUp.value, [&](float) {
                    lookUp.missed = true;
                    return lookUp.derived;
                });
                if (!made.caches.empty()) {
                    made.lookUps.push_back(lookUp);
                }
            }
        }
    }
    for (const LookUp& lookUp : made.lookUps) {
        if (lookUp.missed) {
            made.misses.push_back(lookUp.value);
            made.misses.push_back(lookUp.derived);
        }
    }
    made.missShare =
        static_cast<double>(made.misses.size() / 2) / static_cast<double>(made.lookUps.size());
    return made;
}

const PredictLookUps& LookUps(RetentionSet set) {
    static std::array<PredictLookUps, kSets> made;
    if (made[set].lookUps.empty()) {
        made[set] = MakeLookUps(set);
    }
    return made[set];
}

char* ToChars(char* out, float value) {
    return std::to_chars(out, out + kShortestFloatChars, value).ptr;
}

// A buffer of 64 kB that starts over as an output block does.
class OutputBlock {
  public:
    char* Start() { return bytes_.data(); }
    char* Next(char* p) { return p < bytes_.data() + bytes_.size() - 64 ? p : bytes_.data(); }

  private:
    std::vector<char> bytes_ = std::vector<char>(64 * 1024);
};

template <class Write> void Misses(benchmark::State& state, RetentionSet set, Write&& write) {
    const PredictLookUps& numbers = LookUps(set);
    OutputBlock block;
    for (auto _ : state) {
        char* p = block.Start();
        for (const float value : numbers.misses) {
            p = write(p, value);
            *p++ = '\t';
            p = block.Next(p);
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * numbers.misses.size()));
    state.counters["miss share"] = numbers.missShare;
}

// The look-ups replayed through as many slots as the caches have, each value in one: on a miss
// both texts written with write, on a hit only copied, then copied into the output; the slot of
// a look-up some rows ahead prefetched.
template <class Write>
void LookUpsThroughSlots(benchmark::State& state, RetentionSet set, Write&& write) {
    struct Slot {
        std::array<std::array<char, 16>, 2> texts{};
        std::array<std::uint8_t, 2> lengths{};
    };
    constexpr std::array<int, 2> kSlotBits{17, 14};
    std::array<std::vector<Slot>, 2> tables{std::vector<Slot>(std::size_t{1} << kSlotBits[0]),
                                            std::vector<Slot>(std::size_t{1} << kSlotBits[1])};
    const auto slotOf = [&](const LookUp& lookUp) -> Slot& {
        const std::uint32_t hash = std::bit_cast<std::uint32_t>(lookUp.value) * 0x9E3779B1U;
        return tables[lookUp.cache][hash >> (32 - kSlotBits[lookUp.cache])];
    };
    const std::vector<LookUp>& lookUps = LookUps(set).lookUps;
    OutputBlock block;
    for (auto _ : state) {
        char* p = block.Start();
        for (std::size_t k = 0; k < lookUps.size(); ++k) {
            __builtin_prefetch(&slotOf(lookUps[std::min(k + 32, lookUps.size() - 1)]));
            const LookUp& lookUp = lookUps[k];
            Slot& slot = slotOf(lookUp);
            if (lookUp.missed) {
                const std::array<float, 2> values{lookUp.value, lookUp.derived};
                for (std::size_t i = 0; i < 2; ++i) {
                    char text[kShortestFloatChars] = {};
                    slot.lengths[i] = static_cast<std::uint8_t>(write(text, values[i]) - text);
                    std::memcpy(slot.texts[i].data(), text, slot.texts[i].size());
                }
            }
            for (std::size_t i = 0; i < 2; ++i) {
                std::memcpy(p, slot.texts[i].data(), slot.texts[i].size());
                p += slot.lengths[i];
                *p++ = '\t';
            }
            p = block.Next(p);
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lookUps.size()));
    state.counters["miss share"] = LookUps(set).missShare;
}

void Misses_WriteShortest(benchmark::State& state, RetentionSet set) {
    Misses(state, set, WriteShortest);
}
void Misses_ToChars(benchmark::State& state, RetentionSet set) {
    Misses(state, set, ToChars);
}
void LookUps_WriteShortest(benchmark::State& state, RetentionSet set) {
    LookUpsThroughSlots(state, set, WriteShortest);
}
void LookUps_ToChars(benchmark::State& state, RetentionSet set) {
    LookUpsThroughSlots(state, set, ToChars);
}

// As PredictTable writes a row's texts: the slots of a look-up some rows ahead prefetched, then
// the texts from the cache, written anew only when it misses them. Each run starts from the
// warm caches.
void TextCache_ShortestFloatCache(benchmark::State& state, RetentionSet set) {
    const PredictLookUps& numbers = LookUps(set);
    const std::vector<LookUp>& lookUps = numbers.lookUps;
    OutputBlock block;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ShortestFloatCache> caches = numbers.caches;
        state.ResumeTiming();
        char* p = block.Start();
        for (std::size_t k = 0; k < lookUps.size(); ++k) {
            const LookUp& ahead = lookUps[std::min(k + 32, lookUps.size() - 1)];
            caches[ahead.cache].Prefetch(ahead.value);
            const LookUp& lookUp = lookUps[k];
            const ShortestFloatCache::Texts& texts =
                caches[lookUp.cache].Find(lookUp.value, [&](float) { return lookUp.derived; });
            p = texts.Write(p, 0);
            *p++ = '\t';
            p = texts.Write(p, 1);
            *p++ = '\t';
            p = block.Next(p);
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lookUps.size()));
    state.counters["miss share"] = numbers.missShare;
}

// Both texts of every look-up written anew.
void TextCache_ToChars(benchmark::State& state, RetentionSet set) {
    const std::vector<LookUp>& lookUps = LookUps(set).lookUps;
    OutputBlock block;
    for (auto _ : state) {
        char* p = block.Start();
        for (const LookUp& lookUp : lookUps) {
            p = ToChars(p, lookUp.value);
            *p++ = '\t';
            p = ToChars(p, lookUp.derived);
            *p++ = '\t';
            p = block.Next(p);
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lookUps.size()));
}

BENCHMARK_CAPTURE(Misses_WriteShortest, startup, kStartUp);
BENCHMARK_CAPTURE(Misses_ToChars, startup, kStartUp);
BENCHMARK_CAPTURE(Misses_WriteShortest, krokhin, kKrokhin);
BENCHMARK_CAPTURE(Misses_ToChars, krokhin, kKrokhin);
BENCHMARK_CAPTURE(LookUps_WriteShortest, startup, kStartUp);
BENCHMARK_CAPTURE(LookUps_ToChars, startup, kStartUp);
BENCHMARK_CAPTURE(LookUps_WriteShortest, krokhin, kKrokhin);
BENCHMARK_CAPTURE(LookUps_ToChars, krokhin, kKrokhin);
BENCHMARK_CAPTURE(TextCache_ShortestFloatCache, startup, kStartUp);
BENCHMARK_CAPTURE(TextCache_ToChars, startup, kStartUp);
BENCHMARK_CAPTURE(TextCache_ShortestFloatCache, krokhin, kKrokhin);
BENCHMARK_CAPTURE(TextCache_ToChars, krokhin, kKrokhin);

} // namespace

BENCHMARK_MAIN();
