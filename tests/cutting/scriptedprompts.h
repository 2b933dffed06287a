#pragma once

#include "window/prompts.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// Answers the window's questions as the test says and remembers what was
// asked, so that no dialog blocks a test and nothing opens a viewer.
class ScriptedPrompts : public Prompts
{
public:
    QString saveAnswer;
    bool yesAnswer = false;
    // Runs while a question or warning is up, to look at the window then.
    std::function<void()> whileShown;

    QStringList saveCaptions;
    QStringList saveFolders;
    QStringList saveFilters;
    QStringList warnings;
    QStringList questions;
    QList<QUrl> opened;

    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        saveCaptions.append(caption);
        saveFolders.append(folder);
        saveFilters.append(filter);
        return saveAnswer;
    }
    bool askYesNo(QWidget *, const QString &title, const QString &text,
                  const QString &informativeText) override
    {
        questions.append(QStringList{title, text, informativeText}.join(QLatin1Char('|')));
        if (whileShown)
            whileShown();
        return yesAnswer;
    }
    void warn(QWidget *, const QString &title, const QString &text) override
    {
        warnings.append(title + QLatin1Char('|') + text);
        if (whileShown)
            whileShown();
    }
    void openExternal(const QUrl &url) override { opened.append(url); }
};
