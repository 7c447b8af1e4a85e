#include "files/sequencerecordreader.h"
#include "model/asciitext.h"
#include "model/digestion.h"
#include "model/scanlines.h"
#include "tempfiles.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

struct Record {
    std::string header;
    bool hasHeader;
    std::string text;

    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* os) {
    *os << (r.hasHeader ? ">" : "unnamed ") << testing::PrintToString(r.header) << " "
        << testing::PrintToString(r.text);
}

// Every record of the file holding bytes, read as "-" would name its unnamed text "plain".
class RecordReaderTest : public TempFolderTest {
  protected:
    std::vector<Record> RecordsOf(std::string_view bytes) {
        const QString path =
            FileWith("input", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        SequenceRecordReader reader(path, "plain");
        std::vector<Record> records;
        SequenceRecord record;
        while (reader.Next(record)) {
            records.push_back({record.header, record.hasHeader, record.text});
        }
        EXPECT_TRUE(reader.Error().isEmpty()) << reader.Error().toStdString();
        EXPECT_FALSE(reader.Next(record)) << "the end stays the end";
        return records;
    }
};

struct RecordCase {
    const char* name;
    std::string_view bytes;
    std::vector<Record> expected;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordReaderReads : public RecordReaderTest,
                          public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordReaderReads, TheRecordsInFileOrder) {
    EXPECT_EQ(RecordsOf(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordReaderReads,
    testing::Values(RecordCase{"PlainTextIsOneUnnamedRecord",
                               "mvls pad\n1 ktn\n",
                               {{"plain", false, "mvls pad\n1 ktn\n"}}},
                    RecordCase{"AnEmptyFileIsOneEmptyRecord", "", {{"plain", false, ""}}},
                    RecordCase{"EachHeaderBeginsARecord",
                               ">sp|P1|A one\nMKV\nLR\n>two\nGA\n",
                               {{"sp|P1|A one", true, "MKV\nLR\n"}, {"two", true, "GA\n"}}},
                    RecordCase{"CrLfAndLoneCrEndLinesToo",
                               ">a\r\nMK\r\n>b\rRA\r>c\r\n",
                               {{"a", true, "MK\r\n"}, {"b", true, "RA\r"}, {"c", true, ""}}},
                    RecordCase{"CommentLinesAreLeftOut",
                               ";first\n>a\nMK\n;between\nRA\n;last",
                               {{"a", true, "MK\nRA\n"}}},
                    RecordCase{"MarksInsideALineAreText",
                               ">a>b;c\nM>K;V\n >blank first\n",
                               {{"a>b;c", true, "M>K;V\n >blank first\n"}}},
                    RecordCase{"TextWithLettersBeforeTheFirstHeaderIsARecord",
                               "mk\n>a\nRA",
                               {{"plain", false, "mk\n"}, {"a", true, "RA"}}},
                    RecordCase{"BlankLinesAndDigitsBeforeTheFirstHeaderAreNone",
                               "\n12 -\n;note\n>a\nRA",
                               {{"a", true, "RA"}}},
                    RecordCase{"HeadersMayBeEmptyAndEndTheFile",
                               ">\nMK\n>",
                               {{"", true, "MK\n"}, {"", true, ""}}}),
    [](const testing::TestParamInfo<RecordCase>& param) { return std::string(param.param.name); });

// The input is read in chunks of kChunkBytes; each case puts the end of the first chunk on the
// byte that is hardest to get right there.
TEST_F(RecordReaderTest, ChunkEndsSplitNothing) {
    constexpr std::size_t kChunk = SequenceRecordReader::kChunkBytes;
    struct Split {
        const char* name;
        std::string_view atChunkEnd; ///< these bytes end the first chunk, after a line end
        std::string_view next;       ///< and these begin the second
        std::string_view firstTail;  ///< the first record's text after its run of A
        std::string_view lastText;   ///< the text of the record "head"
    };
    const Split splits[] = {
        {"a CR LF", ">head\r", "\nMK\n", "\n", "MK\n"},
        {"a header", ">he", "ad\nMK\n", "\n", "MK\n"},
        {"a header mark after a line end", "", ">head\nMK\n", "\n", "MK\n"},
        {"a comment mark after a line end", "", ";note\n>head\nMK", "\n", "MK"},
        {"a header mark inside a line", "A", ">K\n>head\nMK", "\nA>K\n", "MK"},
    };
    const std::string start = ">first\n";
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        const std::string run(kChunk - start.size() - 1 - split.atChunkEnd.size(), 'A');
        std::string bytes = start + run + "\n";
        bytes += split.atChunkEnd;
        ASSERT_EQ(bytes.size(), kChunk);
        bytes += split.next;
        const std::vector<Record> records = RecordsOf(bytes);
        ASSERT_EQ(records.size(), 2U);
        EXPECT_EQ(records[0], (Record{"first", true, run + std::string(split.firstTail)}));
        EXPECT_EQ(records[1], (Record{"head", true, std::string(split.lastText)}));
    }
}

TEST_F(RecordReaderTest, ARecordLongerThanManyChunksIsReadWhole) {
    std::string sequence;
    for (int line = 0; line < 20000; ++line) {
        sequence += "MKVLAAGIVALLLAAGCSSSKEETPAQTEQAPAQ\r\n"; // 36 bytes a line
    }
    const std::vector<Record> records = RecordsOf(">long\r\n" + sequence + ">next\r\nG");
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].text, sequence);
    EXPECT_EQ(records[1].text, "G");
}

