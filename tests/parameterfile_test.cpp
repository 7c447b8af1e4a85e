/*
 * Pins down the bytes of a parameter file and the way they are read back. EncodeParameterFile and
 * DecodeParameterFile are first tested on bytes in memory; WriteParameterFile and
 * ReadParameterFile then work on real files in a temporary folder. Writing puts the whole text
 * into one quoted Latin-1 field, while reading also accepts files with several fields, quoted or
 * not, and returns the last one. The file tests also require that a failed write leaves the folder
 * and its old contents untouched.
 */
#include "files/parameterfile.h"
#include "tablefixtures.h"
#include "tempfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

// Refers to the caller's bytes without copying them, so they must outlive the view. The length is
// passed along, which keeps a NUL inside the data from ending it.
QByteArrayView View(std::string_view bytes) {
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// Gives a type that EXPECT_EQ can compare with a string_view, embedded NULs included.
std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

// What a saved file holds, byte for byte.
struct EncodeCase {
    const char* name;
    // UTF-8. A literal with a NUL inside needs the sv suffix, because a view made from a plain
    // literal stops at the first NUL.
    std::string_view text;
    // The text between two quotes, then CR LF: four bytes more than the text when nothing is
    // doubled or re-encoded. "K:0:1\r\nR:0:1" has 12 bytes and so makes a file of 16.
    std::string_view bytes;
    // Counts characters, not UTF-8 bytes: one character of four bytes becomes one question mark
    // and adds 1.
    int replaced;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Becomes the end of the test's name, so the names of the rows must be unique and hold no blanks
// or punctuation.
std::string EncodeName(const testing::TestParamInfo<EncodeCase>& param) {
    return param.param.name;
}

class ParameterFileEncodes : public testing::TestWithParam<EncodeCase> {};

TEST_P(ParameterFileEncodes, TheExactBytes) {
    const EncodeCase& c = GetParam();
    const ParameterFileBytes file = EncodeParameterFile(c.text);
    EXPECT_EQ(Bytes(file.bytes), c.bytes);
    EXPECT_EQ(file.replaced, c.replaced);
}

// The border lies between U+00FF, written as the single byte FF, and U+0100, which becomes a
// question mark. Some literals are split before an "e" because a \x escape takes in every hex
// digit that follows, and "e" is one.
INSTANTIATE_TEST_SUITE_P(
    ParameterLayout, ParameterFileEncodes,
    testing::Values(EncodeCase{"EmptyBoxIsFourBytes", "", "\"\"\r\n", 0},
                    EncodeCase{"DefaultRestrictionTextIsSixteenBytes", "K:0:1\r\nR:0:1",
                               "\"K:0:1\r\nR:0:1\"\r\n", 0},
                    EncodeCase{"CommasColonsAndBlanksStayAsTheyAre", "  A : 1,5:2\r\n\r\n",
                               "\"  A : 1,5:2\r\n\r\n\"\r\n", 0},
                    EncodeCase{"LoneLineEndsAreNotChanged", "a\rb\nc", "\"a\rb\nc\"\r\n", 0},
                    EncodeCase{"DoubleQuotesAreDoubled", "say \"hi\"", "\"say \"\"hi\"\"\"\r\n", 0},
                    EncodeCase{"LoneDoubleQuoteIsDoubled", "\"", "\"\"\"\"\r\n", 0},
                    EncodeCase{"Latin1CharactersTakeOneByte",
                               "Gr\xC3\xB6\xC3\x9F"
                               "e \xC3\xA9\xC3\xBF",
                               "\"Gr\xF6\xDF"
                               "e \xE9\xFF\"\r\n",
                               0},
                    EncodeCase{"NulIsKept", "a\0b"sv, "\"a\0b\"\r\n"sv, 0},
                    EncodeCase{"CharacterOutsideLatin1IsAQuestionMark", "K\xE2\x82\xAC:0:1",
                               "\"K?:0:1\"\r\n", 1},
                    EncodeCase{"FirstCharacterBeyondLatin1IsReplaced", "\xC4\x80\xC3\xBF",
                               "\"?\xFF\"\r\n", 1},
                    EncodeCase{"CharacterBeyondSixteenBitsIsOneQuestionMark", "a\xF0\x9F\x98\x80z",
                               "\"a?z\"\r\n", 1},
                    EncodeCase{"EveryReplacementIsCounted",
                               "\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"???\"\"\"\r\n", 3},
                    EncodeCase{"InvalidUtf8IsReplaced", "a\xFFz", "\"a?z\"\r\n", 1}),
    EncodeName);

TEST(ParameterFileEncode, AcceptsNoCounter) {
    EXPECT_EQ(Bytes(EncodeParameterFile("\xCE\xA9").bytes), "\"?\"\r\n");
}

// What the field reader makes of the bytes of a file.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    // UTF-8, whereas the file's bytes are Latin-1: the bytes C4 80 are two characters and come
    // back as C3 84 C2 80.
    std::string_view text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

std::string DecodeName(const testing::TestParamInfo<DecodeCase>& param) {
    return param.param.name;
}

class ParameterFieldsRead : public testing::TestWithParam<DecodeCase> {};

TEST_P(ParameterFieldsRead, TheLastField) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeParameterFile(View(c.bytes)), c.text);
}

