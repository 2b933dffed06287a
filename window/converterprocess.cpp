#include "window/converterprocess.h"

#include "converter/converteroutput.h"

#include <QFileInfo>
#include <QProcess>

#include <utility>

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
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { emit standardOutput(process->readAllStandardOutput()); });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (const QByteArray rest = process->readAllStandardOutput(); !rest.isEmpty())
            emit standardOutput(rest);
        const QString standardError = QString::fromUtf8(process->readAllStandardError());
        if (status == QProcess::NormalExit && exitCode == 0)
            finish(true, QString(), standardError);
        else if (status == QProcess::CrashExit && standardError.trimmed().isEmpty())
            finish(false, tr("The converter stopped unexpectedly."), standardError);
        else
            finish(false, converter::failureMessage(status == QProcess::NormalExit ? exitCode : -1, standardError),
                   standardError);
    });
    // A program that cannot be started never reports finished.
    connect(process, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false, tr("The converter %1 could not be started.").arg(QFileInfo(program).fileName()));
    });
    process->start(program, arguments, QIODevice::ReadWrite);
}

void ConverterProcess::send(const QByteArray &bytes)
{
    // QProcess keeps what is written while the program is still starting and
    // passes it on once it runs: the password goes in right after start().
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->write(bytes);
}

void ConverterProcess::cancel()
{
    if (!m_process)
        return;
    QProcess *process = std::exchange(m_process, nullptr);
    process->disconnect(this);
    process->kill();
    // Reaped here, so that nothing of the run is left writing files after the
    // caller has cleaned up behind it.
    process->waitForFinished(2000);
    process->deleteLater();
}

void ConverterProcess::finish(bool ok, const QString &reason, const QString &standardError)
{
    if (!m_process)
        return;
    m_process->deleteLater();
    m_process = nullptr;
    emit done(ok, reason, standardError);
}
