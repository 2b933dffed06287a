/*
 * Lets the window run without a person and measures it: the prompts give the file dialog one
 * document, decline saves, yes/no questions and passwords, allow discarding, and print warnings.
 * `showAnswering` installs them before the window is shown. `answerDelayMs` times the event loop's
 * turnaround, and `peakMemoryKiB` reads the peak resident size from /proc.
 */
#include "windowprobe.h"

#include "window/VidudIdiz.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

QString AnsweringPrompts::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return file;
}

QString AnsweringPrompts::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return QString();
}

bool AnsweringPrompts::askYesNo(QWidget *, const QString &, const QString &, const QString &)
{
    return false;
}

// Each measured opening starts from a fresh window: nothing to keep.
bool AnsweringPrompts::askDiscard(QWidget *, const QString &, const QString &)
{
    return true;
}

void AnsweringPrompts::warn(QWidget *, const QString &, const QString &text)
{
    std::fprintf(stderr, "warning: %s\n", qPrintable(text));
}

void AnsweringPrompts::openExternal(const QUrl &)
{
}

void showAnswering(VidudIdiz &window, const QString &document)
{
    auto prompts = std::make_unique<AnsweringPrompts>();
    // The file must be set before the window takes ownership of the prompts, since the open button
    // reads it.
    prompts->file = document;
    window.setPrompts(std::move(prompts));
    window.show();
    QCoreApplication::processEvents();
}

double answerDelayMs()
{
    QElapsedTimer timer;
    timer.start();
    bool answered = false;
    // The zero-delay call runs only after events already queued, so the time includes handling
    // them.
    QTimer::singleShot(0, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return timer.nsecsElapsed() / 1e6;
}

long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    // No VmHWM line, like an unreadable file, gives -1.
    return -1;
}
