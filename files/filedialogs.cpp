#include "files/filedialogs.h"

#include "files/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <memory>

namespace kelvo {

namespace {

// lastFolder is the folder of the file chosen last through the same asker, empty before the
// first; a folder removed since is passed over.
QString RunFileDialog(QWidget* owner, const FileDialogRequest& request, QString& lastFolder) {
    QFileDialog dialog(owner, request.title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setNameFilter(request.pattern);
    for (const QString& folder : {lastFolder, request.startFolder}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            dialog.setDirectory(folder);
            break;
        }
    }
    if (request.save) {
        // The dialog's own question about an existing file stays on; no default suffix, since
        // the action gives the name its extension.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            return {};
        }
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) {
            return {};
        }
        const QFileInfo chosen(files.front());
        // The dialog itself lets a new name into a missing folder through; the user gets to
        // choose again, as with any other name the dialog refuses.
        if (request.save && !chosen.absoluteDir().exists()) {
            QMessageBox::warning(&dialog, request.title,
                                 Tr("%1\nThe folder does not exist. Choose another one.")
                                     .arg(DisplayName(chosen.absolutePath())));
            continue;
        }
        lastFolder = chosen.absolutePath();
        return files.front();
    }
}

bool RunReplaceQuestion(QWidget* owner, const QString& path) {
    const QMessageBox::StandardButton answer = QMessageBox::question(
        owner, Tr("Replace file"),
        Tr("%1 already exists. Do you want to replace it?").arg(DisplayName(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

QString Ask(QWidget* owner, const FileAsker& asker, const FileDialogRequest& request) {
    return asker.chooseFile ? asker.chooseFile(owner, request) : QString();
}

} // namespace

FileAsker QtFileAsker() {
    auto lastFolder = std::make_shared<QString>();
    return {[lastFolder](QWidget* owner, const FileDialogRequest& request) {
                return RunFileDialog(owner, request, *lastFolder);
            },
            RunReplaceQuestion};
}

QString ParameterSetFolder(const QString& applicationFolder) {
    if (applicationFolder.isEmpty()) {
        return {};
    }
    const QFileInfo folder(QDir::cleanPath(applicationFolder + "/../share/kelvo/parameters"));
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

QString AskOpenTextFile(QWidget* owner, const FileAsker& asker) {
    return Ask(owner, asker, kOpenTextFile);
}

QString AskOpenParameterFile(QWidget* owner, const FileAsker& asker) {
    FileDialogRequest request = kOpenParameterFile;
    if (QCoreApplication::instance() != nullptr) {
        request.startFolder = ParameterSetFolder(QCoreApplication::applicationDirPath());
    }
    return Ask(owner, asker, request);
}

QString AskSaveChartFile(QWidget* owner, const FileAsker& asker) {
    return Ask(owner, asker, kSaveChartFile);
}

QString AskSaveParameterFile(QWidget* owner, const FileAsker& asker) {
    return Ask(owner, asker, kSaveParameterFile);
}

bool AskReplaceFile(QWidget* owner, const FileAsker& asker, const QString& path) {
    return asker.confirmReplace && asker.confirmReplace(owner, path);
}

} // namespace kelvo
