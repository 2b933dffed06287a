#include "window/VidudIdiz.h"

#include <QNetworkReply>

void VidudIdiz::gethtmlinfo()
{
    QNetworkReply *reply = std::exchange(m_textReply, nullptr);
    if (!reply)
        return;
    // A file that cannot be read gives an empty reply; the reading goes on.
    QByteArray bytes = reply->readAll();
    reply->deleteLater();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    getTextPosition(QString::fromUtf8(bytes));
}

// The page's words are not used yet; their arrival moves the reading on.
void VidudIdiz::getTextPosition(QString)
{
    generateALLtheInfo();
}
