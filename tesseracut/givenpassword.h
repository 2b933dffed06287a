#pragma once

#include "tesseracut/cutoptions.h"

#include <QByteArray>
#include <QString>

// Reads the password the options point to (--password-file, --password-stdin)
// into *password; none given leaves it empty. An error naming the option
// when the file cannot be read or standard input holds nothing; empty
// otherwise.
QString readGivenPassword(const CutOptions &options, QByteArray *password);
