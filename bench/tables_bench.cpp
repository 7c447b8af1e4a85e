// The number texts of the predict table, each hand-written formatter beside std::to_chars on the
// numbers predict writes, taken from a synthetic proteome cut as kelvo-cli cuts it.
// Run:  build/default/bench/kelvo_tables_bench --benchmark_repetitions=15
//           --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "bench/syntheticresidues.h"
#include "chart/peakplace.h"
#include "model/cleavage.h"
#include "model/cleavagelists.h"
#include "model/digestion.h"
#include "model/masses.h"
#include "model/peptidelines.h"
#include "model/peptidemasses.h"
#include "model/workspace.h"
#include "tables/numbertexts.h"
#include "tables/shortestfloat.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

// Proteins of 200 to 600 residues, as kelvo_cli_bench writes them.
std::string Protein(bench::ResidueSource& source) {
    std::string protein(200 + source.Below(401), 'A');
    for (char& residue : protein) {
        residue = source.Next();
    }
    return protein;
}

// The whole-number columns of predict --missed 2 --min-length 4.
enum Column { kIndex, kStart, kEnd, kMissed, kDaltons, kColumns };

// A look-up of one of predict's two text caches: the value, and when the cache missed it, the
// number derived from it.
struct LookUp {
    float value = 0.0F;
    float derived = 0.0F;
    std::uint8_t cache = 0; ///< 0: retention, 1: vertical
    bool missed = false;
};

// The numbers of predict's rows, each column in the order of its rows.
struct PredictNumbers {
    // Index, start, end and missed of each row, and the whole daltons of its mass, which
    // WriteMass writes as a whole number before the decimals.
    std::array<std::vector<std::uint32_t>, kColumns> columns;
    // Of plain predict, the values the two text caches miss once they are warm, each with the
    // number derived from it (x for a retention total, the height for a vertical one), in the
    // order the rows look them up: what the caches write anew.
    std::vector<float> misses;
    double missShare = 0.0; ///< of all look-ups of the warm caches
    // The last look-ups of the warm caches in the order of the rows, hits and misses.
    std::vector<LookUp> lookUps;
};

// Rows of the cleavage columns: about 80,000 rows, so that reading a column stays in the
// processor cache as predict's windows of lines do.
constexpr std::size_t kColumnResidues = 250'000;
// The caches warm up on as many residues as predict meets in a large proteome, and their misses
// are taken from the last of them.
constexpr std::size_t kCacheResidues = 30'000'000;
constexpr std::size_t kWarmResidues = 10'000'000;
constexpr std::size_t kMissesKept = 131'072;
constexpr std::size_t kLookUpsKept = 1'048'576;

