#pragma once

#include <QUrl>

// The user guide: docs/guide.html beside the program in a build,
// share/tessera/docs/guide.html below the program's prefix when installed.
QUrl guideUrl(const QString &section = QString());
