#pragma once
#include <string>

class Tools;

// The text of a key the game composes (a prefix and an id), or `fallback` when the table lacks the
// key: the player never sees a raw key. A missing key is logged once per process.
std::string localTextOr(const Tools& tools, const std::string& key, const std::string& fallback);