void CollectColumns(const Workspace& ws, PredictNumbers& numbers) {
    CleavageOptions options;
    options.missed = 2;
    options.minLength = 4;
    CleavageLists cleavage(ws.tables, options);
    std::vector<std::int64_t> masses;
    std::vector<std::int64_t> scratch;
    bench::ResidueSource source(20050310);
    for (std::size_t residues = 0; residues < kColumnResidues;) {
        const std::string protein = Protein(source);
        residues += protein.size();
        std::uint32_t index = 0;
        cleavage.ForEachPart(protein, [&](const PeptideLines& part, const PeptideSpan* spans,
                                          std::size_t count) {
            masses.resize(count);
            LineMasses(part, 0, count, masses.data(), scratch);
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t length = part.starts[k + 1] - part.starts[k];
                const std::size_t start = spans != nullptr ? spans[k].start : part.starts[k];
                auto& columns = numbers.columns;
                columns[kIndex].push_back(++index);
                if (length == 0) {
                    continue; // the empty first line of "make peptide": no numbers but missed 0
                }
                columns[kStart].push_back(static_cast<std::uint32_t>(start + 1));
                columns[kEnd].push_back(static_cast<std::uint32_t>(start + length));
                columns[kMissed].push_back(spans != nullptr ? spans[k].missed : 0);
                if (masses[k] >= 0) {
                    // As WriteMass rounds to five decimals before it splits off the daltons.
                    const std::int64_t places = kMassUnitsPerDalton / 100'000;
                    columns[kDaltons].push_back(
                        static_cast<std::uint32_t>((masses[k] + places / 2) / places / 100'000));
                }
            }
        });
    }
}

void CollectMisses(Workspace& ws, PredictNumbers& numbers) {
    const ChartStyle chart = PrepareChart(ws);
    const PeakStyle style = chart.peaks;
    const CleavageRule cutter(ws.tables, CleavageOptions{});
    const LineTotals lineTotals(ws.tables);
    // The slots predict gives its caches, and its derived numbers.
    ShortestFloatCache retention(17);
    ShortestFloatCache vertical(14);
    bool warm = false;
    std::size_t lookUps = 0;
    std::size_t missed = 0;
    LookUp last;
    const auto miss = [&](float value, float derived) {
        last.missed = true;
        last.derived = derived;
        if (warm) {
            numbers.misses.push_back(value);
            numbers.misses.push_back(derived);
            ++missed;
        }
        return derived;
    };
    const auto place = [&](float r) { return miss(r, PeakX(style, r)); };
    const auto height = [&](float v) { return miss(v, 0.0F - (0.0F - PeakHeight(style, v))); };
    PeptideLines lines;
    std::vector<PeptideTotals> totals;
    bench::ResidueSource source(42);
    for (std::size_t residues = 0; residues < kCacheResidues;) {
        const std::string protein = Protein(source);
        residues += protein.size();
        warm = residues > kWarmResidues;
        cutter.Split(protein, lines);
        const std::size_t count = VisitedLineCount(lines);
        totals.resize(count);
        lineTotals.Sum(lines, 0, count, totals.data());
        for (const PeptideTotals& row : totals) {
            last = {row.retention, 0.0F, 0, false};
            retention.Find(row.retention, place);
            numbers.lookUps.push_back(last);
            last = {row.vertical, 0.0F, 1, false};
            vertical.Find(row.vertical, height);
            numbers.lookUps.push_back(last);
            lookUps += warm ? 2 : 0;
        }
        if (numbers.lookUps.size() > 2 * kLookUpsKept) {
            numbers.lookUps.erase(numbers.lookUps.begin(), numbers.lookUps.end() - kLookUpsKept);
        }
    }
    numbers.lookUps.erase(numbers.lookUps.begin(), numbers.lookUps.end() - kLookUpsKept);
    numbers.missShare = static_cast<double>(missed) / static_cast<double>(lookUps);
    const std::size_t kept = std::min(numbers.misses.size(), 2 * kMissesKept);
    numbers.misses.erase(numbers.misses.begin(), numbers.misses.end() - kept);
}

const PredictNumbers& Numbers() {
    static const PredictNumbers numbers = [] {
        Workspace ws;
        SetDefaults(ws);
        PrepareCut(ws);
        PredictNumbers made;
        CollectColumns(ws, made);
        CollectMisses(ws, made);
        return made;
    }();
    return numbers;
}

// Writes every value with write(out, value), each followed by a tab, into a buffer of 64 kB
// that starts over as an output block does.
template <class Value, class Write>
void WriteAll(benchmark::State& state, const std::vector<Value>& values, Write&& write) {
    std::vector<char> block(64 * 1024);
    char* const end = block.data() + block.size() - 64;
    for (auto _ : state) {
        char* p = block.data();
        for (const Value value : values) {
            p = write(p, value);
            *p++ = '\t';
            p = p < end ? p : block.data();
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

// Replays look-ups as the rows make them: a cache of as many slots as predict's, which on a miss
// writes the texts of the value and of the derived number with write and on a hit only copies
// them, then the two texts into a buffer as WriteAll's, the slots of later look-ups prefetched.
// The formatter runs among the rest of the cache's work, as in predict, where its branches and
// code compete with the hits' for the processor's predictors and caches.
template <class Write> void LookUpRows(benchmark::State& state, Write&& write) {
    struct Slot {
        std::array<std::array<char, 16>, 2> texts{};
        std::array<std::uint8_t, 2> lengths{};
    };
    constexpr std::array<int, 2> kSlotBits{17, 14};
    std::array<std::vector<Slot>, 2> slots{std::vector<Slot>(std::size_t{1} << kSlotBits[0]),
                                           std::vector<Slot>(std::size_t{1} << kSlotBits[1])};
    const auto slotOf = [&](const LookUp& lookUp) -> Slot& {
        const std::uint32_t hash = std::bit_cast<std::uint32_t>(lookUp.value) * 0x9E3779B1U;
        return slots[lookUp.cache][hash >> (32 - kSlotBits[lookUp.cache])];
    };
    const std::vector<LookUp>& lookUps = Numbers().lookUps;
    std::vector<char> block(64 * 1024);
    char* const end = block.data() + block.size() - 64;
    constexpr std::size_t kAhead = 16;
    for (auto _ : state) {
        char* p = block.data();
        for (std::size_t k = 0; k < lookUps.size(); ++k) {
            __builtin_prefetch(&slotOf(lookUps[std::min(k + kAhead, lookUps.size() - 1)]));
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
            p = p < end ? p : block.data();
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lookUps.size()));
    state.counters["miss share"] = Numbers().missShare;
}

char* ToCharsWhole(char* out, std::uint64_t n) {
    return std::to_chars(out, out + kNumberChars, n).ptr;
}

char* ToCharsFloat(char* out, float value) {
    return std::to_chars(out, out + kShortestFloatChars, value).ptr;
}

void Whole_WriteWhole(benchmark::State& state, Column column) {
    WriteAll(state, Numbers().columns[column],
             [](char* p, std::uint64_t n) { return WriteWhole(p, n); });
}
void Whole_ToChars(benchmark::State& state, Column column) {
    WriteAll(state, Numbers().columns[column], ToCharsWhole);
}
void CacheMisses_WriteShortest(benchmark::State& state) {
    WriteAll(state, Numbers().misses, WriteShortest);
    state.counters["miss share"] = Numbers().missShare;
}
void CacheMisses_ToChars(benchmark::State& state) {
    WriteAll(state, Numbers().misses, ToCharsFloat);
    state.counters["miss share"] = Numbers().missShare;
}

void CacheLookUps_WriteShortest(benchmark::State& state) {
    LookUpRows(state, WriteShortest);
}
void CacheLookUps_ToChars(benchmark::State& state) {
    LookUpRows(state, ToCharsFloat);
}

BENCHMARK_CAPTURE(Whole_WriteWhole, index, kIndex);
BENCHMARK_CAPTURE(Whole_ToChars, index, kIndex);
BENCHMARK_CAPTURE(Whole_WriteWhole, start, kStart);
BENCHMARK_CAPTURE(Whole_ToChars, start, kStart);
BENCHMARK_CAPTURE(Whole_WriteWhole, end, kEnd);
BENCHMARK_CAPTURE(Whole_ToChars, end, kEnd);
BENCHMARK_CAPTURE(Whole_WriteWhole, missed, kMissed);
BENCHMARK_CAPTURE(Whole_ToChars, missed, kMissed);
BENCHMARK_CAPTURE(Whole_WriteWhole, daltons, kDaltons);
BENCHMARK_CAPTURE(Whole_ToChars, daltons, kDaltons);
BENCHMARK(CacheMisses_WriteShortest);
BENCHMARK(CacheMisses_ToChars);
BENCHMARK(CacheLookUps_WriteShortest);
BENCHMARK(CacheLookUps_ToChars);

} // namespace

BENCHMARK_MAIN();
