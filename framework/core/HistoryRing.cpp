/*
 * Stores undo and redo steps in one ring of fixed size. Entries from bottom up to top can be
 * undone and those from top up to cursor redone; a push at top discards the redo part, and a full
 * ring loses its oldest entry. Edits that follow each other quickly are folded into the newest
 * entry, which keeps the first old value. Stepping swaps an entry for its counterpart in place,
 * and the forget methods filter the entries and rebuild the ring through repack.
 */
#include "framework/core/HistoryRing.h"

#include <algorithm>

namespace
{
// Edits closer together than this merge across parameters.
constexpr std::uint32_t joinWindowMs = 49;
// Edits of one parameter closer together than this extend its entry.
constexpr std::uint32_t extendWindowMs = 999;
} // namespace

HistoryRing::HistoryRing (platform::Clock& clockToUse, int n) : clock (clockToUse)
{
    init (n);
}

void HistoryRing::init (int n)
{
    // One slot always stays free, so two are the least that can hold a step.
    entries.assign ((size_t) std::max (2, n), makeEntry (HistoryEntry::Kind::empty));
    bottom = top = cursor = 0;
}

HistoryEntry HistoryRing::makeEntry (HistoryEntry::Kind kind) const
{
    HistoryEntry entry;
    entry.kind = kind;
    entry.time = now();
    entry.stringsOwner = stringsOwner;
    return entry;
}

void HistoryRing::push (const HistoryEntry& entry)
{
    entries[(size_t) top] = entry;
    top = cursor = next (top);

    // If top met bottom, a full ring would look empty, so the oldest entry is given up. Four slots
    // hold three entries.
    if (top == bottom)
        bottom = next (bottom);
}

void HistoryRing::pop()
{
    if (cursor == bottom)
        return;

    cursor = previous (cursor);
    top = cursor;
}

void HistoryRing::pushParameterChange (int index, float oldNormalised)
{
    auto entry = makeEntry (HistoryEntry::Kind::parameterValue);
    entry.parameterIndex = index;
    entry.oldValue = oldNormalised;
    push (entry);
}

void HistoryRing::pushPresetChange (int presetIndex)
{
    auto entry = makeEntry (HistoryEntry::Kind::presetSelection);
    entry.presetIndex = presetIndex;
    push (entry);
}

void HistoryRing::pushPresetValues (const juce::String& name, const std::vector<double>& values,
                                    const StringStateMap& strings)
{
    auto entry = makeEntry (HistoryEntry::Kind::presetValues);
    entry.text = name;
    entry.values = values;
    entry.stringStates = strings;
    push (entry);
}

void HistoryRing::pushAbSwitch (bool selector)
{
    auto entry = makeEntry (HistoryEntry::Kind::abSwitch);
    entry.abSelector = selector;
    push (entry);
}

// Returns true when a new entry was pushed and false when the edit was absorbed by the newest one.
bool HistoryRing::recordParameterEdit (int index, float oldNormalised)
{
    using Kind = HistoryEntry::Kind;
    auto* entry = newest();

    if (entry == nullptr || (entry->kind != Kind::parameterValue && entry->kind != Kind::parameterValues))
    {
        pushParameterChange (index, oldNormalised);
        return true;
    }

    const auto elapsed = millisecondsSince (*entry);
    const bool sameParameter = entry->kind == Kind::parameterValue && entry->parameterIndex == index;

    // Inside the short window an edit of another parameter joins in. If parameter 3 is edited and
    // parameter 5 follows 30 ms later, the entry becomes a parameterValues entry holding both old
    // values, and one undo restores both.
    if (elapsed <= joinWindowMs)
    {
        if (entry->kind == Kind::parameterValue && ! sameParameter)
        {
            entry->kind = Kind::parameterValues;
            entry->oldValues = { { entry->parameterIndex, entry->oldValue } };
            entry->parameterIndex = 0;
            entry->oldValue = 0.0f;
        }

        if (entry->kind == Kind::parameterValues)
            entry->oldValues.emplace (index, oldNormalised); // a present index keeps its first value

        // Each absorbed edit restarts the window, so a steady drag stays one step however long it
        // lasts.
        entry->time = now();
        return false;
    }

    const bool heldByMerge = entry->kind == Kind::parameterValues && entry->oldValues.count (index) != 0;

    // The longer window applies only to a parameter the entry already holds. Its old value is left
    // alone, so undo returns to the state before the first edit.
    if ((heldByMerge || sameParameter) && elapsed <= extendWindowMs)
    {
        entry->time = now();
        return false;
    }

    pushParameterChange (index, oldNormalised);
    return true;
}

