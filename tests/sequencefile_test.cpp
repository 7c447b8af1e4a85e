#include "files/sequencefile.h"
#include "tempfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

struct SequenceCase {
    const char* name;
    std::string_view bytes;
    std::string_view expected;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<SequenceCase>& param) {
    return param.param.name;
}

class SequenceFileReads : public TempFolderTest,
                          public testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceFileReads, TheCleanedSequence) {
    const SequenceCase& c = GetParam();
    const QString path =
        FileWith("seq.txt", QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
    const SequenceRead read = ReadSequenceFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.sequence, c.expected);
    EXPECT_TRUE(read.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    SequenceLetters, SequenceFileReads,
    testing::Values(SequenceCase{"LowerCaseIsUpperCased", "mvlspad\r\nktnvkaa\r\n",
                                 "MVLSPADKTNVKAA"},
                    SequenceCase{"DigitsBlanksAndTabsAreDropped", "1 mvlspadktn vkaawgkvga\r\n",
                                 "MVLSPADKTNVKAAWGKVGA"},
                    SequenceCase{"PunctuationGapsAndStopsAreDropped", "M-K.V,*L\t(Y)\r\n", "MKVLY"},
                    SequenceCase{"TheUnusualLettersStay", "bjouxz BJOUXZ", "BJOUXZBJOUXZ"},
                    SequenceCase{"AccentedLatin1LettersAreDropped", "m\xE9k\xC9v\xFF\xD1", "MKV"},
                    SequenceCase{"Utf8LettersAreDropped", "m\xC3\xA9k\xCE\xA9v", "MKV"},
                    SequenceCase{"EmptyFileGivesNoLetters", "", ""},
                    SequenceCase{"FileWithoutLettersGivesNoLetters", "123 -*\r\n\r\n", ""}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    SequenceLines, SequenceFileReads,
    testing::Values(SequenceCase{"LineEndsOfEveryKindJoinTheLines",
                                 "mk\r\nvl\ray\ncd\r\n\r\n\n\ref", "MKVLAYCDEF"},
                    SequenceCase{"FastaHeaderLineGivesNoLetters", ">seq 1\r\nmkv", "MKV"},
                    SequenceCase{"CommentLineGivesNoLetters", ";made by hand\nmkv\n", "MKV"},
                    SequenceCase{"EveryRecordLosesItsHeader",
                                 ">sp|P69905|HBA\nmvl\n>second\r\nspad\r\n", "MVLSPAD"},
                    SequenceCase{"HeaderAfterALoneCarriageReturn", "mk\r>header\rvl", "MKVL"},
                    SequenceCase{"HeaderAfterALoneLineFeed", "mk\n>header\nvl", "MKVL"},
                    SequenceCase{"HeaderAsLastLineWithoutLineEnd", "mk\r\n>header", "MK"},
                    SequenceCase{"GreaterThanInsideALineIsDropped", "mk>vl;ay", "MKVLAY"},
                    SequenceCase{"OnlyTheFirstCharacterMarksAHeader", " >seq\r\nmk", "SEQMK"},
                    SequenceCase{"HeaderAfterAByteOrderMark", "\xEF\xBB\xBF>seq\r\nmk", "MK"},
                    SequenceCase{"ByteOrderMarkOnlyAtTheStart", "mk\r\n\xEF\xBB\xBF>seq", "MKSEQ"},
                    // Only a whole mark is dropped: a byte of one is a character that begins
                    // its line, so the line is no header.
                    SequenceCase{"LoneFirstByteOfAMarkIsKept", "\xEF>seq\r\nmk", "SEQMK"},
                    SequenceCase{"TwoBytesOfAMarkAreKept", "\xEF\xBB>seq\r\nmk", "SEQMK"},
                    SequenceCase{"CutMarkBeforeALetter", "\xEFmk", "MK"},
                    SequenceCase{"FileOfOnlyPartOfAMark", "\xEF\xBB", ""},
                    SequenceCase{"WholeMarkAlone", "\xEF\xBB\xBF", ""}),
    CaseName);

// Text saved as "Unicode" (UTF-16 after its byte order mark) reads as the same text in bytes.
INSTANTIATE_TEST_SUITE_P(
    Utf16, SequenceFileReads,
    testing::Values(SequenceCase{"LittleEndian", "\xFF\xFE>\0s\0\r\0\n\0m\0k\0\n\0v\0"sv, "MKV"},
                    SequenceCase{"BigEndian", "\xFE\xFF\0>\0s\0\n\0m\0K"sv, "MK"},
                    SequenceCase{"CharactersBeyondAsciiAreDropped",
                                 "\xFF\xFEm\0\xE9\0A\x01\xAC\x20k\0"sv, "MK"},
                    SequenceCase{"CharacterBeyondAsciiBeginsNoHeader", "\xFF\xFE\xE9\0>\0s\0"sv,
                                 "S"},
                    SequenceCase{"OddLastByteIsDropped", "\xFF\xFEm\0k\0v"sv, "MK"},
                    SequenceCase{"MarkAlone", "\xFF\xFE", ""}),
    CaseName);

class SequenceFile : public TempFolderTest {};

TEST_F(SequenceFile, RefusesAFileHoldingANulByte) {
    for (const std::string_view bytes :
         {"m\0k"sv, "\0"sv, "\xEF\xBB\xBFmk\0"sv, "\xEF\0"sv, "\xFF\xFEm\0\0\0"sv}) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        const QString path =
            FileWith("bin.txt", QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        const SequenceRead read = ReadSequenceFile(path);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.sequence.empty());
        EXPECT_EQ(read.error, "Cannot read " + QDir::toNativeSeparators(path) +
                                  ": it holds a NUL byte, so it is not a text file");
    }
}

TEST_F(SequenceFile, CountsTheRecordsItJoins) {
    struct Case {
        std::string_view bytes;
        std::size_t records;
    };
    const Case cases[] = {
        {"", 0},          {"mkv", 1},
        {">a\nmkv", 1},   {">a\nmk\n>b\nv\n>c\n", 3},
        {"mk\n>a\nv", 2}, {";note\n\n>a\nv", 1},
        {"mk >a\n", 1}, // a ">" inside a line begins no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const QString path = FileWith(
            "records.txt", QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        const SequenceRead read = ReadSequenceFile(path);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.records, c.records);
    }
}

