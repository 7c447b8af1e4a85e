#include "cli/outputwriters.h"

#include "cli/peakplace.h"
#include "cli/shortestfloat.h"
#include "model/scanlines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvo {

namespace {

// A long list is converted piece by piece, so the buffer never holds more than one piece.
constexpr std::size_t kPieceBytes = 64 * 1024;

// Room CopyWithoutCr may write beyond the bytes it keeps.
constexpr std::size_t kCopySlack = 16;

// Copies text without its CRs into out, which has room for text and kCopySlack bytes more;
// returns the number of bytes kept.
std::size_t CopyWithoutCr(std::string_view text, char* out) {
    const char* in = text.data();
    const std::size_t size = text.size();
    std::size_t kept = 0;
    std::size_t runStart = 0; // the first byte not yet copied
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a mask of their CRs, then each run of bytes before a CR copied
    // in sixteen-byte pieces, which is one piece for a peptide of up to sixteen letters.
    const __m128i cr = _mm_set1_epi8('\r');
    auto copyRun = [&](std::size_t end) {
        std::size_t from = runStart;
        for (; from < end && from + 16 <= size; from += 16) {
            std::memcpy(out + kept + (from - runStart), in + from, 16);
        }
        for (; from < end; ++from) {
            out[kept + (from - runStart)] = in[from]; // near the end of text
        }
        kept += end - runStart;
        runStart = end + 1;
    };
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        while (mask != 0) {
            copyRun(i + static_cast<std::size_t>(std::countr_zero(mask)));
            mask &= mask - 1;
        }
    }
    // The last run must not read beyond text: it is copied byte by byte below.
#endif
    for (; runStart < i; ++runStart) {
        out[kept++] = in[runStart];
    }
    for (; i < size; ++i) {
        // Branch-free: a CR is overwritten by the next byte.
        out[kept] = in[i];
        kept += in[i] != '\r' ? 1 : 0;
    }
    return kept;
}

} // namespace

void WriteDigestRecord(OutputStream& out, std::string_view header, std::string_view peptideList) {
    char* line = out.Space(header.size() + 2);
    line[0] = '>';
    std::memcpy(line + 1, header.data(), header.size());
    line[header.size() + 1] = '\n';
    out.Advance(header.size() + 2);
    if (peptideList.empty()) {
        return;
    }
    while (!peptideList.empty()) {
        const std::string_view piece = peptideList.substr(0, kPieceBytes);
        out.Advance(CopyWithoutCr(piece, out.Space(piece.size() + kCopySlack)));
        peptideList.remove_prefix(piece.size());
    }
    out.Append("\n");
}

// Slots of the four columns' memories. The vertical values of the twenty residues sum to far
// fewer distinct totals than the retention values do: in a proteome 2^12 slots keep about nine
// in ten of the vertical totals and heights, 2^13 slots about six in ten of the retention
// totals and places. Larger memories keep more but no longer fit the processor's cache, and
// then cost more than they save.
PredictTable::PredictTable(OutputStream& out, const ParameterTables& tables, const PeakStyle& style)
    : out_(out), tables_(tables),
      style_(style), columns_{ShortestFloatCache(13), ShortestFloatCache(12),
                              ShortestFloatCache(13), ShortestFloatCache(12)} {}

void PredictTable::WriteRecord(std::string_view record, std::string_view peptideList) {
    record_.assign(record);
    std::replace(record_.begin(), record_.end(), '\t', ' ');
    // Room for the four numbers, the index, the tabs and the line end.
    constexpr std::size_t kNumberRoom = 4 * kShortestFloatChars + 24 + 8;
    std::uint64_t index = 0;
    ScanLines(peptideList, LineFilter::Letter, [&](std::string_view peptide) {
        ++index;
        if (!out_.IsOpen()) {
            return;
        }
        const float r = SumRetention(tables_, peptide);
        const float v = SumVertical(tables_, peptide);
        const PeakPlace place = PlacePeak(style_, r, v);
        char* const start = out_.Space(record_.size() + peptide.size() + kNumberRoom);
        char* p = start;
        std::memcpy(p, record_.data(), record_.size());
        p += record_.size();
        *p++ = '\t';
        p = std::to_chars(p, p + 24, index).ptr;
        *p++ = '\t';
        std::memcpy(p, peptide.data(), peptide.size());
        p += peptide.size();
        const std::array<float, 4> numbers{r, v, place.x, place.height};
        for (std::size_t column = 0; column < numbers.size(); ++column) {
            *p++ = '\t';
            p = columns_[column].Write(p, numbers[column]);
        }
        *p++ = '\n';
        out_.Advance(static_cast<std::size_t>(p - start));
    });
}

} // namespace kelvo
