#pragma once

#include <functional>
#include <vector>

#include "framework/core/HistoryEntry.h"
#include "platform/Clock.h"

// The undo/redo history: a fixed-size ring of entries. Undo entries run from
// bottom to top - 1 and redo entries from top to cursor - 1, circularly. The push
// that makes top meet bottom drops the oldest entry, so a ring of N entries holds
// at most N - 1 undo steps. Entries are stamped with the injected clock, whose
// milliseconds also drive the merge windows of rapid edits.
class HistoryRing
{
public:
    static constexpr int defaultCapacity = 256;

    explicit HistoryRing (platform::Clock& clock, int capacity = defaultCapacity);

    // Resizes the ring to n empty entries (at least two) and resets the indices.
    void init (int n);

    // An empty entry of the given kind stamped now and with the strings owner, for
    // callers that fill it.
    HistoryEntry makeEntry (HistoryEntry::Kind kind) const;

    // The owner of the live project strings, stamped on every entry made from now on.
    void setStringsOwner (int owner) { stringsOwner = owner; }
    int getStringsOwner() const { return stringsOwner; }

    void push (const HistoryEntry& entry);
    // Takes back the newest push.
    void pop();

    void pushParameterChange (int index, float oldNormalised);
    void pushPresetChange (int presetIndex);
    void pushPresetValues (const juce::String& name, const std::vector<double>& values, const StringStateMap& strings);
    void pushAbSwitch (bool selector);

    // Records an edit of parameter index whose value was oldNormalised before it:
    // edits of the same parameter less than a second apart extend one entry, and
    // other parameters changed within 49 ms join it. Returns true when an entry
    // was pushed.
    bool recordParameterEdit (int index, float oldNormalised);
    // Records string states (key -> value before the change); changes within 49 ms
    // of the newest string-state entry of the same strings owner join it, where a key
    // already recorded keeps its first value. Returns true when an entry was pushed.
    bool recordStringStates (const StringStateMap& oldValues);

    bool canUndo() const { return top != bottom; }
    bool canRedo() const { return top != cursor; }
    // The entry that undo applies (entries[top - 1]) and the one redo applies
    // (entries[top]); only meaningful when canUndo() / canRedo().
    const HistoryEntry& undoEntry() const { return entries[(size_t) previous (top)]; }
    const HistoryEntry& redoEntry() const { return entries[(size_t) top]; }
    // Steps back over the undone entry, which is replaced by its counterpart: the
    // first redo entry.
    void stepBack (const HistoryEntry& counterpart);
    // Replaces the redone entry by its counterpart and steps over it.
    void stepForward (const HistoryEntry& counterpart);

    // After the current preset slot is deleted: drops the redo entries and every entry
    // that would return to it or that records an edit made while it was current, and
    // packs the rest from index 0 in their order. Returns the slot the most recent
    // preset change left for another slot (the place to go back to), or -1; a preset
    // change leaving that slot at the new top is dropped as well.
    int forgetPreset (int slot);

    // After strings owner `owner` is gone and the owners above it moved down one: the
    // entries made on it lose the strings isOwned names (a string-state entry left with
    // none is dropped), those made on a later owner follow it, and the rest, undo and
    // redo entries alike, keep their order.
    void forgetStringsOwner (int owner, const std::function<bool (const juce::String&)>& isOwned);

    int capacity() const { return (int) entries.size(); }
    int getBottom() const { return bottom; }
    int getTop() const { return top; }
    int getCursor() const { return cursor; }
    std::uint32_t now() const { return clock.milliseconds(); }

private:
    platform::Clock& clock;
    std::vector<HistoryEntry> entries;
    int bottom = 0, top = 0, cursor = 0;
    int stringsOwner = 0;

    int previous (int i) const { return (i == 0 ? capacity() : i) - 1; }
    int next (int i) const { return (i + 1) % capacity(); }
    HistoryEntry* newest() { return canUndo() ? &entries[(size_t) previous (top)] : nullptr; }
    std::uint32_t millisecondsSince (const HistoryEntry& entry) const { return now() - entry.time; }
    // Puts the entries back from index 0, the first undoCount of them to undo.
    void repack (const std::vector<HistoryEntry>& kept, int undoCount);
};
