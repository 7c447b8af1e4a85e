#pragma once

// The wording of the messages about files, shared by the window and kelvo-cli: one translation
// context, one way to name a file, one "Cannot read" and one "Cannot write".
#include <QString>

namespace kelvo {

/// text in the user's language, from the program's one translation context.
QString Tr(const char* text);

/// The text for a count n, in the form n asks for; "%n" in it stands for n.
QString Tr(const char* text, int n);

/// Loads the texts whose wording a count chooses into the running application, once; without
/// them a counted text keeps its "(s)".
void InstallTranslations();

/// How a file is named in a message: "standard input" for "-", else its path in the platform's
/// separators.
QString DisplayName(const QString& path);

/// "Cannot read <path>: <reason>", the path in the platform's separators.
QString CannotRead(const QString& path, const QString& reason);

/// Why a file holding a NUL character is refused: it is no text file.
QString NotTextReason();

/// "Cannot write <path>: <reason>", the path in the platform's separators.
QString CannotWrite(const QString& path, const QString& reason);

} // namespace kelvo
