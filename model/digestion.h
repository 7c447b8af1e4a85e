#pragma once

#include "model/peptidelines.h"
#include "model/workspace.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

/// The text upper-cased (a to z only), keeping only the capitals "A" to "Z".
std::string CleanSequence(std::string_view text);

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
    /// its part of the list on its own, so a text cut anywhere gives the same list piece by
    /// piece. out needs Room(text.size()) bytes.
    char* Write(std::string_view text, char* out) const;

    /// Cleans sequence in place as CleanSequence cleans it and replaces list, another string,
    /// with its peptide list: what "make peptide" does to its two boxes.
    void CleanAndCut(std::string& sequence, std::string& list) const;

    /// Replaces lines with the peptide list of text as Write writes it, held as lines: the
    /// letters of text cleaned, each line after the first beginning at a site, whose letter
    /// carries kSiteMark. The first line is empty when the first letter is a site; a text
    /// without letters gives one empty line.
    void Split(std::string_view text, PeptideLines& lines) const;

  private:
    // What one byte of a sequence adds to the list: nothing, its capital, or a line break and
    // its capital; held in four bytes so that every byte is written by one store.
    struct Piece {
        std::array<char, 4> text{};
        std::uint32_t length = 0;
    };
    std::array<Piece, 256> pieces_{};
    std::array<unsigned char, 256> marked_{}; ///< the letter a byte keeps, marked at a site; or 0
};

/// Cleans T_seq in place and replaces T_can with its peptides, one a line joined by CR LF:
/// every residue with a non-zero cut value in either cut table begins a new line.
void MakePeptides(Workspace& ws);

/// The "make peptide" action: nothing when T_seq or T_rs is empty; otherwise parses T_rs into
/// the cut tables and runs MakePeptides.
void MakePeptideAction(Workspace& ws);

} // namespace kelvo
