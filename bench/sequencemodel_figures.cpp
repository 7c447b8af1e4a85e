// Prints how well the retention models predict measured times they were not fitted to: the
// additive fit of kelvo-cli fit, and the sequence models "small" and "full".
// Run:  build/default/bench/kelvo_sequencemodel_figures TRAIN TEST [TABLE]
// TRAIN and TEST are measured tables (gzipped or not) with a header row; the peptide column is
// named "x" or "sequence", the time column "y" or "RT". Digits in a peptide are modified
// residues: 1 oxidised M, 2, 3, 4 phospho-S, -T, -Y. The models are fitted to TRAIN and scored
// on TEST; TABLE, when given, is cross-validated over five folds of a fixed shuffle, each fold
// predicted by models fitted to the other four. The figures are in the tables' time unit.
#include "calibration/fitfigures.h"
#include "calibration/measuredtable.h"
#include "calibration/retentionfit.h"
#include "calibration/sequencemodel.h"
#include "model/parametertables.h"
#include "model/residues.h"
#include "model/workspace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using namespace kelvo;

struct Table {
    std::vector<std::string> peptides; ///< model tokens
    std::vector<double> times;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The peptide as model tokens: the digits 1 to 4 as m, s, t, y; nothing else changed.
std::string Tokens(const std::string& peptide) {
    std::string tokens = peptide;
    for (char& c : tokens) {
        if (c >= '1' && c <= '4') {
            c = "msty"[c - '1'];
        }
    }
    return tokens;
}

Table ReadTable(const char* path) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path);
        std::exit(1);
    }
    std::string text;
    std::vector<char> buffer(1 << 16);
    for (int got; (got = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0;) {
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    gzclose(file);

    Table table;
    std::size_t peptideColumn = 0;
    std::size_t timeColumn = 1;
    bool header = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = SplitTabs(line);
        if (header) {
            header = false;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i] == "x" || fields[i] == "sequence") {
                    peptideColumn = i;
                }
                if (fields[i] == "y" || fields[i] == "RT") {
                    timeColumn = i;
                }
            }
            continue;
        }
        if (std::max(peptideColumn, timeColumn) >= fields.size()) {
            continue;
        }
        table.peptides.push_back(Tokens(fields[peptideColumn]));
        table.times.push_back(std::strtod(fields[timeColumn].c_str(), nullptr));
    }
    return table;
}

// The table as the additive fit reads it: every modified residue as its residue.
MeasuredTable AdditiveTable(const Table& table, const std::vector<std::size_t>& rows) {
    MeasuredTable measured;
    for (const std::size_t i : rows) {
        AppendResidues(table.peptides[i], measured.letters);
        measured.ends.push_back(measured.letters.size());
        measured.times.push_back(table.times[i]);
    }
    return measured;
}

ResidueValues StartUpValues() {
    ParameterTables tables;
    ParseRetentionText(kDefaultRetentionText, tables);
    return RetentionValuesOf(tables);
}

double AdditiveTime(const RetentionFit& fit, const std::string& peptide) {
    double time = fit.intercept;
    for (const char c : peptide) {
        if (const std::int32_t slot = ResidueSlot(BaseResidue(c)); slot > 0) {
            time += fit.values[static_cast<std::size_t>(slot - 1)];
        }
    }
    return time;
}

