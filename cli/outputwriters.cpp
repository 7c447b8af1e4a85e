#include "cli/outputwriters.h"

#include "cli/peakplace.h"
#include "cli/shortestfloat.h"
#include "model/scanlines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace kelvo {

namespace {

// A long sequence is cut piece by piece, so the buffer never holds more than one piece's list.
constexpr std::size_t kPieceBytes = 64 * 1024;

// Bytes readable beyond a name or peptide, and writable beyond it in the output, for CopyPadded.
constexpr std::size_t kCopyPadding = 16;

// Copies size bytes from from to out in sixteen-byte pieces, which may read and write up to
// kCopyPadding bytes beyond them. A record name or a peptide is one or two pieces, where a copy
// of any length would first have to find out how to copy, a branch that guesses wrong often.
char* CopyPadded(char* out, const char* from, std::size_t size) {
    for (std::size_t i = 0; i < size; i += 16) {
        std::memcpy(out + i, from + i, 16);
    }
    return out + size;
}

} // namespace

void WriteDigestRecord(OutputStream& out, std::string_view header, const PeptideCutter& cutter,
                       std::string_view sequence) {
    char* line = out.Space(header.size() + 2);
    line[0] = '>';
    std::memcpy(line + 1, header.data(), header.size());
    line[header.size() + 1] = '\n';
    out.Advance(header.size() + 2);
    std::size_t listSize = 0;
    while (!sequence.empty()) {
        const std::string_view piece = sequence.substr(0, kPieceBytes);
        char* const start = out.Space(PeptideCutter::Room(piece.size()));
        const auto length = static_cast<std::size_t>(cutter.Write(piece, start) - start);
        out.Advance(length);
        listSize += length;
        sequence.remove_prefix(piece.size());
    }
    if (listSize != 0) {
        out.Append("\n");
    }
}

// Slots of the two memories. The vertical values of the twenty residues sum to far fewer
// distinct totals than the retention values do: in a proteome 2^13 slots find about 96 in 100
// of the vertical totals in memory, 2^15 slots about 88 in 100 of the retention totals. Larger
// memories find more but fit the processor's caches less well, and then save no time.
PredictTable::PredictTable(OutputStream& out, const ParameterTables& tables, const PeakStyle& style)
    : out_(out), tables_(tables), style_(style), retention_(15), vertical_(13) {}

void PredictTable::WriteRecord(std::string_view record, std::string_view peptideList) {
    record_.assign(record);
    std::replace(record_.begin(), record_.end(), '\t', ' ');
    recordSize_ = record_.size();
    record_.append(kCopyPadding, ' ');
    // The rows are written a batch at a time: first the totals of the batch's peptides, which
    // starts to fetch their texts from the two memories, then the rows. Looked up one at a time,
    // each text would wait for its slot to come from memory.
    constexpr std::size_t kBatchRows = 32;
    std::uint64_t index = 0;
    ScanLines(peptideList, LineFilter::Letter, [&](std::string_view peptide) {
        ++index;
        if (!out_.IsOpen()) {
            return;
        }
        const PeptideTotals totals = SumTotals(tables_, peptide);
        retention_.Prefetch(totals.retention);
        vertical_.Prefetch(totals.vertical);
        rows_.push_back({index, peptides_.size(), peptide.size(), totals});
        peptides_.append(peptide); // the view lasts only for this call
        if (rows_.size() == kBatchRows) {
            WriteRows();
        }
    });
    WriteRows();
}

void PredictTable::WriteRows() {
    // Room for the four numbers, the index, the tabs and the line end, and for CopyPadded.
    constexpr std::size_t kNumberRoom = 4 * kShortestFloatChars + 24 + 8 + 2 * kCopyPadding;
    // The place of a peak follows from its retention total alone, its height from its vertical
    // total alone, so each is remembered with its total.
    const auto place = [this](float r) { return PeakX(style_, r); };
    const auto height = [this](float v) { return PeakHeight(style_, v); };
    peptides_.append(kCopyPadding, ' ');
    for (const Row& row : rows_) {
        if (!out_.IsOpen()) {
            break;
        }
        const ShortestFloatCache::Texts& r = retention_.Find(row.totals.retention, place);
        const ShortestFloatCache::Texts& v = vertical_.Find(row.totals.vertical, height);
        char* const start = out_.Space(recordSize_ + row.length + kNumberRoom);
        char* p = CopyPadded(start, record_.data(), recordSize_);
        *p++ = '\t';
        p = std::to_chars(p, p + 24, row.index).ptr;
        *p++ = '\t';
        p = CopyPadded(p, peptides_.data() + row.peptide, row.length);
        *p++ = '\t';
        p = r.Write(p, 0);
        *p++ = '\t';
        p = v.Write(p, 0);
        *p++ = '\t';
        p = r.Write(p, 1);
        *p++ = '\t';
        p = v.Write(p, 1);
        *p++ = '\n';
        out_.Advance(static_cast<std::size_t>(p - start));
    }
    rows_.clear();
    peptides_.clear();
}

} // namespace kelvo
