#pragma once

// Parameter tables prepared for tests, and a check on them.
#include "model/parametertables.h"
#include "model/residues.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace kelvo {

/// The slot of a residue letter in the tables.
inline std::size_t Slot(char letter) {
    return static_cast<std::size_t>(ResidueSlot(letter));
}

/// The slot every text but the twenty residue letters shares.
inline constexpr std::size_t kOtherSlot = 0;

/// The default retention text typed out line by line, so that the tests do not depend on the
/// constant they check.
inline constexpr std::string_view kTypedRetentionText =
    "A:2.21:1.00\r\nC:2.62:1.11\r\nD:-2.61:1.22\r\nE:-1.30:1.33\r\nF:9.02:1.44\r\n"
    "G:-0.21:1.55\r\nH:2.23:1.66\r\nI:8.32:1.77\r\nK:-0.22:1.88\r\nL:9.01:1.99\r\n"
    "M:6.00:1.00\r\nN:-0.80:1.11\r\nP:2.21:1.22\r\nQ:0.02:1.33\r\nR:0.92:1.44\r\n"
    "S:-0.51:1.55\r\nT:0.32:1.66\r\nV:5.71:1.77\r\nW:9.51:1.88\r\nY:4.60:1.99";

/// Tables whose every slot holds a value no parse would store, to see what a parse touches.
inline ParameterTables MarkedTables() {
    ParameterTables tables;
    tables.retention.fill(-7.0F);
    tables.vertical.fill(-8.0F);
    tables.nTermCut.fill(-9);
    tables.cTermCut.fill(-10);
    return tables;
}

inline void ExpectAllTablesZero(const ParameterTables& tables) {
    for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(tables.retention[slot], 0.0F);
        EXPECT_EQ(tables.vertical[slot], 0.0F);
        EXPECT_EQ(tables.cTermCut[slot], 0);
        EXPECT_EQ(tables.nTermCut[slot], 0);
    }
}

} // namespace kelvo