TEST_F(RecordReaderTest, AMissingFileOrAFolderIsAnErrorNamingIt) {
    SequenceRecord record;
    const QString missing = PathOf("missing.fasta");
    SequenceRecordReader absent(missing, "x");
    EXPECT_EQ(absent.Error().toStdString(),
              "Cannot read " + missing.toStdString() + ": No such file or directory");
    EXPECT_FALSE(absent.Next(record));

    SequenceRecordReader folderReader(folder.path(), "x");
    EXPECT_EQ(folderReader.Error().toStdString(),
              "Cannot read " + folder.path().toStdString() + ": it is a directory");
    EXPECT_FALSE(folderReader.Next(record));
}

TEST(RecordIdentifier, IsTheFirstWordOfTheHeaderAfterAnyBlanks) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view header;
        std::string_view name;
    };
    const Case cases[] = {
        {"sp|P69905|HBA_HUMAN Hemoglobin alpha", "sp|P69905|HBA_HUMAN"},
        {"id\tdescription", "id"},
        {" NAME description", "NAME"},
        {" \t  NAME\tdescription", "NAME"},
        {"whole", "whole"},
        {"", ""},
        {" \t ", ""},
        {"a\0b c"sv, "a\0b"sv},                 // bytes as they are, NUL included
        {" \xff\xfe\xc3 rest", "\xff\xfe\xc3"}, // not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordIdentifier(c.header), c.name);
    }
}

TEST(BoxLines, JoinsLinesByCrLfWithoutALineAfterTheLastLineEnd) {
    EXPECT_EQ(BoxLines("MK\nRA\n"), "MK\r\nRA");
    EXPECT_EQ(BoxLines("MK\r\nRA"), "MK\r\nRA");
    EXPECT_EQ(BoxLines("MK\rRA\r\n"), "MK\r\nRA");
    EXPECT_EQ(BoxLines("\nMK\n\nRA\n\n"), "\r\nMK\r\n\r\nRA\r\n");
    EXPECT_EQ(BoxLines(""), "");
    EXPECT_EQ(BoxLines("\n"), "");
}

// The lines the walk of "draw chart" visits in a record read as a peptide list.
std::vector<std::string> VisitedPeptides(const std::string& text) {
    std::vector<std::string> lines;
    ScanLines(UpperCaseAscii(BoxLines(text)), LineFilter::Letter,
              [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST_F(RecordReaderTest, HoldsALargeRecordByWhatCountsInIt) {
    // Four MiB of digits and blanks around a few letters: read as a sequence, the record keeps
    // its letters in order; read as a peptide list, its letters, line breaks and short lines.
    std::string bytes = ">r\n";
    std::string letters;
    std::string list;
    for (int block = 0; block < 4096; ++block) {
        bytes += std::string(1000, '7') + (block % 2 == 0 ? "mk" : " \xC3\xA9 \r\n");
        letters += block % 2 == 0 ? "mk" : "";
    }
    // A last line of one letter after a run of other characters: whether the walk sees it
    // depends on how many characters stand beside it.
    for (const std::string_view tail : {"\nK"sv, "\nK\xC3\xA9"sv, "\nK  "sv, "\r\n\xC3\xA9"sv,
                                        "\n\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"sv}) {
        SCOPED_TRACE(testing::PrintToString(std::string(tail)));
        const QString path =
            FileWith("large", QByteArray::fromStdString(bytes + std::string(tail)));
        SequenceRecord record;

        SequenceRecordReader sequence(path, "", RecordUse::Sequence);
        ASSERT_TRUE(sequence.Next(record));
        EXPECT_LT(record.text.size(), 3 * SequenceRecordReader::kCompactBytes);
        EXPECT_EQ(CleanSequence(record.text), CleanSequence(letters + std::string(tail)));

        SequenceRecordReader whole(path, "", RecordUse::Whole);
        SequenceRecord wholeRecord;
        ASSERT_TRUE(whole.Next(wholeRecord));
        EXPECT_EQ(wholeRecord.text.size(), bytes.size() - 3 + tail.size());

        SequenceRecordReader peptides(path, "", RecordUse::Peptides);
        ASSERT_TRUE(peptides.Next(record));
        EXPECT_LT(record.text.size(), 3 * SequenceRecordReader::kCompactBytes);
        EXPECT_EQ(VisitedPeptides(record.text), VisitedPeptides(wholeRecord.text));
    }
}

TEST(LineBreakFinder, FindsEveryLineBreakReadingEachByteAtMostOncePerKind) {
    // A peptide list of 20,000 lines with each kind of line end: were a search made again for
    // every line, the list without CRs or without LFs would be read 10,000 times over.
    for (const std::string_view lineEnd : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
        std::string text;
        std::vector<std::size_t> expected;
        for (int line = 0; line < 20000; ++line) {
            text += "PEPTIDEK";
            for (std::size_t i = 0; i < lineEnd.size(); ++i) {
                expected.push_back(text.size() + i);
            }
            text += lineEnd;
        }
        text += "AK";
        expected.push_back(text.size());
        LineBreakFinder breaks(text);
        std::vector<std::size_t> found;
        std::size_t pos = 0;
        for (;;) {
            found.push_back(breaks.Next(pos));
            if (found.back() == text.size()) {
                break;
            }
            pos = found.back() + 1;
        }
        EXPECT_EQ(found, expected);
        EXPECT_LE(breaks.BytesSearched(), 2 * text.size());
        EXPECT_EQ(BoxLines(text).size(), 20000U * 10 + 2); // every line end as CR LF
    }
}

} // namespace
} // namespace kelvo
