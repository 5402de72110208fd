#include "platform/TextWrap.h"

#include <utility>

namespace etacs::platform {

std::vector<std::string> WrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) return lines;
    const auto room = static_cast<std::size_t>(width);
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        // Only a word that no line could hold is cut.
        while (line.size() + word.size() > room) {
            const std::size_t part = room - line.size();
            line.append(word.substr(0, part));
            word.remove_prefix(part);
            lines.push_back(std::move(line));
            line.clear();
        }
        line.append(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace etacs::platform
