// Writes kelvo's ready parameter files from their table with the program's own parameter-file
// writer, so that the "open" of a parameter box reads exactly what is written here:
//   kelvo_parameter_sets data/parameters/sets.tsv data/parameters
// Retention values are copied from the table as they stand; heights are made from whole numbers
// of M^-1 cm^-1 without floating point, so running it again gives the same files.
#include "files/parameterfile.h"

#include <QDir>
#include <QString>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

constexpr std::string_view kResidues = "ACDEFGHIKLMNPQRSTVWY";

/// One column of the residue table: a retention set, or an absorbance set with the peptide bond
/// that every residue's height carries.
struct Column {
    std::string id;
    bool absorbance = false;
    long bond = 0;
};

struct RetentionFile {
    std::string name;
    std::size_t retention;  ///< index of its retention column
    std::size_t absorbance; ///< index of its absorbance column
};

struct RestrictionFile {
    std::string name;
    std::string sites; ///< the site letters, in the order they are written
    bool nTerminal = false;
};

struct SetTable {
    std::vector<Column> columns;
    std::map<char, std::vector<std::string>> residues; ///< one value per column
    std::vector<RetentionFile> retentionFiles;
    std::vector<RestrictionFile> restrictionFiles;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

long WholeNumber(const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        throw std::runtime_error("not a whole number of M^-1 cm^-1: \"" + text + "\"");
    }
    return value;
}

std::size_t ColumnOf(const SetTable& table, const std::string& id, bool absorbance) {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].id == id && table.columns[i].absorbance == absorbance) {
            return i;
        }
    }
    throw std::runtime_error("no " + std::string(absorbance ? "absorbance" : "retention") +
                             " set \"" + id + "\"");
}

void ReadLine(SetTable& table, const std::vector<std::string>& fields) {
    const std::string& kind = fields[0];
    const auto need = [&](std::size_t count) {
        if (fields.size() != count) {
            throw std::runtime_error(kind + " needs " + std::to_string(count) + " fields");
        }
    };
    if (kind == "retention-set") {
        need(4);
        table.columns.push_back({fields[1], false, 0});
    } else if (kind == "absorbance-set") {
        need(5);
        table.columns.push_back({fields[1], true, WholeNumber(fields[2])});
    } else if (kind == "residue") {
        need(2 + table.columns.size());
        if (fields[1].size() != 1 || kResidues.find(fields[1][0]) == std::string_view::npos ||
            table.residues.count(fields[1][0]) != 0) {
            throw std::runtime_error("not a new residue letter: \"" + fields[1] + "\"");
        }
        table.residues[fields[1][0]].assign(fields.begin() + 2, fields.end());
    } else if (kind == "retention-file") {
        need(4);
        table.retentionFiles.push_back(
            {fields[1], ColumnOf(table, fields[2], false), ColumnOf(table, fields[3], true)});
    } else if (kind == "restriction-file") {
        need(5);
        if (fields[3].empty() || fields[3].find_first_not_of(kResidues) != std::string::npos) {
            throw std::runtime_error("not residue letters: \"" + fields[3] + "\"");
        }
        if (fields[4] != "N" && fields[4] != "C") {
            throw std::runtime_error("the side of a site is N or C");
        }
        table.restrictionFiles.push_back({fields[1], fields[3], fields[4] == "N"});
    } else {
        throw std::runtime_error("unknown kind of line \"" + kind + "\"");
    }
}

SetTable ReadTable(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    SetTable table;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        try {
            ReadLine(table, SplitTabs(line));
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": " +
                                     error.what());
        }
    }
    if (table.residues.size() != kResidues.size()) {
        throw std::runtime_error(std::string(path) + ": the table lacks residues");
    }
    return table;
}

// A height in 1000 M^-1 cm^-1 with three decimals, made from the whole number of M^-1 cm^-1.
std::string Thousandths(long value) {
    std::string text = std::to_string(value / 1000) + ".";
    const std::string rest = std::to_string(value % 1000);
    return text + std::string(3 - rest.size(), '0') + rest;
}

// A decimal as the papers print it: an optional minus, digits, and a "." with digits.
bool IsDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(whole) && digits(fraction);
}

// The twenty lines "letter:retention:vertical" in alphabetical order, joined by CR LF.
std::string RetentionText(const SetTable& table, const RetentionFile& file) {
    const Column& absorbance = table.columns[file.absorbance];
    std::string text;
    for (const char letter : kResidues) {
        const std::vector<std::string>& values = table.residues.at(letter);
        const std::string& retention = values[file.retention];
        if (!IsDecimal(retention)) {
            throw std::runtime_error("not a retention value: \"" + retention + "\"");
        }
        if (!text.empty()) {
            text += "\r\n";
        }
        text += std::string(1, letter) + ":" + retention + ":" +
                Thousandths(WholeNumber(values[file.absorbance]) + absorbance.bond);
    }
    return text;
}

std::string RestrictionText(const RestrictionFile& file) {
    std::string text;
    for (const char letter : file.sites) {
        if (!text.empty()) {
            text += "\r\n";
        }
        text += std::string(1, letter) + (file.nTerminal ? ":1:0" : ":0:1");
    }
    return text;
}

bool Write(const QDir& folder, const std::string& name, const std::string& text) {
    const FileWrite result =
        WriteParameterFile(folder.filePath(QString::fromStdString(name)), text);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
    }
    return result.ok;
}

} // namespace
} // namespace kelvo

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvo_parameter_sets <table.tsv> <output folder>\n");
        return 2;
    }
    try {
        const kelvo::SetTable table = kelvo::ReadTable(argv[1]);
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        bool ok = true;
        for (const kelvo::RetentionFile& file : table.retentionFiles) {
            ok = kelvo::Write(folder, file.name, kelvo::RetentionText(table, file)) && ok;
        }
        for (const kelvo::RestrictionFile& file : table.restrictionFiles) {
            ok = kelvo::Write(folder, file.name, kelvo::RestrictionText(file)) && ok;
        }
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
