#include "converter/renderprogress.h"

#include <QList>

namespace converter {

namespace {

// A progress line is a few dozen bytes; anything longer is not one, and
// keeping it would let a stray output grow without bound.
constexpr int kLongestLine = 256;

// The whole of `field` as a number of at least `least`, or -1.
int number(const QByteArray &field, int least)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok && value >= least ? value : -1;
}

} // namespace

RenderProgress::RenderProgress(QObject *parent)
    : QObject(parent)
{
}

void RenderProgress::feed(const QByteArray &bytes)
{
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        m_partialLine += bytes.mid(start, end - start);
        if (m_partialLine.size() <= kLongestLine)
            readLine(m_partialLine);
        m_partialLine.clear();
        start = end + 1;
    }
    m_partialLine += bytes.mid(start);
    // The rest of an overlong line is dropped too: its end still counts as
    // the end of a line, which then is too long and is passed over.
    if (m_partialLine.size() > kLongestLine)
        m_partialLine.truncate(kLongestLine + 1);
}

void RenderProgress::readLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    const QByteArray &word = fields.first();
    if (word == "pages" && fields.size() == 2) {
        // A run that finds no page fails; it never announces none.
        const int count = number(fields[1], 1);
        if (count < 0)
            return;
        m_announcedCount = count;
        m_sizes.clear();
    } else if (word == "size" && fields.size() == 4) {
        const int page = number(fields[1], 1);
        const int width = number(fields[2], 0);
        const int height = number(fields[3], 0);
        if (page != m_sizes.size() + 1 || page > m_announcedCount || width < 0 || height < 0)
            return;
        m_sizes.append(QSize(width, height));
        if (m_sizes.size() == m_announcedCount)
            emit pagesAnnounced(m_sizes);
    } else if (word == "page" && fields.size() == 2) {
        const int page = number(fields[1], 1);
        if (page >= 1 && m_sizes.size() == m_announcedCount && page <= m_announcedCount)
            emit pageDone(page);
    }
}

} // namespace converter
