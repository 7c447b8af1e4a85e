#include "model/digestion.h"

#include "model/residues.h"

#include <algorithm>
#include <cstring>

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

PeptideCutter::PeptideCutter(const ParameterTables& tables, PeptideLineBreak lineBreak) {
    const std::string_view lineEnd = lineBreak == PeptideLineBreak::CrLf ? "\r\n" : "\n";
    for (std::size_t byte = 0; byte < pieces_.size(); ++byte) {
        const char kept = kCleanedByte[byte];
        if (kept == 0) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(ResidueSlot(kept));
        const bool site = tables.nTermCut[slot] != 0 || tables.cTermCut[slot] != 0;
        Piece& piece = pieces_[byte];
        if (site) {
            std::memcpy(piece.text.data(), lineEnd.data(), lineEnd.size());
            piece.length = static_cast<std::uint32_t>(lineEnd.size());
        }
        piece.text[piece.length++] = kept;
        marked_[byte] = static_cast<unsigned char>(kept) | (site ? kSiteMark : 0U);
    }
}

char* PeptideCutter::Write(std::string_view text, char* out) const {
    // Branch-free: all four bytes of a piece are always stored, and the list grows by its
    // length, so the next piece overwrites the rest. A branch on dropped bytes and sites would
    // guess wrong at about every tenth residue.
    for (const char c : text) {
        const Piece& piece = pieces_[static_cast<unsigned char>(c)];
        std::memcpy(out, piece.text.data(), piece.text.size());
        out += piece.length;
    }
    return out;
}

void PeptideCutter::CleanAndCut(std::string& sequence, std::string& list) const {
    // Cleaning the sequence also measures its list, so the list is built at its final size in
    // one more pass. Through a plain pointer and size: for all the compiler knows, a byte stored
    // into the string could change them, and they would be read again for every byte.
    char* const text = sequence.data();
    const std::size_t size = sequence.size();
    std::size_t length = 0;
    std::size_t listSize = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char kept = kCleanedByte[byte];
        text[length] = kept;
        length += kept != 0 ? 1 : 0; // branch-free: a dropped byte is overwritten next time
        listSize += pieces_[byte].length;
    }
    sequence.resize(length);
    list.clear();
    list.resize(listSize + kSlack);
    list.resize(static_cast<std::size_t>(Write(sequence, list.data()) - list.data()));
}

void PeptideCutter::Split(std::string_view text, PeptideLines& lines) const {
    // Branch-free, as Write: every byte stores its letter and the start of a line, and the
    // letters grow by a kept byte, the starts by a site. The starts are made room for piece by
    // piece, so that they take room for the lines there are, not for every byte.
    constexpr std::size_t kPiece = 64 * 1024;
    const std::size_t size = text.size();
    lines.letters.resize(size + PeptideLines::kPadding);
    auto* const letters = reinterpret_cast<unsigned char*>(lines.letters.data());
    std::size_t length = 0;
    std::size_t count = 1;
    lines.starts.assign(1, 0);
    for (std::size_t from = 0; from < size; from += kPiece) {
        const std::size_t to = std::min(size, from + kPiece);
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

void MakePeptides(Workspace& ws) {
    PeptideCutter(ws.tables, PeptideLineBreak::CrLf).CleanAndCut(ws.T_seq, ws.T_can);
}

void MakePeptideAction(Workspace& ws) {
    if (ws.T_seq.empty() || ws.T_rs.empty()) {
        return;
    }
    ParseRestrictionText(ws.T_rs, ws.tables);
    MakePeptides(ws);
}

} // namespace kelvo
