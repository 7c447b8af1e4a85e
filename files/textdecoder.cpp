#include "files/textdecoder.h"

#include <cstring>

namespace kelvo {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr char kOtherCharacter = '\x80';

bool StartsLike(std::string_view start, std::string_view mark) {
    return mark.substr(0, start.size()) == start;
}

} // namespace

std::string_view TextFileDecoder::Feed(std::string_view piece) {
    switch (form_) {
    case Form::Undecided:
        return Decide(piece);
    case Form::Bytes:
        sawNul_ = sawNul_ || std::memchr(piece.data(), 0, piece.size()) != nullptr;
        return piece;
    case Form::Utf16Little:
    case Form::Utf16Big:
        return Utf16(piece);
    }
    return piece;
}

std::string_view TextFileDecoder::Decide(std::string_view piece) {
    // The first bytes are held until they either make a mark whole or can be no mark.
    std::size_t used = 0;
    while (used < piece.size()) {
        start_.push_back(piece[used++]);
        if (start_ == kUtf8Mark) {
            form_ = Form::Bytes;
            start_.clear();
            return Feed(piece.substr(used));
        }
        if (start_ == kUtf16LittleMark || start_ == kUtf16BigMark) {
            form_ = start_ == kUtf16LittleMark ? Form::Utf16Little : Form::Utf16Big;
            start_.clear();
            return Feed(piece.substr(used));
        }
        if (!StartsLike(start_, kUtf8Mark) && !StartsLike(start_, kUtf16LittleMark) &&
            !StartsLike(start_, kUtf16BigMark)) {
            form_ = Form::Bytes;
            decoded_ = std::move(start_);
            start_.clear();
            decoded_.append(piece.substr(used));
            return Feed(decoded_);
        }
    }
    return {};
}

std::string_view TextFileDecoder::Utf16(std::string_view piece) {
    decoded_.clear();
    const bool little = form_ == Form::Utf16Little;
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (oddByte_ < 0) {
            oddByte_ = byte;
            continue;
        }
        const unsigned unit = little ? (byte << 8U) | static_cast<unsigned>(oddByte_)
                                     : (static_cast<unsigned>(oddByte_) << 8U) | byte;
        oddByte_ = -1;
        sawNul_ = sawNul_ || unit == 0;
        // A character beyond U+FFFF comes as a high and a low surrogate: one character, as the
        // walk over its UTF-8 takes it, so the low one adds nothing.
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        const bool completesPair = low && afterHighSurrogate_;
        afterHighSurrogate_ = unit >= 0xD800 && unit <= 0xDBFF;
        if (!completesPair) {
            decoded_.push_back(unit < 0x80 ? static_cast<char>(unit) : kOtherCharacter);
        }
    }
    return decoded_;
}

std::string_view TextFileDecoder::Finish() {
    if (form_ != Form::Undecided) {
        return {}; // an odd last byte of UTF-16 is half a character: nothing
    }
    form_ = Form::Bytes;
    decoded_ = std::move(start_);
    start_.clear();
    return decoded_;
}

} // namespace kelvo