bool HistoryRing::recordStringStates (const StringStateMap& oldValues)
{
    auto* entry = newest();

    // Strings of two owners never share a step: its undo restores them on one owner.
    if (entry != nullptr && entry->kind == HistoryEntry::Kind::stringStates && entry->stringsOwner == stringsOwner
        && millisecondsSince (*entry) <= joinWindowMs)
    {
        // A key already recorded keeps its first value, so undo goes back to the
        // state before the whole burst.
        for (const auto& [key, value] : oldValues)
            entry->stringStates.emplace (key, value);

        entry->time = now();
        return false;
    }

    auto added = makeEntry (HistoryEntry::Kind::stringStates);
    added.stringStates = oldValues;
    push (added);
    return true;
}

void HistoryRing::stepBack (const HistoryEntry& counterpart)
{
    // The undone entry's place takes the counterpart, which then is the first redo entry. An undo
    // entry must exist, as nothing here checks for it.
    top = previous (top);
    entries[(size_t) top] = counterpart;
}

void HistoryRing::stepForward (const HistoryEntry& counterpart)
{
    entries[(size_t) top] = counterpart;
    top = next (top);
}

// Removes the undo steps that belong to slot and returns the slot selected before it, or -1 if
// there is none. The walk starts from the assumption that slot is the current one. Redo entries
// are dropped.
int HistoryRing::forgetPreset (int slot)
{
    using Kind = HistoryEntry::Kind;
    std::vector<HistoryEntry> undoEntries;

    for (int i = bottom; i != top; i = next (i))
        undoEntries.push_back (entries[(size_t) i]);

    // Newest first, tracking which slot was current when each entry was made.
    int current = slot, fallback = -1;

    for (auto it = undoEntries.rbegin(); it != undoEntries.rend(); ++it)
    {
        if (it->kind == Kind::presetSelection)
        {
            if (it->presetIndex == slot)
                it->kind = Kind::empty;
            else if (fallback < 0)
                fallback = it->presetIndex;

            // A selection entry holds the slot left behind, so older entries were made while that
            // slot was current. When forgetting slot 2 with an edit, a selection of 0 and another
            // edit, oldest first, the last edit goes and the first stays.
            current = it->presetIndex;
        }
        else if (current == slot
                 && (it->kind == Kind::parameterValue || it->kind == Kind::presetValues || it->kind == Kind::presetRename
                     || it->kind == Kind::parameterValues))
        {
            it->kind = Kind::empty;
        }
    }

    std::vector<HistoryEntry> kept;

    for (const auto& entry : undoEntries)
        if (entry.kind != Kind::empty)
            kept.push_back (entry);

    // Once fallback is current, undoing a selection that leads back to it would change nothing.
    if (! kept.empty() && kept.back().kind == Kind::presetSelection && kept.back().presetIndex == fallback)
        kept.pop_back();

    repack (kept, (int) kept.size());
    return fallback;
}

void HistoryRing::forgetStringsOwner (int owner, const std::function<bool (const juce::String&)>& isOwned)
{
    std::vector<HistoryEntry> kept;
    int undoCount = 0;

    for (int i = bottom; i != cursor; i = next (i))
    {
        // The count of entries kept so far marks where undo ends and redo begins after filtering.
        if (i == top)
            undoCount = (int) kept.size();

        auto entry = entries[(size_t) i];

        if (entry.stringsOwner == owner)
        {
            for (auto it = entry.stringStates.begin(); it != entry.stringStates.end();)
                it = isOwned (it->first) ? entry.stringStates.erase (it) : std::next (it);
        }
        else if (entry.stringsOwner > owner)
        {
            // Owners are numbered without gaps, so those above the forgotten one move down by one,
            // as does the live owner below.
            --entry.stringsOwner;
        }

        // An entry of strings alone has nothing left to restore once they are gone; other kinds
        // keep their remaining fields.
        if (entry.kind != HistoryEntry::Kind::stringStates || ! entry.stringStates.empty())
            kept.push_back (entry);
    }

    // Without redo entries the loop ends before it reaches top, so the count is taken here.
    if (top == cursor)
        undoCount = (int) kept.size();

    if (stringsOwner > owner)
        --stringsOwner;

    repack (kept, undoCount);
}

void HistoryRing::repack (const std::vector<HistoryEntry>& kept, int undoCount)
{
    init (capacity());

    for (const auto& entry : kept)
        push (entry);

    // After init the entries lie from index 0 without wrapping, so the undo count is also the
    // index of top. cursor stays behind the last entry, which leaves the rest as redo steps.
    top = undoCount;
}
