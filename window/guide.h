#pragma once

#include <QUrl>

// The user guide ships beside the program, in docs/guide.html.
QUrl guideUrl(const QString &section = QString());
