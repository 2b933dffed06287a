#pragma once

#include "window/prompts.h"

#include <QString>

class VidudIdiz;

// What both opening benchmarks need of the window and the process.

// Answers the file dialog with one file, everything else with no.
class AnsweringPrompts : public Prompts
{
public:
    QString file;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override;
    bool askYesNo(QWidget *, const QString &, const QString &, const QString &) override;
    bool askDiscard(QWidget *, const QString &, const QString &) override;
    // The bench opens no locked document: Cancel.
    std::optional<QString> askPassword(QWidget *, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    void warn(QWidget *, const QString &, const QString &text) override;
    void openExternal(const QUrl &) override;
};

// Shows the window, its file dialog answered with `document`.
void showAnswering(VidudIdiz &window, const QString &document);

// Milliseconds until the event loop runs a queued call: the window answers.
double answerDelayMs();

// The process's peak resident memory so far.
long peakMemoryKiB();
