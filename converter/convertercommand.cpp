#include "converter/convertercommand.h"

#include "contract/converterprotocol.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// The runs write every path with "/": Windows accepts it, and elsewhere "\"
// is an ordinary file-name character that must be left alone (which
// fromNativeSeparators does there).
ConverterRun run(const QString &programName, const QString &option, const QStringList &paths)
{
    ConverterRun result;
    result.program = converter::converterProgram(programName);
    result.arguments.append(option);
    result.commandLine = quoted(result.program) + QLatin1Char(' ') + option;
    for (const QString &path : paths) {
        const QString slashed = QDir::fromNativeSeparators(path);
        result.arguments.append(slashed);
        result.commandLine += QLatin1Char(' ') + quoted(slashed);
    }
    return result;
}

} // namespace

namespace converter {

QString pgrasterName()
{
    return QStringLiteral("pgraster.dll");
}

QString rendoraName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("rendora.exe");
#else
    return QStringLiteral("rendora");
#endif
}

QString converterProgram(const QString &name)
{
    // A file, not merely a name that exists: an editor started from the root
    // of the source tree (as scripts/run leaves it) has the converter's source
    // folder "rendora" in its working directory.
    const auto isFile = [](const QString &path) { return QFileInfo(path).isFile(); };
    const QString inWorkingDirectory = QDir::currentPath() + QLatin1Char('/') + name;
    if (isFile(inWorkingDirectory))
        return inWorkingDirectory;
    const QString besideEditor = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    return isFile(besideEditor) ? besideEditor : inWorkingDirectory;
}

ConverterRun renderRun(const QString &programName, const QString &pdfPath, const QString &outputXml)
{
    return run(programName, QLatin1String(converterprotocol::kRenderOption), {pdfPath, outputXml});
}

ConverterRun cropRun(const QString &boxPath, const QString &pdfPath, const QString &outPath)
{
    return run(rendoraName(), QLatin1String(converterprotocol::kCropOption), {boxPath, pdfPath, outPath});
}

ConverterRun withPasswordOnStandardInput(ConverterRun run)
{
    const QLatin1String option(converterprotocol::kPasswordOption);
    run.arguments.prepend(option);
    run.commandLine = quoted(run.program) + QLatin1Char(' ') + option + run.commandLine.mid(quoted(run.program).size());
    return run;
}

void logValue(const QString &label, const QString &value)
{
    // nospace: Qt's stream would drop the trailing space of the line.
    qDebug().noquote().nospace() << label << " \"" << value << "\" ";
}

} // namespace converter
