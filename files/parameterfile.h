#pragma once

// The parameter file (".klv") holds the whole text of one parameter box as one quoted field:
// a double quote, the text in Latin-1 with every double quote doubled, a double quote, CR LF.
//
// Reading takes the file as a run of fields and keeps the last one:
// - before a field, blanks (code 32) are skipped; a tab is text;
// - CR LF, a lone CR and a lone LF each end a line;
// - a quoted field runs to its closing quote, commas and line ends included, and a doubled
//   quote inside it stands for one quote; without a closing quote it runs to the end of the
//   file; a comma or line end right after the closing quote is consumed with it, and any other
//   character starts the next field;
// - an unquoted field runs to the next comma or line end, which is consumed with it; blanks at
//   its end are kept;
// - a comma with nothing before it gives an empty field, while blanks and line ends after the
//   last field give none; a file without any field gives the empty text.
#include "files/fileio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>

namespace kelvo {

/// Largest parameter file that is read, in bytes (1 MiB, thousands of times a table of twenty
/// residues); a larger file is refused, so that no box has to show a text that freezes it.
inline constexpr qint64 kMaxParameterFileBytes = 1024 * 1024;

/// The bytes of a parameter file and how many characters in them stand as "?".
struct ParameterFileBytes {
    QByteArray bytes;
    int replaced = 0; ///< characters outside Latin-1, each written as "?"
};

/// The exact bytes of the parameter file for a UTF-8 text; each character outside Latin-1 is
/// written as "?".
ParameterFileBytes EncodeParameterFile(std::string_view text);

/// The text of a parameter file's bytes by the field rules above: its last field, as UTF-8.
std::string DecodeParameterFile(QByteArrayView bytes);

/// The outcome of reading a parameter file: ok with the text, or the error text.
struct ParameterRead {
    bool ok = false;
    std::string text; ///< the file's last field, as UTF-8
    QString error;    ///< "Cannot read <path>: <reason>" when not ok
};

/// Reads the parameter file at path in chunks, as DecodeParameterFile reads its bytes; progress,
/// when given, hears of every chunk.
ParameterRead ReadParameterFile(const QString& path, const ReadProgress& progress = {});

/// Writes text as the parameter file at path, replacing an existing file only once the whole new
/// file is written; a failed write leaves the old file as it was.
FileWrite WriteParameterFile(const QString& path, std::string_view text);

} // namespace kelvo
