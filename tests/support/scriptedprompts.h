#pragma once

#include "window/prompts.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

// Answers the window's questions and file dialogs from a script and records
// what was asked, so that no dialog blocks a test and nothing opens a viewer.
class ScriptedPrompts : public Prompts
{
public:
    // Returned by the next file dialogs (open or save) in turn; an empty
    // string, or none left, is a cancelled dialog.
    QStringList fileAnswers;
    // Answers to the next questions in turn; `defaultAnswer` when none is left.
    QVector<bool> yesAnswers;
    bool defaultAnswer = false;
    // Runs while a question or warning is up, to look at the window then.
    std::function<void()> whileShown;

    struct FileDialog
    {
        QString caption;
        QString folder;
        QString filter;
    };
    QList<FileDialog> openDialogs;
    QList<FileDialog> saveDialogs;
    // "title|text|informative text" of every question.
    QStringList questions;
    // The answer to every question whether to discard drawn work; Discard
    // unless a test says otherwise, so opening one test document after
    // another goes on as the test means it to.
    bool discardAnswer = true;
    // "title|text" of every such question.
    QStringList discardQuestions;
    // Typed into the next password dialogs in turn; none left is Cancel.
    QStringList passwordAnswers;
    // "title|file name|Wrong password." (or nothing after the last "|") of
    // every password dialog.
    QStringList passwordQuestions;
    // "title|text" of every warning.
    QStringList warnings;
    QList<QUrl> openedUrls;

    QString openFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        openDialogs.append({caption, folder, filter});
        return nextFileAnswer();
    }

    QString saveFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        saveDialogs.append({caption, folder, filter});
        return nextFileAnswer();
    }

    bool askYesNo(QWidget *, const QString &title, const QString &text, const QString &informativeText) override
    {
        questions.append(QStringList{title, text, informativeText}.join(QLatin1Char('|')));
        if (whileShown)
            whileShown();
        return yesAnswers.isEmpty() ? defaultAnswer : yesAnswers.takeFirst();
    }

    bool askDiscard(QWidget *, const QString &title, const QString &text) override
    {
        discardQuestions.append(title + QLatin1Char('|') + text);
        if (whileShown)
            whileShown();
        return discardAnswer;
    }

    std::optional<QString> askPassword(QWidget *, const QString &title, const QString &fileName,
                                       bool wrongBefore) override
    {
        passwordQuestions.append(
            QStringList{title, fileName, wrongBefore ? QStringLiteral("Wrong password.") : QString()}.join(
                QLatin1Char('|')));
        if (whileShown)
            whileShown();
        if (passwordAnswers.isEmpty())
            return std::nullopt;
        return passwordAnswers.takeFirst();
    }
    void warn(QWidget *, const QString &title, const QString &text) override
    {
        warnings.append(title + QLatin1Char('|') + text);
        if (whileShown)
            whileShown();
    }

    void openExternal(const QUrl &url) override
    {
        openedUrls.append(url);
    }

private:
    QString nextFileAnswer()
    {
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
};
