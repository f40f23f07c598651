/*
 * Turns strings with simple colour tags into textures of wrapped, aligned and optionally outlined
 * text, and keeps them for reuse. get() looks up the text together with all its layout options; on
 * a miss make() splits it into coloured runs, decodes and measures the glyphs, breaks them into
 * lines, draws these on a surface and uploads it. Fonts open on first use and remember their glyph
 * widths. endFrame() advances the frame counter that get() stamps on entries, so it has to be
 * called once per frame for unused textures to be freed.
 */
#include "client/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/log.h"

namespace client {

// ---------------------------------------------------------------- rich text

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" (alpha ignored), optionally quoted.
bool parseColour(std::string_view v, uint32_t& rgb) {
    // The size check keeps a lone quote from counting as both its opening and closing mark.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    uint32_t out = 0;
    // Only the six colour digits are read; the alpha digits are not even checked for being
    // hexadecimal.
    for (size_t i = 1; i < 7; ++i) {
        int d = hexDigit(v[i]);
        if (d < 0) return false;
        out = out << 4 | static_cast<uint32_t>(d);
    }
    // Written only on success, so the caller's value survives a bad colour.
    rgb = out;
    return true;
}

}  // namespace

// Colour tags nest, and the innermost open one applies. "a<color=#ff0000>b</color>c" gives three
// runs, with only "b" coloured; a tag left open lasts to the end of the text.
std::vector<TextRun> parseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<uint32_t> colours;  // open colour tags, innermost last
    std::string current;
    // Ends the run collected so far in the colour now in force, so it must be called before the
    // colour stack changes. An uncoloured run carries white only as a filler: make() draws it in
    // the caller's colour.
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r{std::move(current), !colours.empty(), colours.empty() ? 0xffffffu : colours.back()};
        // Neighbours of the same colour are joined, so closing a colour and opening the same one
        // again leaves a single run.
        if (!runs.empty() && runs.back().coloured == r.coloured && runs.back().rgb == r.rgb) runs.back().text += r.text;
        else runs.push_back(std::move(r));
        // The text was moved out, which leaves the string in an unspecified state, so it is
        // emptied explicitly.
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                uint32_t rgb = 0;
                bool known = true;
                if (tag.starts_with("color=") && parseColour(tag.substr(6), rgb)) {
                    flush();
                    colours.push_back(rgb);
                } else if (tag == "/color") {
                    flush();
                    // A closing tag with nothing open is swallowed without effect.
                    if (!colours.empty()) colours.pop_back();
                } else if (tag == "i" || tag == "/i" || tag == "b" || tag == "/b") {
                } else {
                    // Anything else in angle brackets is ordinary text. Only the '<' is copied
                    // before scanning goes on, so a real tag right behind it still counts: "<<b>"
                    // shows as "<".
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

// Sizes are followed only in whole steps: 25 and 40 both give 2, and text stops growing above 40.
int fontScaleFor(int fontSize) {
    if (fontSize <= 24) return 1;
    if (fontSize <= 40) return 2;
    return 3;
}

// ---------------------------------------------------------------- layout helpers

namespace {

// One character to lay out. The run index leads back to its colour, and the advance stays 0 until
// make() measures it.
struct Glyph {
    char32_t cp;
    uint16_t run;  // index of its run
    int advance;
};

// Decodes UTF-8; a malformed byte stands for itself as U+FFFD.
void decode(std::string_view s, uint16_t run, std::vector<Glyph>& out) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xfffd;
        size_t len = 1;
        // The lead byte gives the length and the top bits, and each following byte adds six more:
        // C3 A9 starts as 3 and becomes 0xE9.
        if (c < 0x80) cp = c;
        else if ((c & 0xe0) == 0xc0) cp = c & 0x1f, len = 2;
        else if ((c & 0xf0) == 0xe0) cp = c & 0x0f, len = 3;
        else if ((c & 0xf8) == 0xf0) cp = c & 0x07, len = 4;
        if (len > 1) {
            if (i + len > s.size()) {
                // A sequence cut off by the end of the text uses up only its lead byte, so the
                // bytes after it are looked at afresh.
                cp = 0xfffd, len = 1;
            } else {
                for (size_t k = 1; k < len; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xc0) != 0x80) {
                        // Again only the lead byte is used up, so an ordinary letter after a
                        // broken sequence is not lost.
                        cp = 0xfffd, len = 1;
                        break;
                    }
                    cp = cp << 6 | (cc & 0x3f);
                }
            }
        }
        i += len;
        // Dropping the carriage return makes "\r\n" a single line break. A tab becomes one space,
        // so lines can break at it as well.
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        out.push_back({cp, run, 0});
    }
}

