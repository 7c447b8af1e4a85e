// Prints how fast kelvo-cli fit and evaluate run on 150,000 measured peptides: the whole
// programs, and the library calls inside them, each the best of five runs, side by side.
// Run:  build/default/bench/kelvo_calibration_bench
// The table is a synthetic one (kelvo_synthetic_measured, Guo 1986 pH 2.0 values plus noise of
// 1.5 min) written into a new temporary folder and removed afterwards.
#include "calibration/fitfigures.h"
#include "calibration/reporttext.h"
#include "calibration/retentionfit.h"
#include "chart/fitplot.h"
#include "chart/imagecanvas.h"
#include "chart/svgcanvas.h"
#include "files/measuredtablefile.h"
#include "model/parametertables.h"
#include "model/workspace.h"

#include <QBuffer>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPeptides = 150'000;
constexpr int kRuns = 5;

double Seconds(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace kelvo;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the plot's text needs no display
    }
    QGuiApplication app(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "kelvo-calibration-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const std::string table = (folder / "measured.tsv").string();
    const std::string cli = KELVO_CLI_PATH;
    Shell(std::string(KELVO_SYNTHETIC_PATH) + " " + std::to_string(kPeptides) + " 1.5 7 " +
          KELVO_GUO_SET + " > " + table);
    const std::string fitted = (folder / "fitted.klv").string();
    const std::string png = (folder / "plot.png").string();
    const std::string svg = (folder / "plot.svg").string();
    std::printf("%d peptides (%.1f MB table), best of %d runs\n", kPeptides,
                static_cast<double>(fs::file_size(table)) / 1e6, kRuns);

    // ---- the whole programs, taking turns
    const std::vector<std::string> commands{
        cli + " fit --output " + fitted + " " + table,
        cli + " evaluate " + table,
        cli + " evaluate --plot " + png + " " + table,
        cli + " evaluate --plot " + svg + " " + table,
    };
    std::vector<double> best(commands.size(), 1e300);
    for (int i = 0; i < kRuns; ++i) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const auto start = std::chrono::steady_clock::now();
            Shell(commands[c] + " > /dev/null");
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            best[c] = std::min(best[c], elapsed.count());
        }
    }
    std::printf("kelvo-cli fit, 5 folds          %7.3f s\n", best[0]);
    std::printf("kelvo-cli evaluate              %7.3f s\n", best[1]);
    std::printf("kelvo-cli evaluate --plot .png  %7.3f s  (%.0f kB)\n", best[2],
                static_cast<double>(fs::file_size(png)) / 1e3);
    std::printf("kelvo-cli evaluate --plot .svg  %7.3f s  (%.0f kB)\n", best[3],
                static_cast<double>(fs::file_size(svg)) / 1e3);

    // ---- the library calls inside them
    const MeasuredRead read = ReadMeasuredTable(table);
    ParameterTables tables;
    ParseRetentionText(kDefaultRetentionText, tables);
    ResidueValues base{};
    for (std::size_t r = 0; r < base.size(); ++r) {
        base[r] = tables.retention[r + 1];
    }
    std::vector<double> sums(read.table.Size());
    const double reading = Seconds([&] { (void)ReadMeasuredTable(table); });
    const double fitting = Seconds([&] { (void)FitRetention(read.table, base, 5); });
    const double summing = Seconds([&] {
        for (std::size_t i = 0; i < sums.size(); ++i) {
            sums[i] = SumRetention(tables, read.table.Peptide(i));
        }
    });
    FitFigures figures;
    const double measuring = Seconds([&] { figures = MeasureFigures(sums, read.table.times); });
    const CanvasColours colours{Qt::white, Qt::black};
    const double drawing = Seconds([&] {
        ImageCanvas canvas(colours);
        DrawFitPlot(canvas, sums, read.table.times, figures, {});
        (void)canvas.Bitmap();
    });
    const double vector = Seconds([&] {
        QBuffer document;
        document.open(QIODevice::WriteOnly);
        SvgCanvas canvas(colours, document, {});
        DrawFitPlot(canvas, sums, read.table.times, figures, {});
        (void)canvas.Finish();
    });
    std::printf("reading the table               %7.3f s\n", reading);
    std::printf("FitRetention, 5 folds           %7.3f s\n", fitting);
    std::printf("the sums of evaluate            %7.3f s\n", summing);
    std::printf("MeasureFigures                  %7.3f s\n", measuring);
    std::printf("DrawFitPlot on a bitmap         %7.3f s\n", drawing);
    std::printf("DrawFitPlot as SVG              %7.3f s\n", vector);

    fs::remove_all(folder);
    return 0;
}
