/*
 * Turns UTF-8 text into lines of positioned glyphs. Build decodes the string, looks up a glyph for
 * each code point, splits the code points into one range per line, and only then assigns pen
 * positions. Measurer supplies advances and kerning to both the wrapping and the positioning, so a
 * line measured as fitting is set at that same width. Glyphs of all lines share one array, which
 * each line indexes by range.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace eng {

std::vector<std::uint32_t> TextLayout::DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or a value
        // that cannot start a sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length check comes before the loop, so a sequence cut off by the end of the string
        // is never read past it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next valid lead: E2 82
            // 41 yields U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

std::string TextLayout::EncodeUtf8(const std::uint32_t* cps, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = cps[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Rebuilt from the glyphs, not the source string, so tabs come back as spaces and '\r' is gone. A
// line out of range gives an empty string.
std::string TextLayout::LineText(int line) const {
    if (line < 0 || line >= lineCount()) return {};
    std::vector<std::uint32_t> cps;
    for (int i = lines[line].begin; i < lines[line].end; ++i) cps.push_back(glyphs[std::size_t(i)].codepoint);
    return EncodeUtf8(cps.data(), cps.size());
}

namespace {

bool IsDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(std::uint32_t c) {
    return c == ' ' || c == '\t';
}

struct Measurer {
    const Font& font;
    float scale;
    bool tabular;

    float Advance(std::uint32_t cp, int glyph) const {
        if (tabular && IsDigit(cp)) return font.tabularAdvanceUnits() * scale;
        return font.AdvanceUnits(glyph) * scale;
    }
    float Kern(std::uint32_t a, int ga, std::uint32_t b, int gb) const {
        // Kerning beside a digit would depend on which digit it is, and the text around a counter
        // would shift as it changes.
        if (tabular && (IsDigit(a) || IsDigit(b))) return 0.0f;
        return font.KerningUnits(ga, gb) * scale;
    }
    // Width of cps[a, b) set on one line.
    float Width(const std::vector<std::uint32_t>& cps, const std::vector<int>& gs, int a, int b) const {
        float x = 0.0f;
        for (int i = a; i < b; ++i) {
            // The first glyph takes no kerning from the one before the range, since that one sits
            // on another line.
            if (i > a) x += Kern(cps[i - 1], gs[i - 1], cps[i], gs[i]);
            x += Advance(cps[i], gs[i]);
        }
        return x;
    }
};

}  // namespace

TextLayout TextLayout::Build(std::string_view utf8, const TextLayoutSettings& st) {
    TextLayout out;
    const Font& font = Font::Get(st.style);
    const float size = std::max(st.size, 0.0f);
    out.ascent = font.ascent(size);
    out.fontHeight = font.ascent(size) - font.descent(size);
    out.lineHeight = font.lineHeight(size) * st.lineSpacing;
    const Measurer m{font, font.Scale(size), st.tabularDigits};

    std::vector<std::uint32_t> cps;
    // Dropping '\r' makes "\r\n" a single line break.
    for (std::uint32_t c : DecodeUtf8(utf8))
        if (c != '\r') cps.push_back(c == '\t' ? ' ' : c);
    std::vector<int> gs(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) gs[i] = font.GlyphIndex(cps[i]);

    // Ranges of cps, one per line, before positioning.
    std::vector<std::pair<int, int>> ranges;
    const bool wrap = st.wrapWidth > 0.0f;
    const int n = int(cps.size());
    int p = 0;
    // p may equal n, so a trailing '\n' opens one more, empty line: "a\n" gives the ranges [0, 1)
    // and [2, 2).
    while (p <= n) {
        int e = p;
        while (e < n && cps[e] != '\n') ++e;
        if (!wrap) {
            ranges.push_back({p, e});
        } else {
            // Greedy word wrap of the paragraph [p, e).
            int lineStart = p;
            int i = p;
            // i stands at the end of the last word accepted on the current line, which began at
            // lineStart.
            while (i < e) {
                int wordStart = i;
                while (wordStart < e && IsSpace(cps[wordStart])) ++wordStart;
                int wordEnd = wordStart;
                while (wordEnd < e && !IsSpace(cps[wordEnd])) ++wordEnd;
                if (wordStart == wordEnd) break;  // trailing spaces stay on the line
                const float withWord = m.Width(cps, gs, lineStart, wordEnd);
                // A word that starts its line is accepted even when too wide, because moving it to
                // a new line would not help.
                if (withWord <= st.wrapWidth || lineStart == wordStart) {
                    if (withWord > st.wrapWidth) {
                        // A word wider than the line: break it between letters.
                        int k = lineStart;
                        while (k < wordEnd) {
                            // Each piece takes at least one letter, even if that letter alone is
                            // too wide, so the loop always advances. With a width of 100 and
                            // letters of 30, eight letters split 3, 3, 2.
                            int fit = k + 1;
                            while (fit < wordEnd && m.Width(cps, gs, k, fit + 1) <= st.wrapWidth) ++fit;
                            if (fit == wordEnd) break;
                            ranges.push_back({k, fit});
                            k = fit;
                        }
                        // The last piece stays open, so the words that follow can join it.
                        lineStart = k;
                    }
                    i = wordEnd;
                    continue;
                }
                // The line ends at i, before the spaces, and the next starts at the word, so
                // spaces at a wrap belong to neither line. The word is then tried again as the
                // first on its line.
                ranges.push_back({lineStart, i});
                lineStart = wordStart;
                i = wordStart;
            }
            ranges.push_back({lineStart, e});
        }
        p = e + 1;
    }
    // The loop above makes one empty range even for no text; without this, an empty string would
    // count as one line.
    if (cps.empty()) ranges.clear();

    for (auto [a, b] : ranges) {
        Line line;
        line.begin = int(out.glyphs.size());
        float x = 0.0f;
        float visibleEnd = 0.0f;
        for (int i = a; i < b; ++i) {
            if (i > a) x += m.Kern(cps[i - 1], gs[i - 1], cps[i], gs[i]);
            float gx = x;
            // A digit is centred in the shared pitch: with a pitch of 10 and its own advance of 8,
            // it moves right by 1.
            if (st.tabularDigits && IsDigit(cps[i]))
                gx += (font.tabularAdvanceUnits() - font.AdvanceUnits(gs[i])) * m.scale * 0.5f;
            out.glyphs.push_back({cps[i], gs[i], gx});
            x += m.Advance(cps[i], gs[i]);
            // Trailing spaces move the pen but not the width, so they do not push aligned text off
            // its place.
            if (!IsSpace(cps[i])) visibleEnd = x;
        }
        line.end = int(out.glyphs.size());
        line.width = visibleEnd;
        out.lines.push_back(line);
        out.size.x = std::max(out.size.x, line.width);
    }
    // The last line adds only its font height: with a font height of 50 and a line height of 60,
    // three lines take 170.
    if (!out.lines.empty()) out.size.y = out.fontHeight + out.lineHeight * float(out.lines.size() - 1);
    return out;
}

}  // namespace eng
