/*
 * Fills the password from standard input or from a file, as the options ask, and returns an error
 * naming the option when it cannot be read. Standard input is checked first, so with both set the
 * file is never opened.
 */
#include "tesseracut/givenpassword.h"

#include "contract/converterprotocol.h"
#include "rendora/run/documentpassword.h"

#include <QFile>

QString readGivenPassword(const CutOptions &options, QByteArray *password)
{
    if (options.passwordStdin) {
        return readPasswordFromStandardInput(password)
                   ? QString()
                   : QStringLiteral("--password-stdin: standard input ends before a password");
    }
    // Neither option given: no error, and the password is left untouched.
    if (options.passwordFile.isEmpty())
        return QString();
    QFile file(options.passwordFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("--password-file %1: %2").arg(options.passwordFile, file.errorString());
    // The first line only: a file written by an editor ends with a newline.
    *password = converterprotocol::readPasswordLine(file.readLine());
    return QString();
}
