#pragma once

// Single-precision numbers as text for tables: the shortest decimal that reads back as the same
// float.

#include <cstdint>
#include <vector>

namespace kelvo {

/// Room WriteShortest needs at its output: the text is at most 15 characters
/// ("-1.17549435e-38"), but it writes in fixed-size pieces.
inline constexpr int kShortestFloatChars = 24;

/// Writes value at out as std::to_chars writes it without a format: the fewest significant
/// digits that read back as the same float (the one nearest to value when several do), in
/// fixed or scientific notation, whichever is shorter ("1e+05", "0.001", "12.34", "-0", "inf",
/// "nan"); returns the end of the text.
char* WriteShortest(char* out, float value);

/// WriteShortest with a memory of the texts it wrote lately, for columns where values repeat:
/// one text for each of 2^slotBits slots, chosen by the value's bits.
class ShortestFloatCache {
  public:
    /// A memory of 2^slotBits texts (16 bytes each), slotBits from 1 to 24.
    explicit ShortestFloatCache(int slotBits);

    /// Writes value at out as WriteShortest does, needing the same room.
    char* Write(char* out, float value);

  private:
    struct Slot {
        std::uint32_t bits = 0;
        std::uint8_t length = 0; ///< 0: empty
        char text[11] = {};
    };
    int shift_;
    std::vector<Slot> slots_;
};

} // namespace kelvo
