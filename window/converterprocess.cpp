#include "window/converterprocess.h"

#include <QFileInfo>
#include <QProcess>

ConverterProcess::ConverterProcess(QObject *parent)
    : QObject(parent)
{
}

bool ConverterProcess::isRunning() const
{
    return m_process != nullptr;
}

void ConverterProcess::start(const QString &program, const QStringList &arguments)
{
    auto *process = new QProcess(this);
    m_process = process;
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode == 0) {
            finish(true, QString());
            return;
        }
        // The converter says what went wrong in one "rendora: " line.
        QString reason = QString::fromUtf8(process->readAllStandardError()).trimmed();
        const int lastLine = reason.lastIndexOf(QLatin1Char('\n'));
        if (lastLine >= 0)
            reason = reason.mid(lastLine + 1);
        if (reason.isEmpty()) {
            reason = status == QProcess::CrashExit
                         ? tr("The converter stopped unexpectedly.")
                         : tr("The converter failed with exit code %1.").arg(exitCode);
        }
        finish(false, reason);
    });
    // A program that cannot be started never reports finished.
    connect(process, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false, tr("The converter %1 could not be started.").arg(QFileInfo(program).fileName()));
    });
    process->start(program, arguments, QIODevice::ReadWrite);
}

void ConverterProcess::finish(bool ok, const QString &reason)
{
    if (!m_process)
        return;
    m_process->deleteLater();
    m_process = nullptr;
    emit done(ok, reason);
}
