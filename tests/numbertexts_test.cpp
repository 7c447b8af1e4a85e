/*
 * Checks that WriteMass turns an integer mass, counted in steps of 0.0000001, into text with five
 * decimals: 49 steps round down to 0.00000 and 50 round up to 0.00001.
 */
#include "tables/numbertexts.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace kelvo {
namespace {

std::string Written(std::int64_t mass) {
    char text[kNumberChars];
    return std::string(text, WriteMass(text, mass));
}

TEST(WriteMass, WritesFiveDecimalsRoundedHalfUp) {
    EXPECT_EQ(Written(0), "0.00000");
    EXPECT_EQ(Written(180'105'647), "18.01056");
    EXPECT_EQ(Written(49), "0.00000");
    EXPECT_EQ(Written(50), "0.00001");
    EXPECT_EQ(Written(9'999'950), "1.00000");
    EXPECT_EQ(Written(1'234'567'890'123'456'789), "123456789012.34568");
}

} // namespace
} // namespace kelvo
