#include "converter/renderprogress.h"

#include "contract/converterprotocol.h"

namespace converter {

namespace {

// A progress line is a few dozen bytes; anything longer is not one, and
// keeping it would let a stray output grow without bound.
constexpr int kLongestLine = 256;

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
    using Kind = converterprotocol::ProgressLine::Kind;
    const converterprotocol::ProgressLine read = converterprotocol::readProgressLine(line);
    switch (read.kind) {
    case Kind::Pages:
        m_announcedCount = read.number;
        m_sizes.clear();
        break;
    case Kind::Size:
        if (read.number != m_sizes.size() + 1 || read.number > m_announcedCount)
            return;
        m_sizes.append(read.size);
        if (m_sizes.size() == m_announcedCount)
            emit pagesAnnounced(m_sizes);
        break;
    case Kind::PageDone:
        if (m_sizes.size() == m_announcedCount && read.number <= m_announcedCount)
            emit pageDone(read.number);
        break;
    case Kind::Unknown:
        break;
    }
}

} // namespace converter
