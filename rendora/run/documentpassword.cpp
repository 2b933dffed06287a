/*
 * Keeps the run's document password in a function-local static, set and read through two
 * accessors, and can fill it from a line of standard input. passwordFailure words its reason by
 * whether a password was set at all.
 */
#include "rendora/run/documentpassword.h"

#include "contract/converterprotocol.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/platform.h"

namespace {

QByteArray &storedPassword()
{
    static QByteArray password;
    return password;
}

// Longer than any password a person types; a line that runs on is not one.
constexpr qsizetype kLongestPassword = 4096;

} // namespace

const QByteArray &documentPassword()
{
    return storedPassword();
}

void setDocumentPassword(const QByteArray &password)
{
    storedPassword() = password;
}

bool readPasswordFromStandardInput(QByteArray *password)
{
    QByteArray line;
    char byte = 0;
    // Stops with false once line holds 4097 bytes and no newline, or when input ends first; the
    // newline stays in line for readPasswordLine.
    while (line.size() <= kLongestPassword && platform::readStandardInput(&byte, 1) == 1) {
        line.append(byte);
        if (byte == '\n') {
            *password = converterprotocol::readPasswordLine(line);
            return true;
        }
    }
    return false;
}

int passwordFailure(const QString &pdfPath)
{
    using converterprotocol::PasswordProblem;
    // An empty password means none was given, so Needed; any other means Wrong.
    const PasswordProblem problem = documentPassword().isEmpty() ? PasswordProblem::Needed : PasswordProblem::Wrong;
    return fail(ExitCode::Encrypted, converterprotocol::passwordReason(pdfPath, problem));
}
