#include "throughput/markedlinecut.h"

#include "model/digestion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kelvo {

MarkedLineCutter::MarkedLineCutter(const ParameterTables& tables) {
    for (std::size_t byte = 0; byte < marked_.size(); ++byte) {
        const char kept = kCleanedByte[byte];
        if (kept != 0) {
            const bool site = IsCleavageSite(tables, kept);
            marked_[byte] = static_cast<unsigned char>(kept) | (site ? kSiteMark : 0U);
        }
    }
}

void MarkedLineCutter::Cut(std::string_view text, PeptideLines& lines) const {
    // Branch-free, as PeptideCutter::Write: every byte stores its letter and the start of a
    // line, and the letters grow by a kept byte, the starts by a site. The starts are reserved
    // block by block, so that they take room for the lines there are, not for every byte.
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t size = text.size();
    lines.letters.resize(size + PeptideLines::kPadding);
    auto* const letters = reinterpret_cast<unsigned char*>(lines.letters.data());
    std::size_t length = 0;
    std::size_t count = 1;
    lines.starts.assign(1, 0);
    for (std::size_t from = 0; from < size; from += kBlock) {
        const std::size_t to = std::min(size, from + kBlock);
        lines.starts.resize(count + (to - from) + 1);
        std::size_t* const starts = lines.starts.data();
        for (std::size_t i = from; i < to; ++i) {
            const unsigned char letter = marked_[static_cast<unsigned char>(text[i])];
            letters[length] = letter;
            starts[count] = length;
            count += letter >> 7;
            length += letter != 0 ? 1 : 0;
        }
    }
    lines.starts.resize(count + 1);
    lines.starts[count] = length;
    std::memset(letters + length, 0, PeptideLines::kPadding);
    lines.letters.resize(length + PeptideLines::kPadding);
}

} // namespace kelvo
