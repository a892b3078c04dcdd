#pragma once

#include <set>

// Track marker times in seconds, ascending, equal times once.
using MarkerSet = std::set<double>;
