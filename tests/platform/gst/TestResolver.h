#pragma once

#include <map>
#include <string>
#include <vector>

// The process's default GIO resolver from now on: it knows these names (each to its addresses)
// and nothing else, and asks nobody.
void installTestResolver(std::map<std::string, std::vector<std::string>> names);
// How many names it has been asked for so far.
int testResolverLookups();
