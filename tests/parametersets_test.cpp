// The ready parameter files of data/parameters, read back with the program's own reader and
// parser: against their table, sets.tsv, read here on its own, and against one peptide per file
// worked out by hand.
#include "files/parameterfile.h"
#include "model/digestion.h"
#include "model/enzymes.h"
#include "model/parametertables.h"
#include "model/residues.h"
#include "model/workspace.h"
#include "tests/tablefixtures.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cctype>
#include <charconv>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

const QString kFolder = QStringLiteral(KELVO_PARAMETERS_DIR);

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

double Number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// What one shipped file must hold, per residue letter.
struct ExpectedFile {
    std::string name;
    bool restriction = false;
    std::map<char, float> retention, vertical; // retention files
    std::map<char, int> nTerm, cTerm;          // restriction files: only the sites
};

// The table read by its own rules: values per set column, and the files made of them. A
// retention file's vertical value is (absorbance + peptide bond) / 1000.
std::vector<ExpectedFile> ReadTable() {
    std::ifstream in((kFolder + "/sets.tsv").toStdString());
    EXPECT_TRUE(in) << "no sets.tsv";
    std::vector<std::string> columns;
    std::map<std::string, double> bonds;
    std::map<char, std::map<std::string, std::string>> values; // letter, set: the value's text
    std::vector<ExpectedFile> files;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "retention-set") {
            columns.push_back(f.at(1));
        } else if (f[0] == "absorbance-set") {
            columns.push_back(f.at(1));
            bonds[f.at(1)] = Number(f.at(2));
        } else if (f[0] == "residue") {
            EXPECT_EQ(f.size(), 2 + columns.size()) << line;
            for (std::size_t i = 0; i < columns.size() && i + 2 < f.size(); ++i) {
                values[f[1].at(0)][columns[i]] = f[i + 2];
            }
        } else if (f[0] == "retention-file") {
            ExpectedFile file;
            file.name = f.at(1);
            for (const auto& [letter, row] : values) {
                file.retention[letter] = static_cast<float>(Number(row.at(f.at(2))));
                file.vertical[letter] =
                    static_cast<float>((Number(row.at(f.at(3))) + bonds.at(f.at(3))) / 1000.0);
            }
            files.push_back(file);
        } else if (f[0] == "restriction-file") {
            ExpectedFile file;
            file.name = f.at(1);
            file.restriction = true;
            for (const char letter : f.at(3)) {
                file.nTerm[letter] = f.at(4) == "N" ? 1 : 0;
                file.cTerm[letter] = f.at(4) == "C" ? 1 : 0;
            }
            files.push_back(file);
        } else {
            ADD_FAILURE() << "unknown line " << line;
        }
    }
    EXPECT_EQ(values.size(), 20U);
    return files;
}

ParameterTables ParsedFile(const std::string& name, bool restriction) {
    const ParameterRead read = ReadParameterFile(kFolder + "/" + QString::fromStdString(name));
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    ParameterTables tables;
    if (restriction) {
        ParseRestrictionText(read.text, tables);
    } else {
        ParseRetentionText(read.text, tables);
    }
    return tables;
}

template <class Map, class Value> Value At(const Map& map, char letter, Value otherwise) {
    const auto found = map.find(letter);
    return found == map.end() ? otherwise : found->second;
}

TEST(ParameterSets, TheFolderShipsExactlyTheFilesOfTheTable) {
    std::set<std::string> named;
    for (const ExpectedFile& file : ReadTable()) {
        EXPECT_TRUE(named.insert(file.name).second) << "twice: " << file.name;
    }
    std::set<std::string> shipped;
    for (const QString& name : QDir(kFolder).entryList({"*.klv"}, QDir::Files)) {
        shipped.insert(name.toStdString());
    }
    EXPECT_EQ(shipped, named);
    EXPECT_EQ(named.size(), 13U); // eight retention sets and five peptidases
}

TEST(ParameterSets, EveryFileHoldsItsTableValuesForAllTwentyResidues) {
    for (const ExpectedFile& file : ReadTable()) {
        SCOPED_TRACE(file.name);
        const ParameterTables tables = ParsedFile(file.name, file.restriction);
        for (const char letter : kResidueLetters) {
            SCOPED_TRACE(std::string(1, letter));
            const auto slot = static_cast<std::size_t>(ResidueSlot(letter));
            if (file.restriction) {
                EXPECT_EQ(tables.nTermCut[slot], At(file.nTerm, letter, 0));
                EXPECT_EQ(tables.cTermCut[slot], At(file.cTerm, letter, 0));
            } else {
                ASSERT_EQ(file.retention.count(letter), 1U);
                EXPECT_EQ(tables.retention[slot], file.retention.at(letter));
                EXPECT_EQ(tables.vertical[slot], file.vertical.at(letter));
            }
        }
        // Nothing lands in the slot of unrecognised letters.
        EXPECT_EQ(tables.retention[kOtherSlot], 0.0F);
        EXPECT_EQ(tables.vertical[kOtherSlot], 0.0F);
        EXPECT_EQ(tables.nTermCut[kOtherSlot], 0);
        EXPECT_EQ(tables.cTermCut[kOtherSlot], 0);
    }
}

