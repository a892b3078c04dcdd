#pragma once

#include "framework/core/HistoryEntry.h"

// Keeps the project strings of the owners the live state does not show. A product whose
// project has several parts (disc sides, say) shows one part's project strings live and
// keeps the others' itself, numbering the parts; an undo or redo step made on a part
// not shown goes back to that part through here.
class ProjectStringKeeper
{
public:
    virtual ~ProjectStringKeeper() = default;

    // Fills each key of strings with the owner's text; false, with nothing read, when
    // there is no such owner.
    virtual bool readProjectStrings (int owner, StringStateMap& strings) = 0;
    // Sets the owner's texts of the keys given; false, with nothing changed, when there
    // is no such owner.
    virtual bool writeProjectStrings (int owner, const StringStateMap& strings) = 0;
};
