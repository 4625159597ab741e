#include "platform/text/layout.h"

#include <algorithm>
#include <cstdlib>

namespace platform::text {

PrefixedText StripPrefixes(std::string_view text) {
    PrefixedText out;
    out.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.text.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) break;  // a lone "&" at the end
        if (text[i] != '&') {
            out.underlined.push_back(static_cast<int>(out.text.size()));
            if (!out.accelerator) out.accelerator = text[i];
        }
        out.text.push_back(text[i]);
    }
    return out;
}

namespace {

// One paragraph (the text between line breaks) broken into lines.
void WrapParagraph(Font& font, const PrefixedText& para, int wrapWidth, std::vector<TextLine>& lines) {
    const std::string& s = para.text;
    const size_t n = s.size();
    // x[i]: width of s[0, i).
    std::vector<int> x(n + 1, 0);
    for (size_t i = 0; i < n; ++i) x[i + 1] = x[i] + font.advance(static_cast<unsigned char>(s[i]));

    auto emit = [&](size_t from, size_t to) {
        size_t end = to;
        while (end > from && s[end - 1] == ' ') --end;  // trailing spaces take no room
        TextLine line;
        line.text = s.substr(from, end - from);
        line.width = x[end] - x[from];
        for (int u : para.underlined)
            if (static_cast<size_t>(u) >= from && static_cast<size_t>(u) < end)
                line.underlined.push_back(static_cast<int>(u - from));
        lines.push_back(std::move(line));
    };

    if (wrapWidth <= 0 || n == 0) {
        emit(0, n);
        return;
    }
    size_t start = 0;
    while (start < n) {
        size_t fits = start;  // end of the last word that fits on this line
        size_t k = start;
        bool overflow = false;
        while (k < n) {
            while (k < n && s[k] == ' ') ++k;
            if (k == n) break;  // only spaces are left
            size_t wordEnd = k;
            while (wordEnd < n && s[wordEnd] != ' ') ++wordEnd;
            if (x[wordEnd] - x[start] > wrapWidth) {
                overflow = true;
                break;
            }
            fits = k = wordEnd;
        }
        if (!overflow) {
            emit(start, n);
            return;
        }
        if (fits == start) {
            // Not even the first word fits: break it between characters,
            // keeping at least one character so the text moves on.
            size_t end = start + 1;
            while (end < n && x[end + 1] - x[start] <= wrapWidth) ++end;
            emit(start, end);
            start = end;
        } else {
            emit(start, fits);
            start = fits;
        }
        while (start < n && s[start] == ' ') ++start;
    }
}

}  // namespace

TextLayout LayoutText(Font& font, std::string_view text, const LayoutOptions& options) {
    TextLayout layout;
    layout.lineHeight = font.height();
    size_t pos = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        PrefixedText para;
        if (options.prefixes) {
            para = StripPrefixes(raw);
        } else {
            para.text = std::string(raw);
        }
        if (!layout.accelerator) layout.accelerator = para.accelerator;
        WrapParagraph(font, para, options.wrapWidth, layout.lines);
        if (end == std::string_view::npos) break;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    const int box = options.boxWidth > 0 ? options.boxWidth : options.wrapWidth;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        line.top = static_cast<int>(i) * layout.lineHeight;
        if (options.align == Align::Center) line.left = (box - line.width) / 2;
        else if (options.align == Align::Right) line.left = box - line.width;
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    return layout;
}

std::vector<int> CharBoundaries(Font& font, std::string_view line) {
    std::vector<int> x(line.size() + 1, 0);
    for (size_t i = 0; i < line.size(); ++i) x[i + 1] = x[i] + font.advance(static_cast<unsigned char>(line[i]));
    return x;
}

int NearestBoundary(const std::vector<int>& boundaries, int x) {
    int best = 0;
    for (size_t i = 1; i < boundaries.size(); ++i)
        if (std::abs(boundaries[i] - x) < std::abs(boundaries[best] - x)) best = static_cast<int>(i);
    return best;
}

}  // namespace platform::text
