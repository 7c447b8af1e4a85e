#pragma once

// Keeps a test program away from the user's settings. Qt's file dialogs remember their last
// folder, view and history in the user's QtProject.conf: a test reading it starts its dialogs
// wherever the user last was (a folder that hangs them, say), and a test writing it moves the
// user's next dialog.
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kelvo {

/// Turns on Qt's test locations and gives the program's settings a fresh folder of its own,
/// removed at exit, so that test programs running side by side do not share them either. Call
/// it before the application object is made: Qt settles the settings paths at their first use.
inline void UseTestSettings() {
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir folder;
    if (folder.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    }
}

} // namespace kelvo
