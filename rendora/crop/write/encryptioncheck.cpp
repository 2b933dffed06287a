#include "rendora/crop/write/encryptioncheck.h"

#include "rendora/run/documentpassword.h"

#include <poppler-qt6.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QByteArray>

#include <memory>

bool viewersReadEncryptionOf(QPDF &source)
{
    try {
        QPDF sample;
        sample.emptyPDF();
        QPDFPageDocumentHelper(sample).addPage(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 10 10] >>"),
                                               false);
        QPDFWriter writer(sample);
        writer.setOutputMemory();
        writer.copyEncryptionParameters(source);
        // The page inside an object stream: a reader that cannot decrypt it
        // then finds no page, instead of passing over the encryption unseen.
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        const std::unique_ptr<Buffer> buffer(writer.getBuffer());
        const QByteArray written(reinterpret_cast<const char *>(buffer->getBuffer()), int(buffer->getSize()));
        // Poppler's complaints about the sample are no news for the user.
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
        const std::unique_ptr<Poppler::Document> document
            = Poppler::Document::loadFromData(written, documentPassword(), documentPassword());
        return document && !document->isLocked() && document->numPages() == 1 && document->page(0);
    } catch (const std::exception &) {
        return false;
    }
}