TEST_F(SequenceFile, ReadsAFileOfManyChunksWithHeadersAcrossTheirBorders) {
    // Lines of 9 bytes never line up with chunks of a power of two, so header lines and CR LF
    // pairs lie across every chunk border in turn.
    QByteArray bytes;
    std::string expected;
    for (int record = 0; record < 30000; ++record) {
        bytes.append(">hd\r\nmkv\n");
        expected.append("MKV");
    }
    ASSERT_GT(bytes.size(), 3 * kFileChunkBytes);
    const QString path = FileWith("long.txt", bytes);

    std::vector<qint64> reported;
    const SequenceRead read = ReadSequenceFile(path, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, bytes.size());
        reported.push_back(done);
    });
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.sequence, expected);
    ASSERT_GE(reported.size(), 4U);
    for (std::size_t i = 1; i < reported.size(); ++i) {
        EXPECT_GT(reported[i], reported[i - 1]);
    }
    EXPECT_EQ(reported.back(), bytes.size());
}

TEST_F(SequenceFile, ReadsAFileOfExactlyTheLargestSize) {
    const QString path = PathOf("largest.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray blanks(kMaxSequenceFileBytes - 2, ' ');
        ASSERT_EQ(file.write(blanks), blanks.size());
        ASSERT_EQ(file.write("mk"), 2);
    }
    const SequenceRead read = ReadSequenceFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.sequence, "MK");
}

TEST_F(SequenceFile, RefusesAFileAboveTheLargestSize) {
    const QString path = PathOf("huge.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxSequenceFileBytes + 1));
    }
    const SequenceRead read = ReadSequenceFile(path);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.sequence.empty());
    EXPECT_EQ(read.error,
              "Cannot read " + QDir::toNativeSeparators(path) + ": the file is larger than 1 MiB");
}

TEST_F(SequenceFile, ReportsFilesThatCannotBeRead) {
    const QString regular = FileWith("file.txt", "mkv");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.txt"));
    for (const QString& path : {PathOf("missing.txt"), PathOf("folder.txt"), regular + "/x.txt"}) {
        SCOPED_TRACE(path.toStdString());
        const SequenceRead read = ReadSequenceFile(path);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.sequence.empty());
        const QString start = "Cannot read " + QDir::toNativeSeparators(path) + ": ";
        EXPECT_TRUE(read.error.startsWith(start)) << read.error.toStdString();
        EXPECT_GT(read.error.size(), start.size()); // a reason follows
    }
}

TEST(SequenceCaption, GivesLengthAndPath) {
    EXPECT_EQ(SequenceCaption(153, "/data/hba.txt"), "153 aa, /data/hba.txt");
    EXPECT_EQ(SequenceCaption(0, "/a.txt"), "0 aa, /a.txt");
    EXPECT_EQ(SequenceCaption(1000000, "/a.txt"), "1000000 aa, /a.txt");
    EXPECT_EQ(SequenceCaption(7, QString::fromUtf8("/Daten/Größe.txt")),
              "7 aa, /Daten/Gr\xC3\xB6\xC3\x9F"
              "e.txt");
}

} // namespace
} // namespace kelvo
