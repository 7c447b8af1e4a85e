#pragma once

#include "model/workspace.h"

#include <string>
#include <string_view>

namespace kelvo {

/// The text upper-cased (a to z only), keeping only the capitals "A" to "Z".
std::string CleanSequence(std::string_view text);

/// Cleans T_seq in place and replaces T_can with its peptides, one a line joined by CR LF:
/// every residue with a non-zero cut value in either cut table begins a new line.
void MakePeptides(Workspace& ws);

/// The "make peptide" action: nothing when T_seq or T_rs is empty; otherwise parses T_rs into
/// the cut tables and runs MakePeptides.
void MakePeptideAction(Workspace& ws);

} // namespace kelvo
