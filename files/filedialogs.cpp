#include "files/filedialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace kelvo {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("kelvo::Files", text);
}

QString RunFileDialog(QWidget* owner, const FileDialogRequest& request) {
    QFileDialog dialog(owner, request.title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setNameFilter(request.pattern);
    if (request.save) {
        // The dialog's own question about an existing file stays on; no default suffix, since
        // the action gives the name its extension.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

bool RunReplaceQuestion(QWidget* owner, const QString& path) {
    const QMessageBox::StandardButton answer = QMessageBox::question(
        owner, Tr("Replace file"),
        Tr("%1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

QString Ask(QWidget* owner, const FileAsker& asker, const FileDialogRequest& request) {
    return asker.chooseFile ? asker.chooseFile(owner, request) : QString();
}

} // namespace

FileAsker QtFileAsker() {
    return {RunFileDialog, RunReplaceQuestion};
}

QString AskOpenTextFile(QWidget* owner, const FileAsker& asker) {
    return Ask(owner, asker, kOpenTextFile);
}

QString AskOpenParameterFile(QWidget* owner, const FileAsker& asker) {
    return Ask(owner, asker, kOpenParameterFile);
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
