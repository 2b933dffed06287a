/*
 * Turns one converter crop run into a job result. start() builds the command, clears the last
 * job's failure and remarks, connects once to done() and starts the process. When done() comes, a
 * run that reported success but left no output file still fails, and only a run with no failure
 * has its standard error read into remarks before finished().
 */
#include "window/cutjob.h"

#include "converter/convertercommand.h"
#include "converter/converteroutput.h"
#include "window/converterprocess.h"

#include <QDir>
#include <QFileInfo>

CutJob::CutJob(QObject *parent)
    : QObject(parent)
    , m_run(new ConverterProcess(this))
{
}

bool CutJob::isRunning() const
{
    return m_run->isRunning();
}

void CutJob::start(const QString &boxPath, const QString &documentPath, const QString &outputPath,
                   const QByteArray &password)
{
    const ConverterRun cut = converter::cropRun(boxPath, documentPath, outputPath);
    const ConverterRun run = password.isEmpty() ? cut : converter::withPasswordOnStandardInput(cut);
    converter::logValue(QStringLiteral("PNG FILE CMD"), run.commandLine);

    m_outputPath = outputPath;
    m_failure.clear();
    m_remarks.clear();
    // The connection is single-shot, so each start() adds one handler that serves its own run
    // alone.
    connect(
        m_run, &ConverterProcess::done, this,
        [this](bool ok, const QString &reason, const QString &standardError) {
            m_failure = reason;
            if (ok && !QFileInfo(m_outputPath).isFile())
                m_failure = tr("the converter wrote no file %1.").arg(QDir::toNativeSeparators(m_outputPath));
            if (m_failure.isEmpty())
                m_remarks = converter::cropRemarks(standardError);
            emit finished();
        },
        Qt::SingleShotConnection);
    m_run->start(run.program, run.arguments);
    // The password follows start(); send() writes nothing if the run is not going on.
    if (!password.isEmpty())
        m_run->send(converterprotocol::passwordLine(password));
}
