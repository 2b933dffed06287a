#pragma once

#include "rendora/pdf/pagegeometry.h"

#include <qpdf/QPDFObjGen.hh>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// How the cut reads the source's objects and writes its own, the same for
// both writers: the incremental update reads object text straight from the
// file and appends text; the full rewrite goes through qpdf's objects.

class ConcurrentObjects;

class SourceObjects
{
public:
    virtual ~SourceObjects() = default;
    // The object's value as written (a stream's value: nothing). The text
    // stays valid as long as this reader lives.
    virtual std::optional<std::string_view> text(QPDFObjGen id) = 0;
    // A reader of the same objects for another thread, to be used beside
    // this one; nothing where the objects cannot be read on two threads.
    virtual std::unique_ptr<ConcurrentObjects> concurrentReader();
};

// Reads on another thread what it can without this program's one reader
// that is not safe there (qpdf). An object it cannot read is a miss, not an
// answer: the thread of the reader it came from reads it instead.
class ConcurrentObjects : public SourceObjects
{
public:
    // Whether an object was asked for that could not be read here, since
    // the reader was made or last cleared.
    virtual bool missed() const = 0;
    virtual void clearMissed() = 0;
};

class CutObjects
{
public:
    virtual ~CutObjects() = default;
    // A number for a new object, defined later.
    virtual QPDFObjGen reserve() = 0;
    // Gives a reserved object its value, or an object of the source a new one.
    virtual void define(QPDFObjGen id, std::string text) = 0;
};

// value itself, or the text of the object it refers to; empty when that
// cannot be read.
std::string_view resolved(std::string_view value, SourceObjects &objects);

// A rectangle "[a b c d]", its numbers maybe references, normalized; nothing
// when value is not one.
std::optional<PdfRect> rectangleOf(std::string_view value, SourceObjects &objects);
