/*
 * Trims a qpdf catalog to its document-wide entries, then builds the text of the entries that the
 * cut's links add back. keepDocumentWideEntries() is meant to run first. carriedCatalogEntries()
 * then reads the /EmbeddedFiles that keepDocumentWideEntries() left, and when the links bring a
 * name tree of destinations it removes /Names from the catalog, so that the returned text supplies
 * the whole /Names dictionary.
 */
#include "rendora/crop/links/cutcatalog.h"

#include "rendora/crop/links/cutlinks.h"
#include "rendora/pdf/objecttext.h"

#include <set>
#include <string>

void keepDocumentWideEntries(QPDFObjectHandle catalog)
{
    static const std::set<std::string> kept
        = {"/Type",       "/Version",  "/Extensions", "/Metadata",     "/Lang",          "/ViewerPreferences",
           "/PageLayout", "/PageMode", "/Names",      "/OCProperties", "/OutputIntents", "/Collection"};
    for (const auto &entry : catalog.getDictAsMap()) {
        if (!kept.count(entry.first))
            catalog.removeKey(entry.first);
    }
    QPDFObjectHandle mode = catalog.getKey("/PageMode");
    // /UseOutlines is dropped here because cutLinks() adds it back only when an outline is left.
    if (mode.isName() && (mode.getName() == "/UseOutlines" || mode.getName() == "/UseThumbs"))
        catalog.removeKey("/PageMode");
    // Of the name trees only the attached files are free of page references.
    QPDFObjectHandle names = catalog.getKey("/Names");
    if (names.isDictionary() && names.getKey("/EmbeddedFiles").isDictionary()) {
        QPDFObjectHandle files = QPDFObjectHandle::newDictionary();
        files.replaceKey("/EmbeddedFiles", names.getKey("/EmbeddedFiles"));
        catalog.replaceKey("/Names", files);
    } else {
        catalog.removeKey("/Names");
    }
}

std::string carriedCatalogEntries(QPDFObjectHandle catalog, const CutLinks &links)
{
    if (links.nameTree.empty())
        return links.catalogEntries;
    std::string names = " /Names << /Dests " + links.nameTree;
    QPDFObjectHandle kept = catalog.getKey("/Names");
    // The attached files are copied out of the stripped /Names before it is removed below, so they
    // sit beside the new /Dests tree.
    if (kept.isDictionary() && isGiven(kept.getKey("/EmbeddedFiles")))
        names += " /EmbeddedFiles " + objectText(kept.getKey("/EmbeddedFiles"));
    catalog.removeKey("/Names");
    return links.catalogEntries + names + " >>";
}
