// The values a game, or the games registry, reads from a layout and cannot
// use as written: a value its checks refuse (a window not made, a variant
// left out) or hold to a bound (a negative time read as none). Either way
// the layout is as damaged as one that does not parse, and the player is
// told the same way: the archive entry the layout came from is named in the
// box of damaged game files (ReportDamagedLayoutValue,
// resources/damaged_resources.h), once a run, and the maintainer reads the
// section, the key and why on the debug output. Every such check goes
// through here, so none of them is met in silence.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

class CeIniParser;
struct SIniSectionInfo;

// Refuses `key` of `section` (null: the section as a whole): says
// "Err:<where>: [section] key: why" on the debug output and names the
// layout's entry. Returns CE_E_LAYOUT, for the reader to return.
int32_t RefuseLayoutValue(const char* where, const SIniSectionInfo* section, const char* key, std::string_view why);

// Refuses the picture `key` of `section` names, one that did not load, as
// RefuseLayoutValue does; unless an archive holds the picture: then the
// picture itself is damaged, its loader has named it already, and only the
// debug line is said. (A picture that loads but does not fit its use is the
// layout's fault: RefuseLayoutValue.)
int32_t RefuseLayoutPicture(const char* where, const SIniSectionInfo* section, const char* key, std::string_view why);

// An integer of the layout, `fallback` when the key is missing, held to
// lowest..highest: a value outside is named as above and the nearer bound
// is used. Null `section`: `fallback`, held the same way.
int32_t BoundedLayoutInt(const SIniSectionInfo* section, const char* key, int32_t fallback, int32_t lowest,
                         int32_t highest = std::numeric_limits<int32_t>::max());

// Holds `value`, read from `key` of `section`, to lowest..highest as
// BoundedLayoutInt does, for a value read otherwise (a field of a record, a
// part of a list).
int32_t HoldLayoutValue(const SIniSectionInfo* section, const char* key, int32_t value, int32_t lowest,
                        int32_t highest = std::numeric_limits<int32_t>::max());

// A numbered list of a section: `countKey` gives how many items it holds,
// numbered from `first`, and item n is there when a key of the section (or
// of its parents) reads prefix, n, suffix: "1_type" (prefix "", suffix
// "_type"), "key_type_3" ("key_type_", ""). A suffix ending in '*' takes
// any key that starts with what comes before it ("i2_text" for "_*").
struct SLayoutItems {
  const char* countKey;
  const char* prefix;
  const char* suffix;
  int32_t first = 1;
};

// The numbers, in order, of the items there, from `first` up to the count
// (0 when missing). A loop over items walks these, never first..count: a
// count of 2147483647 costs no more than the items that are there. A count
// that leaves listed items out (below the highest, negative, not a number)
// or names items that are not there is named as RefuseLayoutValue names a
// value; the items listed up to the count are still given.
std::vector<int32_t> LayoutItemNumbers(const SIniSectionInfo* section, const SLayoutItems& items);

// The count of a list whose items are found by their place (a type's
// number, a row's), held to the items there: never past the highest one
// listed. Named as LayoutItemNumbers names it.
int32_t BoundedItemCount(const SIniSectionInfo* section, const SLayoutItems& items);

// Says on the debug output that the layouts of `parser` lack the section
// `name` a window needs ("Err:<where>: no section [name]"), and names the
// layout entry that should hold it (ReportMissingLayoutSection); returns
// CE_E_LAYOUT. Every loader that cannot make its window, panel, box or
// message for want of its section calls this; a loader that goes on without
// a section it reads only when there does not.
int32_t RefuseMissingSection(const char* where, CeIniParser* parser, const char* name);

// Whether the text `key` of `section` names a key the language lacks, so
// that the key itself would show; false while no language is loaded (its
// own loader names a missing one) or its text was named as damaged (the
// keys lost are the text's), for a missing key, and for a text written as
// itself ("^...").
bool LayoutTextIsUnknown(const SIniSectionInfo* section, const char* key);
