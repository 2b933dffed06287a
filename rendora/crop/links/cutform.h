#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <qpdf/QPDFObjGen.hh>

#include <set>
#include <string>
#include <string_view>

// The source's interactive form for the cut: the fields keep their values
// and appearance settings, and a field whose every widget was cut away is
// left out (with any field that holds nothing else). Field nodes that lose
// kids get their new /Kids under their own number. Returns the /AcroForm
// value for the cut's catalog, empty when no field is left.
std::string cutForm(std::string_view acroFormValue, const std::set<QPDFObjGen> &keptWidgets, SourceObjects &objects,
                    CutObjects &cut);
