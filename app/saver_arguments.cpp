#include "app/saver_arguments.h"

#include <cctype>

#include "app/option_values.h"

namespace {

// "/X", "-X" or "X" followed by ":" and more, or alone; what follows the ":".
std::optional<std::string> AfterLetter(const std::string& word, char letter, bool bareLetter) {
    size_t at = 0;
    if (!word.empty() && (word[0] == '/' || word[0] == '-')) at = 1;
    else if (!bareLetter) return std::nullopt;
    if (word.size() <= at || std::tolower(static_cast<unsigned char>(word[at])) != letter) return std::nullopt;
    if (word.size() == at + 1) return std::string();
    if (word[at + 1] != ':') return std::nullopt;
    return word.substr(at + 2);
}

}  // namespace

bool IsPreviewRequest(const std::string& word) { return AfterLetter(word, 'p', false).has_value(); }

std::optional<uint32_t> PreviewWindowOf(const std::vector<std::string>& words, std::string& error) {
    const std::optional<std::string> attached = words.empty() ? std::nullopt : AfterLetter(words[0], 'p', false);
    if (!attached) {
        error = "velkaris: /p needs the window to show the preview in: /p HWND";
        return std::nullopt;
    }
    const bool separate = attached->empty();
    if (separate && words.size() < 2) {
        error = "velkaris: /p needs the window to show the preview in: /p HWND";
        return std::nullopt;
    }
    if (words.size() > (separate ? 2u : 1u)) {
        error = "velkaris: /p HWND takes nothing after the window, not \"" + words[separate ? 2 : 1] + "\"";
        return std::nullopt;
    }
    std::string why;
    auto window = ParseWindowId(separate ? words[1] : *attached, why);
    if (!window) error = "velkaris: /p: " + why;
    return window;
}

uint32_t DialogOwnerOf(const std::string& commandLine) {
    const std::optional<std::string> after = AfterLetter(commandLine, 'c', true);
    if (!after || after->empty()) return 0;
    std::string why;
    return ParseWindowId(*after, why).value_or(0);
}
