#include "model/digestion.h"

#include "model/residues.h"

#include <array>
#include <cstdint>

namespace kelvo {

namespace {

// The capital each byte stands for after upper-casing, or 0 when cleaning drops it.
constexpr std::array<char, 256> kCleanedByte = [] {
    std::array<char, 256> cleaned{};
    for (char c = 'A'; c <= 'Z'; ++c) {
        cleaned[static_cast<unsigned char>(c)] = c;
        cleaned[static_cast<unsigned char>(c - 'A' + 'a')] = c;
    }
    return cleaned;
}();

// Which letters begin a peptide under the current cut tables.
std::array<bool, 256> SiteLetters(const ParameterTables& tables) {
    std::array<bool, 256> sites{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        const auto slot = static_cast<std::size_t>(ResidueSlot(static_cast<char>(c)));
        sites[static_cast<std::size_t>(c)] =
            tables.nTermCut[slot] != 0 || tables.cTermCut[slot] != 0;
    }
    return sites;
}

// Cleans text in place: upper-cases it and keeps only "A" to "Z".
void CleanInPlace(std::string& text) {
    std::size_t length = 0;
    for (char c : text) {
        const char kept = kCleanedByte[static_cast<unsigned char>(c)];
        text[length] = kept;
        length += kept != 0 ? 1 : 0; // branch-free: a dropped byte is overwritten next time
    }
    text.resize(length);
}

} // namespace

std::string CleanSequence(std::string_view text) {
    std::string cleaned(text);
    CleanInPlace(cleaned);
    return cleaned;
}

void MakePeptides(Workspace& ws) {
    CleanInPlace(ws.T_seq);
    const std::array<bool, 256> sites = SiteLetters(ws.tables);
    std::size_t siteCount = 0;
    for (char c : ws.T_seq) {
        siteCount += sites[static_cast<unsigned char>(c)] ? 1 : 0;
    }

    // Every site puts one line break before itself; building at the final size avoids regrowth.
    // Two spare bytes take the line break written, and not kept, after the last letter.
    std::string list(ws.T_seq.size() + 2 * siteCount + 2, '\0');
    char* out = list.data();
    for (char c : ws.T_seq) {
        // Branch-free: the line break is always written and kept only before a site.
        out[0] = '\r';
        out[1] = '\n';
        out += sites[static_cast<unsigned char>(c)] ? 2 : 0;
        *out++ = c;
    }
    list.resize(static_cast<std::size_t>(out - list.data()));
    ws.T_can = std::move(list);
}

void MakePeptideAction(Workspace& ws) {
    if (ws.T_seq.empty() || ws.T_rs.empty()) {
        return;
    }
    ParseRestrictionText(ws.T_rs, ws.tables);
    MakePeptides(ws);
}

} // namespace kelvo
