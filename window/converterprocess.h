#pragma once

#include <QObject>
#include <QStringList>

class QProcess;

// One run of the converter. Reports exactly once when it is over, whether the
// program ran and failed, ran and succeeded, or never started, with the
// converter's own one-line reason when it gave one, and what it wrote on
// standard error (the remarks of a run that did its work). The process
// object is released after the run.
class ConverterProcess : public QObject
{
    Q_OBJECT

public:
    explicit ConverterProcess(QObject *parent = nullptr);

    // Connect to done() for this run only (Qt::SingleShotConnection): an
    // owner uses its ConverterProcess for each of its runs, one at a time.
    void start(const QString &program, const QStringList &arguments);
    bool isRunning() const;
    // Writes `bytes` to the running program's standard input; nothing when no
    // run is going on.
    void send(const QByteArray &bytes);
    // Ends the run at once; done() is not emitted for it.
    void cancel();

signals:
    // ok: the program started and exited normally with code 0. reason: what
    // went wrong, in words for the user; empty when ok. standardError: all
    // the program wrote there.
    void done(bool ok, const QString &reason, const QString &standardError);
    // What the program wrote on standard output since the last time, all of
    // it before done().
    void standardOutput(const QByteArray &bytes);

private:
    void finish(bool ok, const QString &reason, const QString &standardError = QString());

    QProcess *m_process = nullptr;
};
