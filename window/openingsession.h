#pragma once

#include "contract/converterprotocol.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>

class ConverterProcess;
class QNetworkAccessManager;
class QNetworkReply;
struct ConverterRun;

namespace converter {
class RenderProgress;
}

// How an opening ended: why it failed (empty when the converter did its
// work), what the converter could not show of the document (told once it is
// on screen) and why it can be viewed but not cut (empty when it can be cut).
struct OpeningResult
{
    QString failure;
    QString notice;
    QString notCuttable;
    // The document is locked: no password was given, or a wrong one.
    converterprotocol::PasswordProblem password = converterprotocol::PasswordProblem::None;
};

// One render run of the converter that opens a document, from its start to
// one result: the pages it announces and finishes as it goes, then, once the
// converter has ended, the page text files read one at a time, then
// finished(). A cancelled session reports nothing more. One session runs at a
// time; the window starts it again for the next document.
class OpeningSession : public QObject
{
    Q_OBJECT

public:
    explicit OpeningSession(QObject *parent = nullptr);

    // A non-empty password goes to the converter on its standard input: the
    // run is then one made by converter::withPasswordOnStandardInput().
    void start(const ConverterRun &run, const QByteArray &password = QByteArray());
    // Asks the running converter to render page `page` (from 1) next, with
    // the pages after it: the page the user went to before it had its turn.
    void requestPage(int page);
    // Stops the converter and the reading at once; finished() is not emitted.
    void cancel();
    // From start() until finished() or cancel().
    bool isRunning() const
    {
        return m_running;
    }
    // The last session's result; empty while one runs.
    const OpeningResult &result() const
    {
        return m_result;
    }

signals:
    // The page count and every page's image size; again when the run starts
    // over from a repaired copy.
    void pagesAnnounced(const QVector<QSize> &imageSizes);
    // Page `page` (from 1) has its files.
    void pageDone(int page);
    void finished();

private:
    void converterDone(bool ok, const QString &reason, const QString &standardError);
    // One page text file at a time, in page order; the first page without one
    // ends the reading. The words are not used yet: their arrival moves the
    // reading on.
    void readNextPageText();
    void pageTextRead();
    void finish();

    ConverterProcess *m_converter;
    QNetworkAccessManager *m_network;
    converter::RenderProgress *m_progress = nullptr;
    QNetworkReply *m_textReply = nullptr;
    int m_textPage = 0;
    bool m_running = false;
    OpeningResult m_result;
};