// A comma belongs to the field before it: "abc," still gives "abc", but the second comma of
// "abc,," has nothing before it and makes an empty last field. Only spaces and line ends are
// passed over between fields; a tab is text. In "K"0:1" with its outer quotes, the quoted field
// ends after K and the rest starts an unquoted one, where a quote is plain text, so the result is
// 0:1 followed by a quote.
INSTANTIATE_TEST_SUITE_P(
    ParameterFields, ParameterFieldsRead,
    testing::Values(
        DecodeCase{"EmptyFileGivesTheEmptyText", "", ""},
        DecodeCase{"SavedFileGivesTheWholeText", "\"K:0:1\r\nR:0:1\"\r\n", "K:0:1\r\nR:0:1"},
        DecodeCase{"SavedEmptyBoxGivesTheEmptyText", "\"\"\r\n", ""},
        DecodeCase{"QuotedFieldKeepsCommasAndLineEnds", "\"a,b\r\nc\rd\ne\"\r\n", "a,b\r\nc\rd\ne"},
        DecodeCase{"UnquotedLinesGiveTheLastLine", "K:0:1\r\nR:0:1\r\n", "R:0:1"},
        DecodeCase{"UnquotedFieldsGiveTheLastField", "K:0:1,R:0:1", "R:0:1"},
        DecodeCase{"LoneCarriageReturnEndsALine", "K:0:1\rR:0:1", "R:0:1"},
        DecodeCase{"LoneLineFeedEndsALine", "K:0:1\nR:0:1", "R:0:1"},
        DecodeCase{"BlanksBeforeAFieldAreSkipped", "   \"x\"\r\n  y ,  z", "z"},
        DecodeCase{"BlanksBeforeAQuotedFieldAreSkipped", "   \"x y\"", "x y"},
        DecodeCase{"TabBeforeAFieldIsText", "\tK:0:1", "\tK:0:1"},
        DecodeCase{"TabBeforeAQuoteMakesAnUnquotedField", "\t\"x\"", "\t\"x\""},
        DecodeCase{"BlanksAtTheEndOfAnUnquotedFieldAreKept", "abc  \r\n", "abc  "},
        DecodeCase{"UnclosedQuotedFieldRunsToTheEnd", "x,\"abc\r\ndef\r\n", "abc\r\ndef\r\n"},
        DecodeCase{"CharactersAfterAClosingQuoteStartTheNextField", "\"abc\"def\r\n", "def"},
        DecodeCase{"BlanksAfterAClosingQuoteGiveNoField", "\"abc\"  \r\n", "abc"},
        DecodeCase{"QuoteInTheMiddleOfAnUnquotedFieldIsText", "ab\"c\"d", "ab\"c\"d"},
        DecodeCase{"TwoLineBreaksAtTheEndKeepTheText", "\"abc\"\r\n\r\n", "abc"},
        DecodeCase{"BlanksAndLineEndsAtTheEndGiveNoField", "abc\r\n  \r\n\n\r  ", "abc"},
        DecodeCase{"OnlyBlanksAndLineEndsGiveTheEmptyText", "  \r\n \n", ""},
        DecodeCase{"BlankLineBetweenFieldsIsPassedOver", "abc\r\n\r\ndef", "def"},
        DecodeCase{"TrailingCommaIsConsumedWithTheField", "abc,", "abc"},
        DecodeCase{"CommaAfterAClosingQuoteIsConsumed", "\"abc\",\r\n", "abc"},
        DecodeCase{"CommaWithNothingBeforeItIsAnEmptyField", "abc,,", ""},
        DecodeCase{"LoneCommaIsAnEmptyField", ",", ""},
        DecodeCase{"CommaAfterALineEndIsAnEmptyField", "\"abc\"\r\n,", ""},
        DecodeCase{"DoubledQuoteIsOneQuote", "\"say \"\"hi\"\"\"\r\n", "say \"hi\""},
        DecodeCase{"FourQuotesAreOneQuote", "\"\"\"\"\r\n", "\""},
        DecodeCase{"DoubledQuoteAtTheStartOfAField", "\"\"\"x\"", "\"x"},
        DecodeCase{"FileOfTheOldWayWithAQuoteReadsAsBefore", "\"K\"0:1\"\r\n", "0:1\""},
        DecodeCase{"Latin1BytesBecomeUtf8",
                   "\"Gr\xF6\xDF"
                   "e \xE9\xFF\"\r\n",
                   "Gr\xC3\xB6\xC3\x9F"
                   "e \xC3\xA9\xC3\xBF"},
        DecodeCase{"Latin1BytesOfAnUnquotedFieldBecomeUtf8", "\xC4\x80", "\xC3\x84\xC2\x80"},
        DecodeCase{"NulIsText", "\"a\0b\"\r\n"sv, "a\0b"sv}),
    DecodeName);

