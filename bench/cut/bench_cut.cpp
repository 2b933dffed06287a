// The cut job of the real window on a large document. The document is opened
// through the Open button; as soon as page 1 is on screen, a 2 x 2 grid is
// drawn with the grid button, applied to all pages and cut, while the
// converter still renders the rest: that is timed from the Open button to the
// cut saved. Once every page is rendered, the cut slot runs ROUNDS times on
// the same plan, each timed from the slot's call to its completion (the
// question whether to open the result).
//
//   bench_cut SOURCE.pdf OUTPUT.pdf ROUNDS
//
// Run in a folder that holds the converter (rendora, pgraster.dll), as the
// editor expects. Prints "key value" lines for bench/cut/run.

#include "cutting/AppDialog.h"
#include "editor/QSplitDialog.h"
#include "editor/labeldraw.h"
#include "window/VidudIdiz.h"
#include "window/prompts.h"
#include "window/thumbnailloader.h"

#include "ui_AppDialog.h"
#include "ui_QSplitDialog.h"
#include "ui_VidudIdiz.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

class BenchPrompts : public Prompts
{
public:
    QString source;
    QString output;
    bool completed = false;
    QString failure;

    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return source;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return output;
    }
    bool askYesNo(QWidget *, const QString &, const QString &, const QString &) override
    {
        completed = true;
        return false;
    }
    bool askDiscard(QWidget *, const QString &, const QString &) override
    {
        return true;
    }
    // The bench cuts no locked document: Cancel.
    std::optional<QString> askPassword(QWidget *, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    void warn(QWidget *, const QString &, const QString &text) override
    {
        failure = text;
    }
    void openExternal(const QUrl &) override
    {
    }
};

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "bench_cut: %s\n", qPrintable(why));
    std::exit(1);
}

// Runs the event loop until `done` holds; false when the deadline passed.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // processEvents() given a time limit never sleeps: waiting in a loop of
    // it took half a core from the converter the cut is timed on. This one
    // sleeps until an event comes, the timer's at the latest.
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Answers the next modal dialog of type Dialog, once it is up.
template<typename Dialog>
void answerNextDialog(std::function<void(Dialog *)> answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(10);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        fail(QStringLiteral("usage: bench_cut SOURCE.pdf OUTPUT.pdf ROUNDS"));
    const int rounds = std::max(1, arguments[3].toInt());

    VidudIdiz window;
    auto ownedPrompts = std::make_unique<BenchPrompts>();
    BenchPrompts &prompts = *ownedPrompts;
    prompts.source = arguments[1];
    prompts.output = arguments[2];
    window.setPrompts(std::move(ownedPrompts));
    window.show();
    QCoreApplication::processEvents();

    // From choosing the file to the cut saved, with page 1 on screen and the
    // rest still rendering.
    QElapsedTimer opening;
    opening.start();
    window.ui->pushButton_openfile->click();
    const QColor placeholder(0xf2, 0xf2, 0xf2);
    if (!waitFor(
            [&] {
                return window.cutPlan.pageCount() > 0
                       && window.canvas->palette().window().texture().toImage().pixelColor(2, 2) != placeholder;
            },
            600000))
        fail(QStringLiteral("page 1 was not on screen within 10 minutes"));
    if (!prompts.failure.isEmpty())
        fail(prompts.failure);
    const int pages = window.cutPlan.pageCount();

    // One horizontal and one vertical line through the grid dialog.
    answerNextDialog<QSplitDialog>([](QSplitDialog *grid) {
        grid->ui->spinBox_x->setValue(1);
        grid->ui->spinBox_y->setValue(1);
        grid->ui->pushButton->click();
    });
    window.ui->pushButton_split->click();
    // The pieces follow the lines when the canvas paints.
    if (!waitFor([&] { return window.canvas->pieces.size() == 4; }, 10000))
        fail(QStringLiteral("the grid gave %1 pieces, not 4").arg(window.canvas->pieces.size()));

    answerNextDialog<AppDialog>([](AppDialog *range) {
        range->ui->radioButton_all->click();
        range->ui->comboBox_all->setCurrentIndex(0);
        range->ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    window.ui->pushButton_apply->click();
    qsizetype pieces = 0;
    for (int index = 0; index < pages; ++index)
        pieces += window.cutPlan.page(index).pieces.size();
    if (pieces != 4 * pages)
        fail(QStringLiteral("Apply left %1 pieces on %2 pages").arg(pieces).arg(pages));
    const bool cutDuringRun = window.isOpening();
    window.on_action_Save_triggered();
    waitFor([&] { return prompts.completed || !prompts.failure.isEmpty(); }, 1800000);
    if (!prompts.completed)
        fail(prompts.failure.isEmpty() ? QStringLiteral("the cut during the run did not complete") : prompts.failure);
    const double chosenToSavedSeconds = opening.nsecsElapsed() / 1e9;
    QFile::copy(prompts.output, prompts.output + QStringLiteral(".during-run.pdf"));

    if (!waitFor([&] { return !window.isOpening(); }, 600000))
        fail(QStringLiteral("the opening did not end within 10 minutes"));
    const double openSeconds = opening.nsecsElapsed() / 1e9;

    // The thumbnails are decoded off the GUI thread after the opening; the cut
    // is timed once they are in, so that it has the machine to itself.
    auto *loader = window.findChild<ThumbnailLoader *>();
    int delivered = 0;
    QElapsedTimer sinceLastThumbnail;
    sinceLastThumbnail.start();
    QObject::connect(loader, &ThumbnailLoader::thumbnailReady, [&] {
        ++delivered;
        sinceLastThumbnail.restart();
    });
    waitFor([&] { return delivered >= pages || sinceLastThumbnail.elapsed() > 3000; }, 600000);

    double bestCutSeconds = 0;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(prompts.output);
        prompts.completed = false;
        QElapsedTimer cut;
        cut.start();
        window.on_action_Save_triggered();
        waitFor([&] { return prompts.completed || !prompts.failure.isEmpty(); }, 1800000);
        const double seconds = cut.nsecsElapsed() / 1e9;
        if (!prompts.completed)
            fail(prompts.failure.isEmpty() ? QStringLiteral("the cut did not complete") : prompts.failure);
        bestCutSeconds = round == 0 ? seconds : std::min(bestCutSeconds, seconds);
    }

    std::printf("pages %d\npieces %lld\nopen_seconds %.3f\ncut_seconds %.3f\nchosen_to_saved_seconds %.3f\n"
                "cut_during_run %d\n",
                pages, static_cast<long long>(pieces), openSeconds, bestCutSeconds, chosenToSavedSeconds,
                cutDuringRun ? 1 : 0);
    return 0;
}
