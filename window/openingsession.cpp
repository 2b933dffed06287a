/*
 * Runs the converter once for a document opening and turns its end into one OpeningResult. start()
 * gives each run a fresh progress reader, fed from the converter's standard output, whose
 * announced and finished pages are passed on as this session's signals. When the converter ends,
 * converterDone() either records the failure and password problem, or keeps the remarks and reads
 * the page text files one request at a time. pageTextRead() and readNextPageText() pass the turn
 * back and forth until finish(). m_running guards the callbacks, so after cancel() a late
 * converter end does nothing.
 */
#include "window/openingsession.h"

#include "contract/converterprotocol.h"
#include "converter/convertercommand.h"
#include "converter/converteroutput.h"
#include "converter/renderprogress.h"
#include "core/workspace.h"
#include "window/converterprocess.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <utility>

OpeningSession::OpeningSession(QObject *parent)
    : QObject(parent)
    , m_converter(new ConverterProcess(this))
    , m_network(new QNetworkAccessManager(this))
{
    // Connected once for the session's life; the per-run connections are made in start().
    connect(m_converter, &ConverterProcess::done, this, &OpeningSession::converterDone);
}

void OpeningSession::start(const ConverterRun &run, const QByteArray &password)
{
    // A new reader per run: a line left half-read by the last one must not
    // start this one's.
    delete m_progress;
    m_progress = new converter::RenderProgress(this);
    connect(m_progress, &converter::RenderProgress::pagesAnnounced, this, &OpeningSession::pagesAnnounced);
    connect(m_progress, &converter::RenderProgress::pageDone, this, &OpeningSession::pageDone);
    // A deleted reader loses its connections with it, so each run's output reaches only the reader
    // made for that run.
    connect(m_converter, &ConverterProcess::standardOutput, m_progress, &converter::RenderProgress::feed,
            Qt::UniqueConnection);

    // Cleared first, so result() is empty for the whole run.
    m_result = OpeningResult();
    m_textPage = 0;
    m_running = true;
    // Set before the converter starts, so a done signal raised from within start() still reaches
    // converterDone().
    m_converter->start(run.program, run.arguments);
    // First on standard input, before any page request.
    if (!password.isEmpty())
        m_converter->send(converterprotocol::passwordLine(password));
}

void OpeningSession::requestPage(int page)
{
    if (m_running)
        m_converter->send(converterprotocol::pageRequestLine(page));
}

void OpeningSession::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    m_converter->cancel();
    // The member is cleared before the abort, and the reply is disconnected first: abort() emits
    // finished, which would otherwise run pageTextRead() and read on.
    if (QNetworkReply *reply = std::exchange(m_textReply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_textPage = 0;
}

void OpeningSession::converterDone(bool ok, const QString &reason, const QString &standardError)
{
    if (!m_running)
        return;
    if (!ok) {
        m_result.failure = reason;
        // No page texts are read after a failure; the password problem comes from the converter's
        // error output.
        m_result.password = converter::passwordProblem(standardError);
        finish();
        return;
    }
    const converter::RenderRemarks remarks = converter::renderRemarks(standardError);
    m_result.notice = converter::openingNotice(remarks);
    m_result.notCuttable = remarks.notCuttable;
    readNextPageText();
}

void OpeningSession::readNextPageText()
{
    // m_textPage is 0 after start(), so the first call reads page 1.
    ++m_textPage;
    const QString path = workspace::pageTextPath(m_textPage);
    if (m_textPage <= workspace::maxPages && QFile::exists(path)) {
        // A file URL through the network manager reads the file without blocking the event loop.
        m_textReply = m_network->get(QNetworkRequest(QUrl::fromLocalFile(path)));
        connect(m_textReply, &QNetworkReply::finished, this, &OpeningSession::pageTextRead);
        return;
    }
    finish();
}

void OpeningSession::pageTextRead()
{
    QNetworkReply *reply = std::exchange(m_textReply, nullptr);
    if (!reply)
        return;
    // A file that cannot be read gives an empty reply; the reading goes on.
    reply->readAll();
    // Deleted later, since this runs inside the reply's own finished signal.
    reply->deleteLater();
    readNextPageText();
}

void OpeningSession::finish()
{
    // The only place finished() is emitted, so a cancelled run never reports.
    m_textPage = 0;
    m_running = false;
    emit finished();
}
