#pragma once

#include "converter/renderprogress.h"

#include <QByteArray>
#include <QStringList>

// What the editor's reader of the progress lines announced, one entry per
// signal ("pages 1275x1650 1650x1275", "page 2"), given the output in reads
// of readSize bytes.
inline QStringList renderProgressEvents(const QByteArray &output, qsizetype readSize)
{
    converter::RenderProgress progress;
    QStringList events;
    QObject::connect(&progress, &converter::RenderProgress::pagesAnnounced, [&](const QVector<QSize> &sizes) {
        QStringList texts;
        for (const QSize &size : sizes)
            texts.append(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        events.append(QStringLiteral("pages ") + texts.join(QLatin1Char(' ')));
    });
    QObject::connect(&progress, &converter::RenderProgress::pageDone,
                     [&](int page) { events.append(QStringLiteral("page %1").arg(page)); });
    for (qsizetype start = 0; start < output.size(); start += readSize)
        progress.feed(output.mid(start, readSize));
    return events;
}
