// Paints kelvo's window icon (kelvo.png, and kelvo.svg for the icon theme's scalable size) and
// version picture (version.bmp) into the folder given as the only argument. The output depends
// on nothing but this code and the fonts installed, so running it again gives the same files.

#include "model/version.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QSaveFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSvgGenerator>
#include <QtGlobal>
#include <array>
#include <cstdio>

namespace kelvo {
namespace {

/// One stick of a drawn chromatogram: its place along the axis and its height, in pixels.
struct Stick {
    int x;
    int height;
};

// Every colour of the icon; its indexed image gets exactly this colour table.
constexpr QRgb iconWhite = 0xffffffff;
constexpr QRgb iconFrame = 0xff5a6678;
constexpr QRgb iconBaseline = 0xff1c2433;
constexpr QRgb iconTick = 0xff8a94a6;
constexpr QRgb iconBlue = 0xff1f5fd0;

/// Paints the 32 by 32 window icon onto the painter's first 32 by 32 pixels: blue sticks on a
/// white card, a dark baseline below them and a short scale along the top, all on whole pixels.
void PaintIconOn(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, 32, 32), QColor::fromRgb(iconWhite));

    // A one-pixel frame with its corners cut keeps the card apart from a white panel.
    painter.fillRect(QRect(1, 0, 30, 1), QColor::fromRgb(iconFrame));
    painter.fillRect(QRect(1, 31, 30, 1), QColor::fromRgb(iconFrame));
    painter.fillRect(QRect(0, 1, 1, 30), QColor::fromRgb(iconFrame));
    painter.fillRect(QRect(31, 1, 1, 30), QColor::fromRgb(iconFrame));

    // The scale along the top: a rule with a tick every five pixels.
    painter.fillRect(QRect(3, 4, 26, 1), QColor::fromRgb(iconTick));
    for (int x = 3; x <= 28; x += 5) {
        painter.fillRect(QRect(x, 5, 1, 2), QColor::fromRgb(iconTick));
    }

    // Two-pixel sticks of several heights standing on the baseline, spaced unevenly as
    // peptides elute; the tallest reaches just below the scale.
    constexpr int baselineTop = 26;
    constexpr std::array<Stick, 6> sticks{{{5, 7}, {9, 13}, {13, 4}, {16, 18}, {21, 10}, {25, 15}}};
    for (const Stick& stick : sticks) {
        painter.fillRect(QRect(stick.x, baselineTop - stick.height, 2, stick.height),
                         QColor::fromRgb(iconBlue));
    }
    painter.fillRect(QRect(3, baselineTop, 26, 2), QColor::fromRgb(iconBaseline));
}

/// Paints the window icon as a 16-colour indexed image.
QImage PaintIcon() {
    QImage rgb(32, 32, QImage::Format_RGB32);
    {
        QPainter painter(&rgb);
        PaintIconOn(painter);
    }

    // Every pixel already has a colour of the table, so the conversion maps each one exactly.
    const QList<QRgb> colourTable{iconWhite, iconFrame, iconBaseline, iconTick, iconBlue};
    return rgb.convertToFormat(QImage::Format_Indexed8, colourTable,
                               Qt::ThresholdDither | Qt::AvoidDither);
}

/// Returns the serif face of the version picture at the given pixel size.
QFont SerifFont(int pixelSize, QFont::Weight weight, bool italic) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

