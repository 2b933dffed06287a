#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ConverterProcess;

// One crop run of Cut and Save: the converter cuts the document by the
// crop-box file into the output file, and the job ends in one result.
class CutJob : public QObject
{
    Q_OBJECT

public:
    explicit CutJob(QObject *parent);

    // One job at a time: a second run would rewrite the box file while the
    // first converter reads it.
    bool isRunning() const;
    // A non-empty password goes to the converter on its standard input.
    void start(const QString &boxPath, const QString &documentPath, const QString &outputPath,
               const QByteArray &password = QByteArray());

    // Of the last job: why it failed, empty when it succeeded; a run that
    // ended well but left no output file failed too.
    QString failure() const
    {
        return m_failure;
    }
    // What a successful run remarked on standard error, one line each.
    QStringList remarks() const
    {
        return m_remarks;
    }

signals:
    // The job is over, whether it succeeded, failed or never started.
    void finished();

private:
    ConverterProcess *m_run;
    QString m_outputPath;
    QString m_failure;
    QStringList m_remarks;
};