// Predictions of rows `test` by each model fitted to rows `train`.
struct Predictions {
    std::vector<double> additive;
    std::vector<double> small;
    std::vector<double> full;
    double seconds[3] = {0.0, 0.0, 0.0};
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Predict(const Table& table, const std::vector<std::size_t>& train,
             const std::vector<std::size_t>& test, Predictions& out) {
    std::vector<std::string> peptides;
    std::vector<double> times;
    for (const std::size_t i : train) {
        peptides.push_back(table.peptides[i]);
        times.push_back(table.times[i]);
    }
    auto start = std::chrono::steady_clock::now();
    const RetentionFit additive = FitRetention(AdditiveTable(table, train), StartUpValues(), 5).fit;
    out.seconds[0] += Since(start);
    start = std::chrono::steady_clock::now();
    const SequenceFit small = FitSequenceModel(peptides, times, ModelChoice::Small, "");
    out.seconds[1] += Since(start);
    start = std::chrono::steady_clock::now();
    const SequenceFit full = FitSequenceModel(peptides, times, ModelChoice::Full, "");
    out.seconds[2] += Since(start);
    if (!small.error.empty() || !full.error.empty()) {
        std::fprintf(stderr, "fit failed: %s%s\n", small.error.c_str(), full.error.c_str());
        std::exit(1);
    }
    for (const std::size_t i : test) {
        out.additive.push_back(AdditiveTime(additive, table.peptides[i]));
        out.small.push_back(PredictTime(small.model, table.peptides[i]));
        out.full.push_back(PredictTime(full.model, table.peptides[i]));
    }
    std::printf("  fitted to %zu peptides: small lambda %g, %zu knots; full lambda %g, %zu knots\n",
                train.size(), small.model.lambda, small.model.curve.knots.size(), full.model.lambda,
                full.model.curve.knots.size());
}

void PrintRow(const char* name, const std::vector<double>& predicted,
              const std::vector<double>& times, double seconds, double additiveError) {
    std::vector<double> errors;
    std::size_t unscored = 0;
    std::vector<double> p;
    std::vector<double> t;
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        if (std::isnan(predicted[i])) {
            ++unscored;
            continue;
        }
        errors.push_back(std::abs(predicted[i] - times[i]));
        p.push_back(predicted[i]);
        t.push_back(times[i]);
    }
    std::sort(errors.begin(), errors.end());
    double mean = 0.0;
    for (const double e : errors) {
        mean += e / static_cast<double>(errors.size());
    }
    const std::size_t size = errors.size();
    const double median =
        size % 2 == 1 ? errors[size / 2] : 0.5 * (errors[size / 2 - 1] + errors[size / 2]);
    const auto at95 = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(size))) - 1;
    std::printf("  %-9s r %.4f  MAE %7.3f (%.2f x additive)  median %7.3f  95%% %7.3f  fit %6.2f s",
                name, Pearson(p, t), mean, mean / (additiveError > 0 ? additiveError : mean),
                median, errors[at95], seconds);
    if (unscored > 0) {
        std::printf("  (%zu peptides with a token the training set lacks, left out)", unscored);
    }
    std::printf("\n");
}

double MeanAbsoluteError(const std::vector<double>& predicted, const std::vector<double>& times) {
    double sum = 0.0;
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        sum += std::abs(predicted[i] - times[i]);
    }
    return sum / static_cast<double>(predicted.size());
}

void PrintFigures(const Predictions& p, const std::vector<double>& times) {
    const double additive = MeanAbsoluteError(p.additive, times);
    PrintRow("additive", p.additive, times, p.seconds[0], additive);
    PrintRow("small", p.small, times, p.seconds[1], additive);
    PrintRow("full", p.full, times, p.seconds[2], additive);
}

std::vector<std::size_t> AllRows(const Table& table) {
    std::vector<std::size_t> rows(table.times.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = i;
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s TRAIN TEST [TABLE]\n", argv[0]);
        return 2;
    }
    const Table train = ReadTable(argv[1]);
    const Table test = ReadTable(argv[2]);
    std::printf("fitted to %s (%zu peptides), scored on %s (%zu peptides)\n", argv[1],
                train.times.size(), argv[2], test.times.size());
    // The training and test tables joined, so that one Predict serves both.
    Table joined = train;
    joined.peptides.insert(joined.peptides.end(), test.peptides.begin(), test.peptides.end());
    joined.times.insert(joined.times.end(), test.times.begin(), test.times.end());
    std::vector<std::size_t> testRows;
    for (std::size_t i = train.times.size(); i < joined.times.size(); ++i) {
        testRows.push_back(i);
    }
    Predictions heldOut;
    Predict(joined, AllRows(train), testRows, heldOut);
    PrintFigures(heldOut, test.times);

    if (argc == 4) {
        const Table table = ReadTable(argv[3]);
        std::printf("%s (%zu peptides), 5-fold cross-validated\n", argv[3], table.times.size());
        // A fixed shuffle (a linear congruential generator) deals the rows to the folds.
        std::vector<std::size_t> order = AllRows(table);
        std::uint64_t state = 12345;
        for (std::size_t i = order.size(); i > 1; --i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            std::swap(order[i - 1], order[(state >> 33) % i]);
        }
        Predictions pooled;
        std::vector<double> times;
        for (std::size_t f = 0; f < 5; ++f) {
            std::vector<std::size_t> fit;
            std::vector<std::size_t> held;
            for (std::size_t place = 0; place < order.size(); ++place) {
                (place % 5 == f ? held : fit).push_back(order[place]);
            }
            Predict(table, fit, held, pooled);
            for (const std::size_t i : held) {
                times.push_back(table.times[i]);
            }
        }
        PrintFigures(pooled, times);
    }
    return 0;
}