/// Paints the 320 by 180 version picture: the program's name, what it does and its version
/// in light serif type on a dark blue card, above a small stick chromatogram.
QImage PaintVersionPicture() {
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient background(0, 0, 0, 180);
    background.setColorAt(0.0, QColor(0x24, 0x33, 0x50));
    background.setColorAt(1.0, QColor(0x12, 0x1a, 0x2b));
    painter.fillRect(image.rect(), background);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, 320, 1), QColor(0x5c, 0x70, 0x94));
    painter.fillRect(QRect(0, 179, 320, 1), QColor(0x0a, 0x0f, 0x19));
    painter.fillRect(QRect(0, 0, 1, 180), QColor(0x44, 0x55, 0x75));
    painter.fillRect(QRect(319, 0, 1, 180), QColor(0x0a, 0x0f, 0x19));

    // The chromatogram motif at the bottom: a scale along its top, sticks of several heights
    // and a baseline, as the program draws a chart.
    constexpr int left = 24;
    constexpr int right = 296;
    constexpr int baseline = 158;
    const QColor tickColour(0x6f, 0x82, 0xa6);
    painter.fillRect(QRect(left, 112, right - left, 1), tickColour);
    for (int x = left; x <= right; x += 17) {
        const int length = ((x - left) / 17) % 4 == 0 ? 5 : 3;
        painter.fillRect(QRect(x, 113, 1, length), tickColour);
    }
    constexpr std::array<Stick, 14> sticks{{{34, 9},
                                            {47, 18},
                                            {63, 12},
                                            {78, 31},
                                            {92, 7},
                                            {109, 22},
                                            {131, 35},
                                            {146, 14},
                                            {170, 26},
                                            {188, 10},
                                            {213, 19},
                                            {236, 29},
                                            {258, 8},
                                            {279, 16}}};
    const QColor stickColour(0x7f, 0xb2, 0xff);
    for (const Stick& stick : sticks) {
        painter.fillRect(QRect(stick.x, baseline - stick.height, 2, stick.height), stickColour);
    }
    painter.fillRect(QRect(left - 4, baseline, right - left + 8, 1), QColor(0xd8, 0xde, 0xea));

    painter.setPen(QColor(0xf4, 0xf6, 0xfa));
    painter.setFont(SerifFont(54, QFont::Bold, false));
    painter.drawText(QRect(0, 8, 320, 62), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("kelvo"));

    painter.setPen(QColor(0xc9, 0xd6, 0xea));
    painter.setFont(SerifFont(17, QFont::Normal, true));
    painter.drawText(QRect(0, 72, 320, 20), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("HPLC retention time prediction"));

    painter.setPen(QColor(0xe8, 0xc8, 0x7a));
    painter.setFont(SerifFont(14, QFont::Normal, false));
    painter.drawText(
        QRect(0, 160, 320, 18), Qt::AlignHCenter | Qt::AlignVCenter,
        QStringLiteral("ver ") +
            QLatin1String(kelvo::kVersion.data(), static_cast<qsizetype>(kelvo::kVersion.size())));
    painter.end();

    return image.convertToFormat(QImage::Format_RGB888);
}

/// Says on standard error that the file could not be written, and why.
void ReportWriteFailure(const QSaveFile& file) {
    std::fprintf(stderr, "kelvo_resource_art: cannot write %s: %s\n",
                 qPrintable(QDir::toNativeSeparators(file.fileName())),
                 qPrintable(file.errorString()));
}

/// Writes the image to the path in the given format, replacing an old file only on success.
bool WriteImage(const QImage& image, const QString& path, const char* format) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit()) {
        ReportWriteFailure(file);
        return false;
    }
    return true;
}

/// Writes the window icon as an SVG drawing of 32 by 32 units to the path, replacing an old
/// file only on success.
bool WriteIconDrawing(const QString& path) {
    QSaveFile file(path);
    bool painted = file.open(QIODevice::WriteOnly);
    if (painted) {
        QSvgGenerator drawing;
        drawing.setOutputDevice(&file);
        drawing.setSize(QSize(32, 32));
        drawing.setViewBox(QRect(0, 0, 32, 32));
        drawing.setTitle(QStringLiteral("kelvo"));
        QPainter painter;
        painted = painter.begin(&drawing);
        if (painted) {
            PaintIconOn(painter);
            painted = painter.end();
        }
    }
    if (!painted || !file.commit()) {
        ReportWriteFailure(file);
        return false;
    }
    return true;
}

} // namespace
} // namespace kelvo

int main(int argc, char* argv[]) {
    // Painting needs no display; an explicit platform choice still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kelvo_resource_art OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "kelvo_resource_art: cannot create %s\n",
                     qPrintable(QDir::toNativeSeparators(folder.path())));
        return 1;
    }

    const bool iconWritten =
        kelvo::WriteImage(kelvo::PaintIcon(), folder.filePath(QStringLiteral("kelvo.png")), "PNG");
    const bool drawingWritten =
        kelvo::WriteIconDrawing(folder.filePath(QStringLiteral("kelvo.svg")));
    const bool versionWritten = kelvo::WriteImage(
        kelvo::PaintVersionPicture(), folder.filePath(QStringLiteral("version.bmp")), "BMP");
    return iconWritten && drawingWritten && versionWritten ? 0 : 1;
}
