/*
 * Cuts a comma-separated text into items in one pass, trimming spaces and tabs; blank items
 * vanish, so an empty text gives an empty list.
 */
#include "config.h"

namespace tfserver {

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    auto flush = [&] {
        size_t b = item.find_first_not_of(" \t");
        size_t e = item.find_last_not_of(" \t");
        if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
        item.clear();
    };
    for (char c : text) {
        if (c == ',') flush();
        else item += c;
    }
    flush();
    return out;
}

}  // namespace tfserver
