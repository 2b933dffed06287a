#pragma once

#include <QString>
#include <QStringList>

// One run of the converter. The process is started with `program` and
// `arguments`, never by splitting `commandLine`: a path may hold `"` here, and
// splitting the string would break it apart or smuggle in arguments. The
// command line is the same run written out, for the log.
struct ConverterRun
{
    QString program;
    QStringList arguments;
    QString commandLine;
};

namespace converter {

// "pgraster.dll" on every platform.
QString pgrasterName();
// "rendora" with the platform's executable suffix ("rendora.exe" on Windows).
QString rendoraName();

// The converter program `name` in the working directory, where a converter
// put beside a document is found; otherwise the one beside the editor's own
// executable (a build, or an installed editor). When neither is a file, the
// working directory's, so the failure to start names the first place looked
// in.
QString converterProgram(const QString &name);

// The render run of `programName` (pgrasterName() from the file dialog,
// rendoraName() for a drop): "PROGRAM" -htmlformat "PDF" "OUTPUTXML".
ConverterRun renderRun(const QString &programName, const QString &pdfPath, const QString &outputXml);

// The crop run of rendora: "PROGRAM" -crop "BOX" "PDF" "OUT".
ConverterRun cropRun(const QString &boxPath, const QString &pdfPath, const QString &outPath);

// The same run given the document's password on the first line of its
// standard input (contract/converterprotocol.h): the command line, which
// other users see in the process list and the log keeps, says only that.
ConverterRun withPasswordOnStandardInput(ConverterRun run);

// Writes the debug line `label "value" ` (the log's form for a labelled
// value). The value is written as it is, not escaped, so a logged command line
// can be copied from the log and run by hand.
void logValue(const QString &label, const QString &value);

} // namespace converter