// The reverse of decode(), needed because SDL_ttf is given UTF-8 again for each piece: 0xE9 turns
// back into C3 A9.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Chinese and Japanese text breaks between any two characters.
bool isWide(char32_t cp) { return cp >= 0x2e80; }

}  // namespace

// ---------------------------------------------------------------- cache

TextCache::TextCache(SDL_Renderer* renderer, std::string fontDir) : renderer_(renderer), fontDir_(std::move(fontDir)) {
    // TTF_Init is reference counted: each cache holds one reference.
    ttfReady_ = TTF_Init() == 0;
    // Not fatal: font() then opens nothing and get() returns null for all text.
    if (!ttfReady_) engine::logWarning(fmt::format("text will not show: SDL_ttf will not start ({})", TTF_GetError()));
}

// Fonts have to be closed before TTF_Quit, and the textures need the SDL renderer still alive.
// TTF_Quit is skipped if the start failed, which keeps the library's reference count balanced.
TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    for (auto& f : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(FontFace face) {
    Font& f = fonts_[face == FontFace::Japanese ? 1 : 0];
    if (!f.tried && ttfReady_) {
        // Set before opening, so a font that fails is warned about once and not tried on every
        // call.
        f.tried = true;
        std::string path = fontDir_ + (face == FontFace::Japanese ? "/unifont_jp.otf" : "/unifont.otf");
        f.font = TTF_OpenFont(path.c_str(), baseSize);
        if (!f.font) engine::logWarning(fmt::format("text will not show: font \"{}\" will not open ({})", path, TTF_GetError()));
    }
    return f.font;
}

int TextCache::advance(Font& f, char32_t cp) {
    auto it = f.advances.find(cp);
    if (it != f.advances.end()) return it->second;
    int adv = 0;
    // A glyph that cannot be measured counts as half the font size, and that width is remembered
    // too.
    if (TTF_GlyphMetrics32(f.font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = baseSize / 2;
    f.advances.emplace(cp, adv);
    return adv;
}

const TextCache::Entry* TextCache::get(std::string_view text, uint32_t rgb, FontFace face, int wrapWidth, int align, bool outline) {
    if (text.empty()) return nullptr;
    // Every option that changes the picture must be part of the key, or two different texts would
    // share a texture. The top byte of the colour is masked off and negative wrap widths become 0,
    // meaning no wrapping, so equal results share an entry.
    key_.assign(text);
    key_ += fmt::format("\x1f{:06x}|{}|{}|{}|{}", rgb & 0xffffff, face == FontFace::Japanese ? 1 : 0, std::max(wrapWidth, 0), align,
                        outline ? 1 : 0);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        if (!font(face)) return nullptr;
        Entry e = make(text, rgb, fonts_[face == FontFace::Japanese ? 1 : 0], std::max(wrapWidth, 0), align, outline);
        // An entry without a texture, such as text made only of spaces, is kept too and saves
        // laying it out again.
        it = entries_.emplace(key_, e).first;
    }
    // Stamped on every request, which keeps the entry from eviction. Callers should not hold the
    // pointer past endFrame(), which may erase it.
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Entry TextCache::make(std::string_view text, uint32_t rgb, Font& f, int wrapWidth, int align, bool outline) {
    std::vector<TextRun> runs = parseRichText(text);
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) decode(runs[r].text, static_cast<uint16_t>(r), glyphs);
    for (auto& g : glyphs) g.advance = g.cp == '\n' ? 0 : advance(f, g.cp);

    // Lines as glyph ranges [begin, end), broken at line breaks and, past the wrap width, at the
    // last space or wide character of the line (or before the glyph that does not fit).
    struct Line {
        size_t begin, end;
        int width;
    };
    std::vector<Line> lines;
    size_t begin = 0;
    // Each pass lays out one line from begin. Text that is nothing but tags has no glyphs and
    // still gets one empty line, which the width check further down turns into no texture.
    while (begin <= glyphs.size()) {
        int width = 0;
        size_t i = begin, lastBreak = begin;
        bool hard = false;
        for (; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            if (g.cp == '\n') {
                hard = true;
                break;
            }
            // With advances of 8 and a wrap width of 40, "abc defg" overflows at "e" and goes back
            // to "d", leaving "abc". If the overflowing glyph is a space, the word before it fits
            // and stays. The test i > begin lets a glyph wider than the limit have its own line,
            // without which the loop would never advance.
            if (wrapWidth > 0 && width + g.advance > wrapWidth && i > begin) {
                if (g.cp != ' ' && lastBreak > begin) i = lastBreak;
                break;
            }
            width += g.advance;
            // lastBreak is the index where the next line would start, hence one past the current
            // glyph. A narrow character directly before a wide one is a break point as well.
            if (g.cp == ' ' || isWide(g.cp)) lastBreak = i + 1;
            else if (i + 1 < glyphs.size() && isWide(glyphs[i + 1].cp)) lastBreak = i + 1;
        }
        size_t end = i;
        while (end > begin && glyphs[end - 1].cp == ' ') --end;  // trailing spaces take no room
        // Summed again, since the running width may include glyphs moved to the next line and
        // trailing spaces.
        int w = 0;
        for (size_t k = begin; k < end; ++k) w += glyphs[k].advance;
        lines.push_back({begin, end, w});
        if (i >= glyphs.size()) break;
        // A line break is stepped over. After a wrap, the spaces at the break are skipped so that
        // the next line starts flush; after a line break they stay as indentation.
        begin = hard ? i + 1 : i;
        while (!hard && begin < glyphs.size() && glyphs[begin].cp == ' ') ++begin;
        // A line break at the very end still opens a line, so "a\n" is two lines high.
        if (hard && begin == glyphs.size()) {
            lines.push_back({begin, begin, 0});
            break;
        }
    }

    Entry e;
    int lineSkip = std::max(TTF_FontLineSkip(f.font), baseSize);
    int width = 0;
    // The texture is as wide as the longest line, not the wrap width, and lines are aligned within
    // that.
    for (auto& l : lines) width = std::max(width, l.width);
    int height = lineSkip * static_cast<int>(lines.size());
    if (width <= 0 || height <= 0) return e;

    // The outline reaches one pixel past the text on each side, so 10 × 16 text makes a 12 × 18
    // texture.
    const int border = outline ? 1 : 0;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width + 2 * border, height + 2 * border, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return e;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    // The outline passes go first, under the text.
    static constexpr int passes[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};
    std::string piece;
    // Without an outline only the last pass runs, the one with no shift. The four before it draw
    // the text in black, one pixel off in each direction.
    for (int pass = outline ? 0 : 4; pass < 5; ++pass) {
        const bool black = pass < 4;
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& l = lines[li];
            // Negative aligns left, positive right and zero centres: a line of 30 in a width of 50
            // starts at 10.
            int x = border + passes[pass][0] + (align < 0 ? 0 : align > 0 ? width - l.width : (width - l.width) / 2);
            int y = border + passes[pass][1] + static_cast<int>(li) * lineSkip;
            size_t k = l.begin;
            while (k < l.end) {
                uint16_t run = glyphs[k].run;
                piece.clear();
                int pieceWidth = 0;
                // Glyphs of one run are drawn together; a piece ends where the run or the line
                // does.
                for (; k < l.end && glyphs[k].run == run; ++k) {
                    encode(glyphs[k].cp, piece);
                    pieceWidth += glyphs[k].advance;
                }
                // Outline passes ignore colour tags; in the text pass a tag's colour wins over the
                // caller's.
                uint32_t c = black ? 0 : runs[run].coloured ? runs[run].rgb : rgb;
                SDL_Color colour{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
                // Solid rendering leaves the background as a transparent colour key, so the blit
                // keeps the outline already drawn between the strokes. A piece that fails to
                // render leaves a gap of its own width.
                if (SDL_Surface* s = TTF_RenderUTF8_Solid(f.font, piece.c_str(), colour)) {
                    SDL_Rect at{x, y, s->w, s->h};
                    SDL_BlitSurface(s, nullptr, canvas, &at);
                    SDL_FreeSurface(s);
                }
                // Moves by the measured advances rather than the surface's width, so pieces line
                // up with the widths used for wrapping and alignment.
                x += pieceWidth;
            }
        }
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    // If the upload fails the entry keeps a null texture and zero size, and get() returns null for
    // it until it is evicted.
    if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeNearest);
        e.width = width + 2 * border;
        e.height = height + 2 * border;
        ++renders_;
    }
    return e;
}

void TextCache::endFrame() {
    ++frame_;
    // Sweeps only every 60th frame, so an entry may outlast its limit by up to 59 frames. With a
    // limit of 100, one last used in frame 10 is due from frame 111 and goes at 120.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + static_cast<uint64_t>(evictAfterFrames) < frame_) {
            // Entries do not free their texture themselves, so it is destroyed before the erase,
            // which also supplies the next iterator.
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace client
