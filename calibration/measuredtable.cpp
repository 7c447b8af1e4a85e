#include "calibration/measuredtable.h"

#include "model/asciitext.h"
#include "model/digestion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace kelvo {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view field) {
    while (!field.empty() && IsBlank(field.front())) {
        field.remove_prefix(1);
    }
    while (!field.empty() && IsBlank(field.back())) {
        field.remove_suffix(1);
    }
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
    }
    return field;
}

// The fields of line, separated by separator, or by runs of blanks when it is ' '.
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    if (separator == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i])) {
                ++i;
            }
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) {
                ++i;
            }
            if (i > start) {
                fields.push_back(Trimmed(line.substr(start, i - start)));
            }
        }
        return;
    }
    for (;;) {
        const std::size_t at = line.find(separator);
        fields.push_back(Trimmed(line.substr(0, at)));
        if (at == std::string_view::npos) {
            return;
        }
        line.remove_prefix(at + 1);
    }
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (IsCapital(c)) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

struct Columns {
    std::size_t peptide = 0;
    std::size_t time = 1;
    bool fromHeader = false;
    std::string timeUnit;
};

// Takes a unit in brackets off the end of name: "rt (min)" gives "rt" and "min".
std::string TakeUnit(std::string& name) {
    if (name.size() < 3 || (name.back() != ')' && name.back() != ']')) {
        return {};
    }
    const std::size_t open = name.rfind(name.back() == ')' ? '(' : '[');
    if (open == std::string::npos || open == 0) {
        return {};
    }
    std::string unit = name.substr(open + 1, name.size() - open - 2);
    name = std::string(Trimmed(std::string_view(name).substr(0, open)));
    return std::string(Trimmed(unit));
}

// The columns a header row names, or the first two when the row names none.
Columns ColumnsOf(const std::vector<std::string_view>& fields, char separator) {
    // Split at blanks, "retention time" and "rt (min)" stand as two fields each: join them.
    std::vector<std::string> names;
    for (const std::string_view field : fields) {
        const bool unit = field.starts_with('(') || field.starts_with('[');
        const bool time = LowerCase(field).starts_with("time");
        if (separator == ' ' && !names.empty() &&
            (unit || (time && LowerCase(names.back()) == "retention"))) {
            names.back() += " " + std::string(field);
        } else {
            names.emplace_back(field);
        }
    }
    Columns columns;
    bool peptide = false;
    bool time = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string unit = TakeUnit(names[i]);
        const std::string name = LowerCase(names[i]);
        if (!peptide && (name == "peptide" || name == "sequence")) {
            columns.peptide = i;
            peptide = true;
        } else if (!time && (name == "rt" || name == "time" || name == "retention time")) {
            columns.time = i;
            columns.timeUnit = std::move(unit);
            time = true;
        }
    }
    if (peptide && time) {
        columns.fromHeader = true;
        return columns;
    }
    return {};
}

enum class TimeRead { Number, NotANumber, NotFinite };

TimeRead ReadTime(std::string_view field, double& time) {
    if (field.size() > 1 && field.front() == '+' && field[1] != '-') {
        field.remove_prefix(1);
    }
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, time);
    if (stop != end || field.empty()) {
        return TimeRead::NotANumber;
    }
    if (error == std::errc::result_out_of_range || !std::isfinite(time)) {
        return TimeRead::NotFinite;
    }
    return error == std::errc() ? TimeRead::Number : TimeRead::NotANumber;
}

} // namespace

MeasuredTable ParseMeasuredTable(std::string_view text) {
    MeasuredTable table;
    std::vector<std::string_view> fields;
    char separator = 0;
    Columns columns;
    std::size_t lineNumber = 0;
    // Spreadsheets often begin a UTF-8 export with a byte order mark, which would hide the header.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
            text.remove_prefix(end);
        }
        ++lineNumber;
        if (Trimmed(line).empty()) {
            continue;
        }
        if (separator == 0) {
            separator = line.find('\t') != std::string_view::npos  ? '\t'
                        : line.find(',') != std::string_view::npos ? ','
                                                                   : ' ';
            SplitFields(line, separator, fields);
            columns = ColumnsOf(fields, separator);
            table.timeUnit = columns.timeUnit;
            if (columns.fromHeader) {
                continue;
            }
        } else {
            SplitFields(line, separator, fields);
        }
        if (fields.size() <= std::max(columns.peptide, columns.time)) {
            ++table.skipped;
            continue;
        }
        double time = 0.0;
        const std::string_view timeField = fields[columns.time];
        const TimeRead read = ReadTime(timeField, time);
        if (read == TimeRead::NotFinite) {
            if (table.error.empty()) {
                table.error = "line " + std::to_string(lineNumber) + ": the time \"" +
                              std::string(timeField) + "\" is not a finite number";
            }
            continue;
        }
        const std::size_t start = table.letters.size();
        for (const char c : fields[columns.peptide]) {
            const char letter = kCleanedByte[static_cast<unsigned char>(c)];
            if (letter != 0) {
                table.letters.push_back(letter);
            }
        }
        if (read == TimeRead::NotANumber || table.letters.size() == start) {
            table.letters.resize(start);
            ++table.skipped;
            continue;
        }
        table.ends.push_back(table.letters.size());
        table.times.push_back(time);
    }
    return table;
}

} // namespace kelvo
