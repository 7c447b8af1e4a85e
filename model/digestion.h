#pragma once

#include "model/parametertables.h"
#include "model/workspace.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

/// The capital each byte stands for after upper-casing ("a" to "z" and "A" to "Z"), or 0 for a
/// byte that cleaning drops.
inline constexpr std::array<char, 256> kCleanedByte = [] {
    std::array<char, 256> cleaned{};
    for (char c = 'A'; c <= 'Z'; ++c) {
        cleaned[static_cast<unsigned char>(c)] = c;
        cleaned[static_cast<unsigned char>(c - 'A' + 'a')] = c;
    }
    return cleaned;
}();

/// The text upper-cased (a to z only), keeping only the capitals "A" to "Z".
std::string CleanSequence(std::string_view text);

/// True when the capital letter is a cleavage site of tables: a non-zero value in either cut
/// table.
bool IsCleavageSite(const ParameterTables& tables, char letter);

/// How the lines of a peptide list end: CR LF in the boxes, LF in files for other programs.
enum class PeptideLineBreak { CrLf, Lf };

/// The cut of sequences into peptide lists at the sites of one pair of cut tables, made ready
/// once for any number of sequences: a site is a letter with a non-zero value in either table.
class PeptideCutter {
  public:
    /// Bytes Write may scribble on beyond the end of the list it writes.
    static constexpr std::size_t kSlack = 4;

    /// A cutter at the sites of tables' cut tables, as they are now, ending lines with lineBreak.
    PeptideCutter(const ParameterTables& tables, PeptideLineBreak lineBreak);

    /// The most bytes Write writes for a text of size bytes, kSlack included.
    static constexpr std::size_t Room(std::size_t size) { return 3 * size + kSlack; }

    /// Writes the peptide list of text at out and returns its end: text cleaned as
    /// CleanSequence cleans it, with a line break before every site. Each byte of text gives
    /// its part of the list on its own, so a text cut anywhere gives the same list block by
    /// block. out needs Room(text.size()) bytes.
    char* Write(std::string_view text, char* out) const;

    /// Cleans sequence in place as CleanSequence cleans it and replaces list, another string,
    /// with its peptide list: what "make peptide" does to its two boxes.
    void CleanAndCut(std::string& sequence, std::string& list) const;

  private:
    // What one byte of a sequence adds to the list: nothing, its capital, or a line break and
    // its capital; held in four bytes so that every byte is written by one store.
    struct ByteOutput {
        std::array<char, 4> text{};
        std::uint32_t length = 0;
    };
    std::array<ByteOutput, 256> outputs_{};
};

/// Cleans T_seq in place and replaces T_can with its peptides, one a line joined by CR LF:
/// every residue with a non-zero cut value in either cut table begins a new line.
void MakePeptides(Workspace& ws);

/// What "make peptide" does before it cuts, and kelvo-cli digest and predict once for all
/// records: false when T_rs is empty, as then the action changes nothing; otherwise parses T_rs
/// into the cut tables.
bool PrepareCut(Workspace& ws);

/// The "make peptide" action: nothing when T_seq or T_rs is empty; otherwise PrepareCut and
/// MakePeptides.
void MakePeptideAction(Workspace& ws);

} // namespace kelvo
