#include "rendora/crop/write/cutcopy.h"

#include "rendora/pdf/qpdfobjects.h"

#include <qpdf/QPDF.hh>

namespace {

// A source value in out. qpdf copies indirect objects only; a direct
// dictionary or array may hold references, so it goes through an object of
// its own and comes back direct. Even a number belongs to its document, so a
// scalar is made anew.
QPDFObjectHandle copied(QPDFObjectHandle value, QpdfCutObjects &cut, QPDF &out)
{
    if (value.isIndirect())
        return out.copyForeignObject(value);
    if (value.isDictionary() || value.isArray())
        return out.copyForeignObject(cut.add(value)).shallowCopy();
    return QPDFObjectHandle::parse(value.unparseResolved());
}

} // namespace

void copyCut(QPDF &source, QpdfCutObjects &cut, const std::vector<QPDFObjectHandle> &pieces, QPDF &out)
{
    out.emptyPDF();
    // qpdf copies no page as part of another object: a reference to a page
    // not copied yet becomes null. So the pages come first, without their
    // annotations (a link refers to the page it leads to), then the rest.
    std::vector<QPDFObjectHandle> annots;
    for (QPDFObjectHandle piece : pieces) {
        annots.push_back(piece.getKey("/Annots"));
        piece.removeKey("/Annots");
    }
    QPDFObjectHandle tree = out.getRoot().getKey("/Pages");
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (size_t i = 0; i < pieces.size(); ++i) {
        QPDFObjectHandle page = out.copyForeignObject(pieces[i]);
        page.replaceKey("/Parent", tree);
        kids.appendItem(page);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!annots[i].isNull())
            kids.getArrayItem(int(i)).replaceKey("/Annots", copied(annots[i], cut, out));
    }
    tree.replaceKey("/Kids", kids);
    tree.replaceKey("/Count", QPDFObjectHandle::newInteger(kids.getArrayNItems()));

    QPDFObjectHandle root = out.getRoot();
    for (const auto &[key, value] : source.getRoot().getDictAsMap()) {
        if (key != "/Pages" && key != "/Type")
            root.replaceKey(key, copied(value, cut, out));
    }
    QPDFObjectHandle trailer = source.getTrailer();
    if (trailer.getKey("/Info").isDictionary())
        out.getTrailer().replaceKey("/Info", out.copyForeignObject(trailer.getKey("/Info").isIndirect()
                                                                       ? trailer.getKey("/Info")
                                                                       : cut.add(trailer.getKey("/Info"))));
    // The writer keeps the first identifier of the document it writes.
    if (trailer.getKey("/ID").isArray())
        out.getTrailer().replaceKey("/ID", QPDFObjectHandle::parse(trailer.getKey("/ID").unparseResolved()));
    out.updateAllPagesCache();
}
