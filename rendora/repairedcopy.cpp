#include "repairedcopy.h"

#include "cutsource.h"
#include "exitcodes.h"
#include "guardedrun.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QTemporaryFile>

#include <exception>

namespace {

QPDFObjectHandle flatPage(const SourcePage &source, QPDFObjectHandle tree)
{
    QPDFObjectHandle page = QPDFObjectHandle(source.dictionary).shallowCopy();
    const std::pair<const char *, QPDFObjectHandle> inherited[] = {{"/MediaBox", source.mediaBox},
                                                                   {"/CropBox", source.cropBox},
                                                                   {"/Rotate", source.rotate},
                                                                   {"/Resources", source.resources}};
    for (auto [key, value] : inherited) {
        if (value.isIndirect() || !value.isNull())
            page.replaceKey(key, value);
    }
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/Parent", tree);
    page.removeKey("/Kids");
    return page;
}

QByteArray writeCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress)
{
    try {
        QPDF pdf;
        openSource(pdf, pdfPath);
        const CutSource source = readCutSource(pdf, pdfPath, progress);
        if (source.pages.empty())
            return QByteArray();
        QPDFObjectHandle tree = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        for (const SourcePage &page : source.pages) {
            // A page that is no dictionary stays a page that cannot be read,
            // rather than becoming an empty page that looks whole.
            const bool readable = QPDFObjectHandle(page.dictionary).isDictionary();
            kids.appendItem(readable ? pdf.makeIndirectObject(flatPage(page, tree)) : QPDFObjectHandle::newNull());
            progress.tick();
        }
        tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        tree.replaceKey("/Kids", kids);
        tree.replaceKey("/Count", QPDFObjectHandle::newInteger(kids.getArrayNItems()));
        pdf.getRoot().replaceKey("/Pages", tree);
        if (form == FormFields::Dropped)
            pdf.getRoot().removeKey("/AcroForm");

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // Only poppler reads the copy; it needs no password then.
        writer.setPreserveEncryption(false);
        writer.registerProgressReporter(
            std::make_shared<QPDFWriter::FunctionProgressReporter>([&progress](int) { progress.tick(); }));
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &) {
        return QByteArray();
    }
}

} // namespace

QByteArray repairedCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress)
{
    // qpdf takes minutes over a few damaged files and may crash on others: the
    // copy is made under a guard of its own, so that the pages poppler did
    // read are shown all the same. It comes back through a temporary file.
    QTemporaryFile file;
    if (!file.open())
        return QByteArray();
    const int handle = file.handle();
    QString ended;
    const int code = runNestedGuard(
        QStringLiteral("repairing %1").arg(pdfPath),
        [&](ProgressReporter &inner) {
            const QByteArray copy = writeCopy(pdfPath, form, inner);
            QFile out;
            const bool written = !copy.isEmpty() && out.open(handle, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                                 && out.write(copy) == copy.size() && out.flush();
            return toInt(written ? ExitCode::Ok : ExitCode::Damaged);
        },
        &ended, progress);
    if (code != toInt(ExitCode::Ok) || !file.seek(0))
        return QByteArray();
    return file.readAll();
}
