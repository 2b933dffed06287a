#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <map>
#include <utility>
#include <vector>

// A number for each of some objects of a document (a page's index, the
// output page an annotation went to), kept in a vector by object number: a
// cut of a manual with tens of thousands of links looks objects up so often
// that a tree or a hash would be a good part of its time. The vector grows
// only as far as the objects set so far justify (objectnumbering.h); a
// number beyond that (a file numbered far beyond its objects) goes to a map.
class ObjectIndex
{
public:
    // value must not be negative.
    void set(QPDFObjGen id, int value);
    // -1 where nothing was set.
    int get(QPDFObjGen id) const;

private:
    std::vector<std::pair<int, int>> m_byNumber; // generation and value; -1, -1 for none
    std::map<QPDFObjGen, int> m_beyond;
    size_t m_count = 0; // values set
};