// Texts that a save and an open give back unchanged.
class ParameterFileRoundTrip : public TempFolderTest,
                               public testing::WithParamInterface<std::string_view> {};

TEST_P(ParameterFileRoundTrip, GivesTheTextBack) {
    const std::string_view text = GetParam();
    const QString path = PathOf("box.klv");
    const FileWrite written = WriteParameterFile(path, text);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    // A replaced character could not come back, so the texts of this suite must stay within
    // Latin-1.
    EXPECT_EQ(written.replaced, 0);
    const ParameterRead read = ReadParameterFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.text, text);
}

// Leading blanks, tabs, commas and closing line ends survive only because the writer quotes the
// whole text; in an unquoted file the reader would skip them or split at them.
INSTANTIATE_TEST_SUITE_P(ParameterTexts, ParameterFileRoundTrip,
                         testing::Values(kTypedRetentionText, "K:0:1\r\nR:0:1"sv, ""sv,
                                         "  A: 1,5 :2\r\n\r\n,\r\n"sv, "x\r\n"sv, "a\rb\nc"sv,
                                         "K:\"0\":1"sv, "\""sv, "\"\""sv, "\"\r\n\""sv,
                                         " \"a\",\"b\" "sv, "\tK:0:1   "sv,
                                         "Gr\xC3\xB6\xC3\x9F"
                                         "e:\xC3\xA9:\xC3\xBF"sv));

class ParameterFile : public TempFolderTest {};

TEST_F(ParameterFile, WritesTheDefaultTextsByteForByte) {
    const QString restriction = PathOf("rs.klv");
    ASSERT_TRUE(WriteParameterFile(restriction, "K:0:1\r\nR:0:1").ok);
    EXPECT_EQ(ReadBytes(restriction), QByteArray("\"K:0:1\r\nR:0:1\"\r\n"));
    EXPECT_EQ(QFileInfo(restriction).size(), 16);

    const QString retention = PathOf("rt.klv");
    ASSERT_TRUE(WriteParameterFile(retention, kTypedRetentionText).ok);
    const QByteArray bytes = ReadBytes(retention);
    EXPECT_EQ(bytes.size(), static_cast<qsizetype>(kTypedRetentionText.size()) + 4);
    EXPECT_TRUE(bytes.startsWith("\"A:2.21:1.00\r\nC:2.62:1.11\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nY:4.60:1.99\"\r\n"));
    // 19 line breaks between the 20 lines of the text, and the one after the closing quote.
    EXPECT_EQ(bytes.count("\r\n"), 20);
}

TEST_F(ParameterFile, ReplacesCharactersOutsideLatin1AndCountsThem) {
    const QString path = PathOf("box.klv");
    const FileWrite written = WriteParameterFile(path, "A\xE2\x82\xAC:1\r\nB\xF0\x9F\x98\x80:2");
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(written.replaced, 2);
    EXPECT_EQ(ReadBytes(path), QByteArray("\"A?:1\r\nB?:2\"\r\n"));
    const ParameterRead read = ReadParameterFile(path);
    ASSERT_TRUE(read.ok);
    // The question marks are now ordinary text; nothing in the file tells them from typed ones, so
    // the count from the write is the only sign of the loss.
    EXPECT_EQ(read.text, "A?:1\r\nB?:2");
}

TEST_F(ParameterFile, ReplacesTheWholeOldFile) {
    // Far longer than the four bytes written next, so any remainder of the old contents would
    // show.
    const QString path = FileWith("box.klv", QByteArray(200, 'x'));
    ASSERT_TRUE(WriteParameterFile(path, "").ok);
    EXPECT_EQ(ReadBytes(path), QByteArray("\"\"\r\n"));
    EXPECT_EQ(Entries(), QStringList{"box.klv"});
}

