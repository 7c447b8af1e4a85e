#include "throughput/digestrecord.h"

#include <cstddef>
#include <cstring>

namespace kelvo {

namespace {

// A long sequence is cut block by block, so the buffer never holds more than one block's list.
constexpr std::size_t kBlockBytes = 64 * 1024;

} // namespace

void WriteDigestRecord(OutputStream& out, std::string_view header, const PeptideCutter& cutter,
                       std::string_view sequence) {
    char* line = out.Reserve(header.size() + 2);
    line[0] = '>';
    std::memcpy(line + 1, header.data(), header.size());
    line[header.size() + 1] = '\n';
    out.Commit(header.size() + 2);
    std::size_t listSize = 0;
    while (!sequence.empty()) {
        const std::string_view block = sequence.substr(0, kBlockBytes);
        char* const start = out.Reserve(PeptideCutter::Room(block.size()));
        const auto length = static_cast<std::size_t>(cutter.Write(block, start) - start);
        out.Commit(length);
        listSize += length;
        sequence.remove_prefix(block.size());
    }
    if (listSize != 0) {
        out.Append("\n");
    }
}

} // namespace kelvo
