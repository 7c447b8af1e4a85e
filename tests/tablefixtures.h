#pragma once

// Parameter tables prepared for tests, and a check on them.
#include "model/parametertables.h"

#include <gtest/gtest.h>

namespace kelvo {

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
