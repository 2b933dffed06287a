// The render run's PNG compression against the libraries that could do it:
// our run-only encoder (rundeflate), libdeflate at its fastest level and zlib
// with its run-length strategy. Every page of the given documents is rendered
// once as the run renders it (150 dpi, poppler); each encoder then compresses
// the same rows and the PNG is written to disk. The whole run of an encoder
// is rendering + its compression + writing; that is what the editor waits
// for, so that is what the ratios compare.
//
//   build/bin/bench_deflate DOCUMENT.pdf... [--pages N]

#include "rendora/png/pngwriter.h"
#include "rendora/png/rundeflate.h"

#include <poppler-qt6.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Encoder = std::function<QByteArray(const PngRows &)>;

// A level-1 compressor is allocated and freed on every call, so its setup counts in the encoder's
// time. The output is sized to the library's bound for this input, and then trimmed to the
// returned length.
QByteArray withLibdeflate(const PngRows &rows)
{
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(1);
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, rows.bytes.size())), Qt::Uninitialized);
    const size_t size
        = libdeflate_zlib_compress(compressor, rows.bytes.data(), rows.bytes.size(), out.data(), size_t(out.size()));
    libdeflate_free_compressor(compressor);
    out.resize(qsizetype(size));
    return out;
}

QByteArray withZlibRle(const PngRows &rows)
{
    z_stream stream{};
    // Level 1, a 15-bit window with the zlib wrapper, memory level 8 and the run-length strategy.
    deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(rows.bytes.size()))), Qt::Uninitialized);
    stream.next_in = const_cast<Bytef *>(rows.bytes.data());
    stream.avail_in = uInt(rows.bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // One Z_FINISH call is enough because the output buffer is deflateBound's size for the whole
    // input. total_out then gives the stream's length.
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Unlike the other two encoders, this one is also given the pixel size in bytes.
QByteArray withRundeflate(const PngRows &rows)
{
    return deflateRuns(rows.bytes.data(), rows.bytes.size(), rows.pixelBytes);
}

// One tally per encoder, built anew for each document, so each printed row covers that document
// alone.
struct Tally
{
    const char *name;
    Encoder encode;
    qint64 nanoseconds = 0; // compression and writing
    qint64 bytes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList documents = app.arguments().mid(1);
    int pageLimit = 100;
    // "--pages N" may appear anywhere among the arguments. It is removed together with its value,
    // so what remains are document paths. Without it, at most 100 pages are used.
    const qsizetype pagesAt = documents.indexOf(QStringLiteral("--pages"));
    if (pagesAt >= 0 && pagesAt + 1 < documents.size()) {
        pageLimit = documents.at(pagesAt + 1).toInt();
        documents.remove(pagesAt, 2);
    }
    if (documents.isEmpty()) {
        std::fprintf(stderr, "usage: bench_deflate DOCUMENT.pdf... [--pages N]\n");
        return 1;
    }
    // An empty handler keeps poppler's error messages out of the table.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    QTemporaryDir out;

    std::printf("PNG compression of the render run, 150 dpi; whole run = rendering + compression + writing\n");
    std::printf("%-14s %6s %9s   %-12s %9s %9s %9s %11s\n", "document", "pages", "render s", "encoder", "encode s",
                "whole s", "MB", "whole ratio");
    for (const QString &path : std::as_const(documents)) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        if (!document) {
            std::fprintf(stderr, "bench_deflate: cannot read %s\n", qPrintable(path));
            return 1;
        }
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        Tally tallies[]
            = {{"rundeflate", withRundeflate}, {"libdeflate-1", withLibdeflate}, {"zlib Z_RLE", withZlibRle}};
        qint64 renderNanoseconds = 0;
        const int pages = std::min(pageLimit, document->numPages());
        for (int i = 0; i < pages; ++i) {
            QElapsedTimer clock;
            clock.start();
            // The rendering time also includes turning the image into PNG rows, which all encoders
            // then share.
            const QImage image = document->page(i)->renderToImage(150, 150);
            const PngRows rows = pngRows(image);
            renderNanoseconds += clock.nsecsElapsed();
            for (Tally &tally : tallies) {
                clock.restart();
                const QByteArray compressed = tally.encode(rows);
                // Every encoder writes to the same file, replacing the one before. Opening and
                // writing count toward that encoder's time.
                QFile file(out.filePath(QStringLiteral("page.png")));
                if (file.open(QIODevice::WriteOnly))
                    file.write(compressed);
                file.close();
                tally.nanoseconds += clock.nsecsElapsed();
                tally.bytes += compressed.size();
            }
        }
        const double render = renderNanoseconds / 1e9;
        // Example: with 10 s of rendering, 2 s for rundeflate and 3 s for zlib, zlib's ratio is 13
        // / 12 = 1.083.
        const double ours = render + tallies[0].nanoseconds / 1e9;
        for (const Tally &tally : tallies) {
            const double whole = render + tally.nanoseconds / 1e9;
            std::printf("%-14s %6d %9.2f   %-12s %9.2f %9.2f %9.1f %11.3f\n",
                        qPrintable(QFileInfo(path).completeBaseName().left(14)), pages, render, tally.name,
                        tally.nanoseconds / 1e9, whole, tally.bytes / 1e6, whole / ours);
        }
    }
    std::printf("whole ratio = whole run with the encoder / whole run with rundeflate (above 1: slower)\n");
    return 0;
}
