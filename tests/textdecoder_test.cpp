#include "files/textdecoder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

// The text of bytes fed in pieces of pieceSize bytes, then finished.
std::string Decoded(std::string_view bytes, std::size_t pieceSize) {
    TextFileDecoder decoder;
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        text += decoder.Feed(bytes.substr(at, pieceSize));
    }
    text += decoder.Finish();
    return text;
}

// U+1F600 is D83D DE00 in UTF-16: one character, so one byte 0x80, as every character beyond
// ASCII; a surrogate without its partner is one character too.
TEST(TextFileDecoder, TakesAPairOfSurrogatesAsOneCharacterWhereverThePiecesEnd) {
    const struct {
        const char* name;
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {"little-endian pair",
         "\xFF\xFE"
         "A\0\x3D\xD8\x00\xDE"
         "B\0"sv,
         "A\x80"
         "B"},
        {"big-endian pair", "\xFE\xFF\0A\xD8\x3D\xDE\x00\0B"sv,
         "A\x80"
         "B"},
        {"two pairs", "\xFF\xFE\x3D\xD8\x00\xDE\x3D\xD8\x01\xDE"sv, "\x80\x80"},
        {"lone high surrogate",
         "\xFF\xFE\x3D\xD8"
         "A\0"sv,
         "\x80"
         "A"},
        {"lone low surrogate",
         "\xFF\xFE"
         "A\0\x00\xDE"sv,
         "A\x80"},
        {"two high surrogates, then a low", "\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"sv, "\x80\x80"},
        {"BMP character between", "\xFF\xFE\x3D\xD8\xE9\x00\x00\xDE"sv, "\x80\x80\x80"},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << pieceSize);
            EXPECT_EQ(Decoded(c.bytes, pieceSize), c.text);
        }
    }
}

} // namespace
} // namespace kelvo
