#pragma once

// Waits for the file dialogs of a test to list a folder. Qt lists a folder in a thread of its
// own and describes each entry (icon and type) when the listing comes back to the event loop;
// once the dialog's model says the folder has loaded, every entry has been described, so a
// dialog that reads files to describe them has either finished or hung by then.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

namespace kelvo {

class FileDialogLoadWatch : public QObject {
  public:
    /// While it lives, runs act on each file dialog shown as soon as its list of folder has
    /// loaded; a dialog that has not loaded it within boundMs is rejected instead, so that the
    /// test goes on.
    FileDialogLoadWatch(const QString& folder, std::function<void(QFileDialog*)> act,
                        int boundMs = 20000)
        : folder_(folder), act_(std::move(act)), boundMs_(boundMs) {
        qApp->installEventFilter(this);
    }
    ~FileDialogLoadWatch() override { qApp->removeEventFilter(this); }

    /// How many dialogs were shown, and how many of them loaded the folder in time.
    int Shown() const { return static_cast<int>(dialogs_.size()); }
    int Loaded() const { return loaded_; }

  protected:
    // The dialog's model starts listing in the dialog's constructor, but the listing reaches
    // the model only through the event loop, which runs after the dialog is shown.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr || IsWatched(dialog)) {
            return false;
        }
        dialogs_.emplace_back(dialog);
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (model != nullptr) {
            connect(model, &QFileSystemModel::directoryLoaded, dialog,
                    [this, dialog](const QString& path) { FolderLoaded(dialog, path); });
        }
        QTimer::singleShot(boundMs_, dialog, [dialog] { dialog->reject(); });
        return false;
    }

  private:
    bool IsWatched(const QFileDialog* dialog) const {
        for (const QPointer<QFileDialog>& seen : dialogs_) {
            if (seen == dialog) {
                return true;
            }
        }
        return false;
    }

    void FolderLoaded(QFileDialog* dialog, const QString& path) {
        if (QDir(path) == QDir(folder_) && dialog->isVisible()) {
            ++loaded_;
            act_(dialog);
        }
    }

    QString folder_;
    std::function<void(QFileDialog*)> act_;
    int boundMs_;
    std::vector<QPointer<QFileDialog>> dialogs_;
    int loaded_ = 0;
};

} // namespace kelvo
