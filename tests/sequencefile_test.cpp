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
                    SequenceCase{"NulBytesAreDropped", "m\0k"sv, "MK"},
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
                    SequenceCase{"ByteOrderMarkOnlyAtTheStart", "mk\r\n\xEF\xBB\xBF>seq", "MKSEQ"}),
    CaseName);

class SequenceFile : public TempFolderTest {};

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
        ASSERT_TRUE(file.resize(kMaxSequenceFileBytes - 2)); // sparse: zero bytes, dropped
        ASSERT_TRUE(file.seek(kMaxSequenceFileBytes - 2));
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
