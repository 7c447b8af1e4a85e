#include "model/peptidelines.h"

#include "model/asciitext.h"
#include "model/residues.h"
#include "model/scanlines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvo {

void PeptideLines::Clear() {
    letters.clear();
    starts.assign(1, 0);
}

void PeptideLines::AddLine(std::string_view line) {
    letters.append(line);
    starts.push_back(letters.size());
}

void WalkLines(std::string_view box, PeptideLines& lines) {
    lines.Clear();
    ScanLines(box, LineFilter::Letter, [&](std::string_view line) { lines.AddLine(line); });
    lines.Pad();
}

std::size_t VisitedLineCount(const PeptideLines& lines) {
    const std::size_t count = lines.LineCount();
    const bool lastIsSingle = count >= 2 && lines.starts[count] - lines.starts[count - 1] == 1;
    return lastIsSingle ? count - 1 : count;
}

LineTotals::LineTotals(const ParameterTables& tables) : tables_(tables) {
    // A byte that is no letter stands for nothing: it adds -0, which leaves every sum as it is,
    // so a line that has ended can go on reading a zero byte.
    for (std::size_t byte = 0; byte < values_.size(); ++byte) {
        const auto letter = static_cast<unsigned char>(byte & ~std::size_t{kSiteMark});
        const bool isLetter = IsCapital(static_cast<char>(letter));
        const auto slot = static_cast<std::size_t>(ResidueSlot(static_cast<char>(letter)));
        values_[byte] =
            isLetter ? Values{tables.retention[slot], tables.vertical[slot]} : Values{-0.0F, -0.0F};
        const std::uint32_t mask = isLetter && (byte & kSiteMark) != 0 ? 0U : ~0U;
        masks_[byte] = {mask, mask};
    }
}

namespace {

// How many lines are summed side by side: each sum waits for the one before it, and four of
// them keep the adder busy.
constexpr std::size_t kCursors = 4;

#if defined(__SSE2__)
// Both sums of a line in the two low lanes of one register, each added in single precision as
// on its own.
using Sums = __m128;
#else
struct Sums {
    std::uint32_t retention = 0;
    std::uint32_t vertical = 0;
};
#endif

// One run of whole lines, read a letter at a time, and the sums of the line being read. Line
// indices count from the first line summed and wrap below it; see Sum.
struct Cursor {
    const unsigned char* at = nullptr;
    std::size_t remaining = 0; ///< letters still to read
    std::size_t line = 0;
    Sums sums{};
};

// Reads the next letter of cursor: its values are added to the sums, which a marked letter
// first clears and moves on to the next line, and the sums are stored as that line's totals.
template <class Values, class Mask>
[[gnu::always_inline]] inline void Step(Cursor& cursor, const Values* values, const Mask* masks,
                                        PeptideTotals* totals) {
    const unsigned char byte = *cursor.at++;
    cursor.line += byte >> 7;
#if defined(__SSE2__)
    const __m128 mask = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(masks + byte)));
    const __m128 value = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(values + byte)));
    cursor.sums = _mm_add_ps(_mm_and_ps(cursor.sums, mask), value);
    _mm_storel_pi(reinterpret_cast<__m64*>(totals + cursor.line), cursor.sums);
#else
    const float retention = std::bit_cast<float>(cursor.sums.retention & masks[byte].retention) +
                            values[byte].retention;
    const float vertical =
        std::bit_cast<float>(cursor.sums.vertical & masks[byte].vertical) + values[byte].vertical;
    cursor.sums = {std::bit_cast<std::uint32_t>(retention), std::bit_cast<std::uint32_t>(vertical)};
    totals[cursor.line] = {retention, vertical};
#endif
}

} // namespace

void LineTotals::Sum(const PeptideLines& lines, std::size_t first, std::size_t count,
                     PeptideTotals* totals) const {
    std::fill(totals, totals + count, PeptideTotals{}); // an empty line totals 0
    if (count == 0) {
        return;
    }
    const auto* const letters = reinterpret_cast<const unsigned char*>(lines.letters.data());
    const std::size_t* const starts = lines.starts.data();
    const std::size_t end = first + count;
    // The letters are parted into runs of whole lines of about the same length, one for each
    // cursor: each run begins with the first line that starts at or after its share. A line
    // after the first begins at a marked letter, which moves its cursor on to it, so a cursor
    // starts one line before its first, except at the very first line, whose first letter need
    // not be marked. Below the first line summed, -1 is never stored to, as the first letter
    // moves on from it.
    const std::size_t size = starts[end] - starts[first];
    std::array<std::size_t, kCursors + 1> runs{};
    runs[0] = first;
    runs[kCursors] = end;
    for (std::size_t k = 1; k < kCursors; ++k) {
        const std::size_t share = starts[first] + size * k / kCursors;
        runs[k] = static_cast<std::size_t>(
            std::lower_bound(starts + runs[k - 1], starts + end, share) - starts);
    }
    std::array<Cursor, kCursors> cursors;
    std::size_t shortest = size;
    for (std::size_t k = 0; k < kCursors; ++k) {
        Cursor& cursor = cursors[k];
        cursor.at = letters + starts[runs[k]];
        cursor.remaining = starts[runs[k + 1]] - starts[runs[k]];
        cursor.line = (runs[k] == 0 ? 0 : runs[k] - 1) - first;
        shortest = std::min(shortest, cursor.remaining);
    }
    const Values* const values = values_.data();
    const Mask* const masks = masks_.data();
    // All cursors side by side as long as every run lasts, in variables of their own, which
    // stay in registers; then what is left of each run, which is about a line.
    Cursor c0 = cursors[0];
    Cursor c1 = cursors[1];
    Cursor c2 = cursors[2];
    Cursor c3 = cursors[3];
    for (std::size_t i = 0; i < shortest; ++i) {
        Step(c0, values, masks, totals);
        Step(c1, values, masks, totals);
        Step(c2, values, masks, totals);
        Step(c3, values, masks, totals);
    }
    for (Cursor cursor : {c0, c1, c2, c3}) {
        for (std::size_t i = shortest; i < cursor.remaining; ++i) {
            Step(cursor, values, masks, totals);
        }
    }
    // The sums above do not stop at the end of the float range. A sum that passed it stays
    // infinite, as every value is finite; only such lines are summed again by SumTotals, which
    // holds each step to the range.
    for (std::size_t line = 0; line < count; ++line) {
        if (std::isinf(totals[line].retention) || std::isinf(totals[line].vertical)) [[unlikely]] {
            SumSaturating(lines, first + line, totals[line]);
        }
    }
}

void LineTotals::SumSaturating(const PeptideLines& lines, std::size_t line,
                               PeptideTotals& totals) const {
    std::string letters(lines.letters, lines.starts[line],
                        lines.starts[line + 1] - lines.starts[line]);
    for (char& c : letters) {
        c = static_cast<char>(static_cast<unsigned char>(c) & ~kSiteMark);
    }
    totals = SumTotals(tables_, letters);
}

} // namespace kelvo
