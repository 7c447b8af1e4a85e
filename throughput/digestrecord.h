#pragma once

// What digest writes for each record: the streaming cut, straight into the output.
#include "model/digestion.h"
#include "throughput/outputstream.h"

#include <string_view>

namespace kelvo {

/// Appends the digest of one record: ">", its header and LF, then the peptide list cutter
/// writes for sequence (a cutter ending lines with LF) and an LF after its last line; a list
/// that comes out empty adds nothing after the header. A long sequence is cut block by block.
void WriteDigestRecord(OutputStream& out, std::string_view header, const PeptideCutter& cutter,
                       std::string_view sequence);

} // namespace kelvo