TEST_F(ParameterFile, ReadsALongTextAcrossChunkBorders) {
    // Quotes, doubled in the file, and CR LF pairs at periods that do not divide a chunk, so
    // that chunk borders fall inside both in turn.
    std::string text;
    // Each round adds five characters, which take six bytes in the file because the quote is
    // doubled. That makes 240,004 bytes in all, below the 1 MiB limit of the reader.
    for (int i = 0; i < 40000; ++i) {
        text.append("a\"b\r\n");
    }
    const QString path = PathOf("long.klv");
    ASSERT_TRUE(WriteParameterFile(path, text).ok);
    // Guards the test itself: with a larger chunk the text would cross too few borders, and the
    // number of rounds above would have to grow. More than three chunks also means at least four
    // reads, which the count of progress reports relies on.
    ASSERT_GT(QFileInfo(path).size(), 3 * kFileChunkBytes);
    std::vector<qint64> reported;
    const ParameterRead read =
        ReadParameterFile(path, [&](qint64 done, qint64) { reported.push_back(done); });
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.text, text);
    ASSERT_GE(reported.size(), 4U);
    // The last report must reach the full size, or a progress display would stop short of its end.
    EXPECT_EQ(reported.back(), QFileInfo(path).size());
}

TEST_F(ParameterFile, RefusesAFileAboveTheLargestSize) {
    const QString path = PathOf("huge.klv");
    {
        // The inner block closes the file before it is read. Resizing gives it its length without
        // writing any contents, one byte above the limit.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxParameterFileBytes + 1));
    }
    const ParameterRead read = ReadParameterFile(path);
    EXPECT_FALSE(read.ok);
    // A refused file hands out no partial text.
    EXPECT_TRUE(read.text.empty());
    EXPECT_EQ(read.error,
              "Cannot read " + QDir::toNativeSeparators(path) + ": the file is larger than 1 MiB");
}

// Checks the fixed start, made of the verb and the path in the platform's own notation, and then
// only that something follows, since the wording of the reason can differ between systems.
void ExpectError(const QString& error, const char* verb, const QString& path) {
    const QString start = QString(verb) + " " + QDir::toNativeSeparators(path) + ": ";
    EXPECT_TRUE(error.startsWith(start)) << error.toStdString();
    EXPECT_GT(error.size(), start.size()); // a reason follows
}

TEST_F(ParameterFile, ReportsFilesThatCannotBeRead) {
    const QString regular = FileWith("file.txt", "\"K:0:1\"\r\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.klv"));
    // A file that does not exist, a folder where a file is expected, and a path that goes through
    // a regular file as if it were a folder.
    for (const QString& path : {PathOf("x.dat.klv"), PathOf("folder.klv"), regular + "/x.klv"}) {
        SCOPED_TRACE(path.toStdString());
        const ParameterRead read = ReadParameterFile(path);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.text.empty());
        ExpectError(read.error, "Cannot read", path);
    }
}

TEST_F(ParameterFile, ReportsFilesThatCannotBeWrittenAndLeavesTheDiskAsItWas) {
    const QString regular = FileWith("file.txt", "old");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.klv"));
    // The target is a folder, its parent is a regular file, or its parent does not exist. The
    // writer must not create the missing parent, which the list of entries below would reveal.
    for (const QString& path :
         {PathOf("folder.klv"), regular + "/x.klv", PathOf("missing/x.klv")}) {
        SCOPED_TRACE(path.toStdString());
        const FileWrite written = WriteParameterFile(path, "K:0:1");
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.replaced, 0);
        ExpectError(written.error, "Cannot write", path);
    }
    EXPECT_EQ(Entries(), (QStringList{"file.txt", "folder.klv"}));
    // The file misused as a folder keeps its contents, and the folder misused as a file gains
    // nothing inside.
    EXPECT_EQ(ReadBytes(regular), QByteArray("old"));
    EXPECT_TRUE(QDir(PathOf("folder.klv")).isEmpty());
}

#if defined(__linux__)
TEST_F(ParameterFile, FailedWriteOnAFullDiskKeepsTheOldFile) {
    const QString path = FileWith("box.klv", "\"K:0:1\"\r\n");
    // Declared outside the block so that the result outlives the limit object, which is gone
    // before the disk is examined.
    FileWrite written;
    {
        FileSizeLimit limit(64);
        // Without a working limit the write would succeed and say nothing about a full disk.
        ASSERT_TRUE(limit.Active());
        // Takes 1,004 bytes once quoted, well above the limit of 64, while the old file has only
        // 9.
        written = WriteParameterFile(path, std::string(1000, 'A'));
    }
    EXPECT_FALSE(written.ok);
    ExpectError(written.error, "Cannot write", path);
    EXPECT_EQ(ReadBytes(path), QByteArray("\"K:0:1\"\r\n"));
    EXPECT_EQ(Entries(), QStringList{"box.klv"}); // and no half-written file beside it
}
#endif

} // namespace
} // namespace kelvo
