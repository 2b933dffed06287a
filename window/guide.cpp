#include "window/guide.h"

#include <QCoreApplication>

QUrl guideUrl(const QString &section)
{
    QUrl url = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/docs/guide.html"));
    if (!section.isEmpty())
        url.setFragment(section);
    return url;
}
