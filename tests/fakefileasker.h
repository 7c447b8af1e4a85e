#pragma once

// A FileAsker that answers the dialogs as a test tells it and records what it was asked.
#include "files/filedialogs.h"

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace kelvo {

struct FakeFileAsker {
    QString chosenPath;         ///< what every file dialog returns; empty for a cancel
    bool replaceAnswer = false; ///< the answer to every replace question
    std::vector<FileDialogRequest> requests;
    std::vector<QWidget*> owners; ///< the owner of each dialog and question, in order
    QStringList replaceQuestions; ///< the paths asked about

    FileAsker Asker() {
        return {[this](QWidget* owner, const FileDialogRequest& request) {
                    requests.push_back(request);
                    owners.push_back(owner);
                    return chosenPath;
                },
                [this](QWidget* owner, const QString& path) {
                    owners.push_back(owner);
                    replaceQuestions.append(path);
                    return replaceAnswer;
                }};
    }
};

} // namespace kelvo
