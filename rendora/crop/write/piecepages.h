#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPDFObjectHandle;
struct CutPiece;
struct SourcePage;

// The pages of a cut's pieces and the page tree node that holds them, written
// as text through CutObjects: the same pages whichever writer puts them into
// the output. A piece's page draws its source page's content through a
// window: of the source page only what describes the drawing is taken over
// (resources, contents, transparency group, user unit); thread beads,
// thumbnails and structure references all point into the source page, which
// is not part of the output. The annotations come from cutLinks().
class PiecePages
{
public:
    // How a piece refers to resources that the source keeps as an object of
    // their own: the update copies them, the full rewrite refers to them.
    enum class IndirectResources { Referred, Copied };

    // Takes the numbers of the tree node and of every piece's page at once,
    // so that links anywhere in the document can point at any piece.
    PiecePages(CutObjects &cut, SourceObjects &source, size_t pieceCount, IndirectResources resources);

    const std::vector<QPDFObjGen> &pageIds() const
    {
        return m_pageIds;
    }
    QPDFObjGen treeId() const
    {
        return m_treeId;
    }

    // Defines the next piece's page; annots: its /Annots value, empty for none.
    void add(const SourcePage &page, const CutPiece &piece, const std::string &annots);

    // Defines the tree node, all pieces in one: readers handle flat trees of
    // thousands of kids well, and it is built at once.
    void finishTree();

private:
    // What the pieces of one source page share, as the text of a value each.
    struct Shared
    {
        std::string resources;
        std::string contents;
        std::string group;
        std::string userUnit;
    };

    Shared sharedOf(const SourcePage &page);
    std::string sharedTextOf(QPDFObjectHandle value);
    std::string sharedTextOf(std::string_view value);
    std::string resourcesTextOf(QPDFObjectHandle value);

    CutObjects &m_cut;
    SourceObjects &m_source;
    IndirectResources m_indirectResources;
    QPDFObjGen m_treeId;
    std::vector<QPDFObjGen> m_pageIds;
    size_t m_added = 0;
    std::unordered_map<int, Shared> m_shared; // by source page index
    std::map<std::string, QPDFObjGen> m_directObjects;
    std::map<QPDFObjGen, QPDFObjGen> m_copiedResources;
};
