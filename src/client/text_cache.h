#pragma once
// Label text through SDL_ttf and GNU Unifont: rich text parsed into coloured runs, laid out at
// 16 px (Unifont is crisp only there and at whole multiples), one texture per distinct label,
// kept while it is drawn and dropped a while after it stops being drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace client {

inline constexpr const char* defaultFontDir = "/usr/share/fonts/opentype/unifont";

// A piece of text in one colour. coloured false: the label's own colour.
struct TextRun {
    std::string text;
    bool coloured = false;
    uint32_t rgb = 0xffffff;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// <color=#rrggbb>…</color> (nested, #rrggbbaa read as #rrggbb) and <i>, <b> (ignored); any
// other "<…>" is text.
std::vector<TextRun> parseRichText(std::string_view text);

// The whole-number magnification of a label size: 16 → 1, 32 → 2, 48 → 3, others the nearest.
int fontScaleFor(int fontSize);

enum class FontFace { Standard, Japanese };

class TextCache {
public:
    static constexpr int baseSize = 16;

    explicit TextCache(SDL_Renderer* renderer, std::string fontDir = defaultFontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // 16 px font pixels
        uint64_t lastUsed = 0;
    };
    // The texture of a text in a colour (0xrrggbb outside colour tags), wrapped at wrapWidth font
    // pixels (0: only at line breaks), lines aligned -1 left, 0 centre, 1 right. With outline the
    // text is drawn in black one font pixel off in each of the four directions first, in a border
    // of one pixel around the text. Nothing for empty text or when the font is missing.
    const Entry* get(std::string_view text, uint32_t rgb, FontFace face, int wrapWidth, int align, bool outline = false);

    // Ends a frame: entries unused for evictAfterFrames frames go.
    void endFrame();
    int evictAfterFrames = 300;

    // Textures made so far (a cached label is made once, however often it is drawn).
    int renders() const { return renders_; }
    size_t size() const { return entries_.size(); }
    // The font of a face, opened on first use; nothing (logged once) when it will not open.
    TTF_Font* font(FontFace face);

private:
    struct Font {
        TTF_Font* font = nullptr;
        bool tried = false;
        std::unordered_map<char32_t, int> advances;
    };
    int advance(Font& f, char32_t cp);
    Entry make(std::string_view text, uint32_t rgb, Font& f, int wrapWidth, int align, bool outline);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool ttfReady_ = false;
    Font fonts_[2];
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused for lookups
    uint64_t frame_ = 1;
    int renders_ = 0;
};

}  // namespace client
