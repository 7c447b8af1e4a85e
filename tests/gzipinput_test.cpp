#include "files/gzipinput.h"
#include "files/sequencerecordreader.h"
#include "tempfiles.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <zlib.h>

namespace kelvo {
namespace {

// One gzip member holding bytes, as gzip writes it.
QByteArray Gzipped(const QByteArray& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))),
                   '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A FASTA text of many records, large enough to take several reads on both sides of zlib.
QByteArray Proteome() {
    std::mt19937 random(1986);
    QByteArray fasta;
    for (int record = 0; record < 2000; ++record) {
        fasta += "> p" + QByteArray::number(record) + " protein\r\n";
        for (int i = 0; i < 400; ++i) {
            fasta += "ACDEFGHIKLMNPQRSTVWY"[random() % 20];
            if (i % 60 == 59) {
                fasta += "\r\n";
            }
        }
        fasta += "\r\n";
    }
    return fasta;
}

class GzipInputTest : public TempFolderTest {
  protected:
    // Every record of the file of bytes as header and text, then the reader's error.
    std::string Read(const QByteArray& bytes) {
        SequenceRecordReader reader(FileWith(QStringLiteral("input"), bytes), "plain");
        std::string read;
        SequenceRecord record;
        while (reader.Next(record)) {
            read += ">" + record.header + "|" + record.text;
        }
        return read + "#" + reader.Error().toStdString();
    }
};

TEST_F(GzipInputTest, InflatesEveryMemberOfAGzippedInputAsItsRecords) {
    const QByteArray fasta = Proteome();
    const std::string plain = Read(fasta);
    ASSERT_EQ(plain.back(), '#');
    // Two members, parted inside a record, as `cat a.gz b.gz` gives them.
    const qsizetype half = fasta.size() / 2 + 7;
    EXPECT_EQ(Read(Gzipped(fasta.left(half)) + Gzipped(fasta.mid(half))), plain);
    EXPECT_EQ(Read(Gzipped(fasta)), plain);
    EXPECT_EQ(Read(Gzipped({})), ">plain|#"); // an empty plain-text file is one record
}

TEST_F(GzipInputTest, PassesOnAnInputThatOnlyBeginsLikeGzip) {
    EXPECT_EQ(Read("\x1f"), ">plain|\x1f#");
    EXPECT_EQ(Read("\x1f\x8cM\n>a\nMK\n"), ">plain|\x1f\x8cM\n>a|MK\n#");
}

TEST_F(GzipInputTest, TellsDamagedGzipData) {
    const QByteArray whole = Gzipped(">a\nMKRAAW\n");
    QByteArray badCheck = whole;
    badCheck[badCheck.size() - 6] = static_cast<char>(badCheck[badCheck.size() - 6] ^ 0x55);
    const std::string path = PathOf(QStringLiteral("input")).toStdString();
    const std::string damaged = "#Cannot read " + path + ": damaged gzip data (";
    // Nothing of the record the damage lies in is handed out.
    EXPECT_EQ(Read(whole.left(whole.size() - 4)), damaged + "unexpected end of file)");
    EXPECT_EQ(Read(whole.left(2)), damaged + "unexpected end of file)");
    EXPECT_EQ(Read(badCheck), damaged + "incorrect data check)");
    EXPECT_EQ(Read(whole + "trailing text"), damaged + "incorrect header check)");
}

} // namespace
} // namespace kelvo