TEST(ParameterSets, EveryFileIsTheWritersOutputInTheBoxesLineForm) {
    for (const ExpectedFile& file : ReadTable()) {
        SCOPED_TRACE(file.name);
        const QString path = kFolder + "/" + QString::fromStdString(file.name);
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        const ParameterRead read = ReadParameterFile(path);
        ASSERT_TRUE(read.ok);
        // "open" then "save" gives the same bytes back.
        EXPECT_EQ(bytes, EncodeParameterFile(read.text).bytes);

        // Lines broken by CR LF, none at the end; retention files list the twenty residues in
        // alphabetical order, as "letter:retention:vertical".
        const QStringList lines = QString::fromStdString(read.text).split("\r\n");
        for (const QString& line : lines) {
            EXPECT_EQ(line.count(':'), 2) << line.toStdString();
            EXPECT_FALSE(line.contains('\r') || line.contains('\n') || line.contains(' '));
        }
        if (!file.restriction) {
            ASSERT_EQ(lines.size(), 20);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(lines[i].startsWith(
                    QChar(kResidueLetters[static_cast<std::size_t>(i)]) + QStringLiteral(":")))
                    << lines[i].toStdString();
            }
        }
    }
}

// A file's name as a test case's: its letters and digits, the rest as "_".
std::string CaseName(std::string_view file) {
    std::string name(file.substr(0, file.rfind('.')));
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

struct WorkedPeptide {
    const char* file;
    const char* peptide;
    float retention; // the hand sum, added left to right in single precision
    double retentionTotal;
    float vertical;
    double verticalTotal;
};

// Heights at 214 nm are the residue's absorbance plus one peptide bond (923), in 1000 M^-1 cm^-1:
// A 0.955, C 1.148, D 0.981, E 1.001, F 6.123, G 0.944, H 6.048, K 0.964, L 0.968, N 1.059,
// P 3.598 (in-chain 2675), R 1.025, S 0.957, T 0.964, W 29.973. At 280 nm: W 5.500, Y 1.490,
// C 0 (reduced).
const WorkedPeptide kWorkedPeptides[] = {
    // Guo pH 2.0: G -0.2, A 2.0, S -0.2, K -2.1.
    {"retention-guo1986-ph2.0-214nm.klv", "GASK", -0.2F + 2.0F + -0.2F + -2.1F, -0.5,
     0.944F + 0.955F + 0.957F + 0.964F, 3.820},
    // Guo pH 2.0: Y 4.5, W 8.8, C 2.6.
    {"retention-guo1986-ph2.0-280nm.klv", "YWC", 4.5F + 8.8F + 2.6F, 15.9, 1.490F + 5.500F + 0.0F,
     6.990},
    // Guo pH 7.0: D -2.6, E -1.3, H 2.2, P 2.2.
    {"retention-guo1986-ph7.0-214nm.klv", "DEHP", -2.6F + -1.3F + 2.2F + 2.2F, 0.5,
     0.981F + 1.001F + 6.048F + 3.598F, 11.628},
    // Meek pH 2.1: P 8.0, E -7.5, W 18.1.
    {"retention-meek1980-ph2.1-214nm.klv", "PEW", 8.0F + -7.5F + 18.1F, 18.6,
     3.598F + 1.001F + 29.973F, 34.572},
    // Meek pH 7.4: E -16.9, C -6.8, D -8.2.
    {"retention-meek1980-ph7.4-214nm.klv", "ECD", -16.9F + -6.8F + -8.2F, -31.9,
     1.001F + 1.148F + 0.981F, 3.130},
    // Browne TFA: L 20.0, F 19.2, W 16.3.
    {"retention-browne1982-tfa-214nm.klv", "LFW", 20.0F + 19.2F + 16.3F, 55.5,
     0.968F + 6.123F + 29.973F, 37.064},
    // Browne HFBA: H 2.0, R 3.2, C -14.3.
    {"retention-browne1982-hfba-214nm.klv", "HRC", 2.0F + 3.2F + -14.3F, -9.1,
     6.048F + 1.025F + 1.148F, 8.221},
    // Krokhin Rc: S -0.8, A 0.8, S -0.8, D -0.5, L 9.6, T 0.4, W 11.0, D -0.5, N -1.2, L 9.6,
    // K -1.9, 25.7 in all; the full model adds 0.42 * 5.0 + 0.22 * -1.5 + 0.05 * 5.0 = 2.02 for
    // the N-terminal S, A, S to give 27.72, the paper's index of this peptide.
    {"retention-krokhin2004-214nm.klv", "SASDLTWDNLK",
     -0.8F + 0.8F + -0.8F + -0.5F + 9.6F + 0.4F + 11.0F + -0.5F + -1.2F + 9.6F + -1.9F, 25.7,
     0.957F + 0.955F + 0.957F + 0.981F + 0.968F + 0.964F + 29.973F + 0.981F + 1.059F + 0.968F +
         0.964F,
     39.727},
};

void PrintTo(const WorkedPeptide& worked, std::ostream* out) {
    *out << worked.peptide;
}

class WorkedPeptides : public testing::TestWithParam<WorkedPeptide> {};

TEST_P(WorkedPeptides, SumsAsByHand) {
    const WorkedPeptide& worked = GetParam();
    const ParameterTables tables = ParsedFile(worked.file, false);
    EXPECT_EQ(SumRetention(tables, worked.peptide), worked.retention);
    EXPECT_NEAR(SumRetention(tables, worked.peptide), worked.retentionTotal, 1e-5);
    EXPECT_EQ(SumVertical(tables, worked.peptide), worked.vertical);
    EXPECT_NEAR(SumVertical(tables, worked.peptide), worked.verticalTotal, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(ParameterSets, WorkedPeptides, testing::ValuesIn(kWorkedPeptides),
                         [](const auto& testCase) { return CaseName(testCase.param.file); });

struct WorkedDigest {
    const char* file;
    const char* peptides;
};

// MKAREDGK digested: every site begins a new peptide, whichever side of it the file marks.
const WorkedDigest kWorkedDigests[] = {
    {"restriction-trypsin.klv", "M\r\nKA\r\nREDG\r\nK"},
    {"restriction-lys-c.klv", "M\r\nKAREDG\r\nK"},
    {"restriction-arg-c.klv", "MKA\r\nREDGK"},
    {"restriction-glu-c.klv", "MKAR\r\nEDGK"},
    {"restriction-asp-n.klv", "MKARE\r\nDGK"},
};

void PrintTo(const WorkedDigest& worked, std::ostream* out) {
    *out << worked.file;
}

class WorkedDigests : public testing::TestWithParam<WorkedDigest> {};

TEST_P(WorkedDigests, CutAsByHand) {
    const ParameterRead read = ReadParameterFile(kFolder + "/" + GetParam().file);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    Workspace ws;
    ws.T_rs = read.text;
    ws.T_seq = "MKAREDGK";
    MakePeptideAction(ws);
    EXPECT_EQ(ws.T_can, GetParam().peptides);
}

INSTANTIATE_TEST_SUITE_P(ParameterSets, WorkedDigests, testing::ValuesIn(kWorkedDigests),
                         [](const auto& testCase) { return CaseName(testCase.param.file); });

// The restriction files and the named peptidases of data/enzymes/enzymes.tsv, whose file column
// names the file with its sites: every restriction file is named by one peptidase, and the
// program's rule of that peptidase has the file's sites on the file's sides.
TEST(ParameterSets, TheRestrictionFilesAgreeWithTheNamedPeptidases) {
    std::ifstream in(KELVO_ENZYMES_TABLE);
    ASSERT_TRUE(in) << "no enzymes.tsv";
    std::map<std::string, std::string> peptidaseOf; // file, peptidase
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(Fields(line).at(5), "file");
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 7U) << line;
        if (f[5] != "-") {
            EXPECT_TRUE(peptidaseOf.emplace(f[5], f[0]).second) << "named twice: " << f[5];
        }
    }
    std::set<std::string> restrictionFiles;
    for (const ExpectedFile& file : ReadTable()) {
        if (file.restriction) {
            restrictionFiles.insert(file.name);
        }
    }
    std::set<std::string> named;
    for (const auto& [file, peptidase] : peptidaseOf) {
        named.insert(file);
    }
    EXPECT_EQ(named, restrictionFiles);
    for (const auto& [file, name] : peptidaseOf) {
        SCOPED_TRACE(file + ", " + name);
        const Enzyme* enzyme = FindEnzyme(name);
        ASSERT_NE(enzyme, nullptr);
        const ParameterTables fromFile = ParsedFile(file, true);
        ParameterTables fromEnzyme;
        ParseRestrictionText(RestrictionText(*enzyme), fromEnzyme);
        EXPECT_EQ(fromEnzyme.nTermCut, fromFile.nTermCut);
        EXPECT_EQ(fromEnzyme.cTermCut, fromFile.cTermCut);
    }
}

} // namespace
} // namespace kelvo
