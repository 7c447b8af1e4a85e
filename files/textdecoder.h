#pragma once

// The bytes of a text file as the sequence readers take them, one byte a character. A UTF-8
// byte order mark at the very start is dropped when it is whole (EF BB BF); a file that begins
// with a UTF-16 byte order mark (FF FE little-endian or FE FF big-endian, as editors save
// "Unicode" text) is read as UTF-16, each character below 128 as its ASCII byte and every other
// one as the byte 0x80, which is no letter, no line break and no ">" or ";" (a character beyond
// U+FFFF, a pair of surrogates, is one character, as in UTF-8, and so one byte; a lone surrogate
// is one too); any other file is taken byte for byte. A NUL character makes a file no text file.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class TextFileDecoder {
  public:
    /// The text of the next piece of the file, in file order; valid until the next call.
    std::string_view Feed(std::string_view piece);
    /// The text held back at the end of the file: the start of a file shorter than a mark.
    std::string_view Finish();
    /// True once a NUL character was fed.
    bool SawNul() const { return sawNul_; }

  private:
    enum class Form { Undecided, Bytes, Utf16Little, Utf16Big };

    std::string_view Decide(std::string_view piece);
    std::string_view Utf16(std::string_view piece);

    Form form_ = Form::Undecided;
    std::string start_;   ///< the first bytes, while they may still be the start of a mark
    std::string decoded_; ///< the text of a piece that is not taken as it stands
    int oddByte_ = -1;    ///< the first byte of a UTF-16 character cut by a piece's end
    bool afterHighSurrogate_ = false; ///< the last UTF-16 unit began a pair of surrogates
    bool sawNul_ = false;
};

} // namespace kelvo
