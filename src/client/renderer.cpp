/*
 * Paints one frame of the node tree through SDL. Each draw walks the tree into a flat list, sorts
 * it, and paints world sprites, rigs and world canvases from back to front, then the screen
 * canvases over them. The leading run of plain sprites is kept in a cached texture that is
 * repainted only when a hash of its inputs changes. Sprites, rig parts, images and labels mostly
 * end in one copy helper, which reads the tint, alpha and blend mode from the texture, so callers
 * set these just before the call and put a changed blend mode back after it.
 */
#include "client/renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "client/rig_pose.h"
#include "client/sprite_library.h"
#include "client/text_cache.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace client {

namespace {

// Clamping comes before the cast because a larger value would wrap: 1.2 would give 306 and end up
// as 50. Halves round up, so 0.5 becomes 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The tint and alpha stay on the texture until the next call, and one texture serves many draws,
// so every user sets them afresh before copying. The colour's own alpha is ignored; the caller
// passes the final one.
void modulate(SDL_Texture* t, engine::Color c, float alpha) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(alpha));
}

// Packs the colour as 0xRRGGBB. Alpha is left out because drawLabel applies it when the text is
// copied.
uint32_t rgbOf(engine::Color c) {
    return static_cast<uint32_t>(byte(c.r)) << 16 | static_cast<uint32_t>(byte(c.g)) << 8 | byte(c.b);
}

int iround(float v) { return static_cast<int>(std::lround(v)); }

// p turned by degrees clockwise on the screen (y down) about c.
SDL_FPoint turn(SDL_FPoint p, SDL_FPoint c, float degrees) {
    if (degrees == 0) return p;
    float r = degrees * 3.14159265f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    float x = p.x - c.x, y = p.y - c.y;
    // With y down this form turns clockwise: at 90 degrees a point one pixel to the right of c
    // moves to one pixel below it.
    return {c.x + x * cs - y * sn, c.y + x * sn + y * cs};
}

// Draws src (in sprite coordinates) into dst. The texture holds only `trim` of the sprite: the
// part of src outside it is clear, so the drawn rectangle shrinks to match.
//
// With `scaler` and the sprite's entry, an unturned copy whose size is a whole multiple of its
// pixels (mirrored or not) is made from a texture scaled up beforehand: the software renderer
// copies it pixel for pixel instead of scaling and mirroring on every frame. The texture's colour,
// alpha and blend settings carry over to it.
void copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& trim, const SDL_Rect& src, SDL_FRect dst, float angle,
          SDL_FPoint centre, SDL_RendererFlip flip, SpriteTextures* scaler = nullptr,
          const SpriteTextures::Entry* entry = nullptr) {
    SDL_Rect c;
    // The size test also keeps the divisions below from meeting a zero. A source that lies wholly
    // in the clear border draws nothing.
    if (src.w <= 0 || src.h <= 0 || !SDL_IntersectRect(&src, &trim, &c)) return;
    // For a source 32 wide whose trim starts at 4 and is 20 wide, drawn 64 wide, the scale is 2,
    // so 8 pixels go from the left and 16 from the right. A mirrored copy shows the borders on
    // opposite sides, hence the swaps. The centre is relative to dst and must move with its
    // corner, or the piece would turn about another point.
    if (c.x != src.x || c.y != src.y || c.w != src.w || c.h != src.h) {
        float sx = dst.w / static_cast<float>(src.w), sy = dst.h / static_cast<float>(src.h);
        float left = static_cast<float>(c.x - src.x) * sx, right = static_cast<float>(src.x + src.w - c.x - c.w) * sx;
        float top = static_cast<float>(c.y - src.y) * sy, bottom = static_cast<float>(src.y + src.h - c.y - c.h) * sy;
        if (flip & SDL_FLIP_HORIZONTAL) std::swap(left, right);
        if (flip & SDL_FLIP_VERTICAL) std::swap(top, bottom);
        dst = {dst.x + left, dst.y + top, dst.w - left - right, dst.h - top - bottom};
        centre = {centre.x - left, centre.y - top};
    }
    // The texture starts at the trim's corner, so sprite coordinates are shifted by it.
    SDL_Rect s{c.x - trim.x, c.y - trim.y, c.w, c.h};
    if (angle != 0) {
        SDL_RenderCopyExF(r, t, &s, &dst, angle, &centre, flip);
        return;
    }
    // Unturned copies land on whole pixels.
    const int x0 = iround(dst.x), y0 = iround(dst.y);
    // Both edges are rounded and the size is taken from them, so pieces that share an edge still
    // meet: 10.4 to 20.6 becomes 10 to 21, a width of 11.
    const SDL_Rect d{x0, y0, iround(dst.x + dst.w) - x0, iround(dst.y + dst.h) - y0};
    if (scaler && entry && (flip & SDL_FLIP_VERTICAL) == 0) {
        // The whole factors are only candidates: integer division drops the remainder, and the
        // test below multiplies back to prove that the size is an exact multiple. A vertical flip
        // stays out because the scaled texture is asked for with a horizontal mirror flag alone.
        const int px = d.w / s.w, py = d.h / s.h;
        const bool mirrored = (flip & SDL_FLIP_HORIZONTAL) != 0;
        // Large pieces (scenery, drawn once into the backdrop) are scaled as they are copied
        // rather than kept scaled up in memory.
        const bool small = static_cast<long>(entry->trimW * px) * (entry->trimH * py) <= 512L * 512L;
        // A copy at factor 1 without mirroring gains nothing from a second texture, so it falls
        // through to the plain copy. So does one for which no scaled texture is returned.
        if (small && px >= 1 && py >= 1 && d.w == s.w * px && d.h == s.h * py && (px > 1 || py > 1 || mirrored))
            if (SDL_Texture* big = scaler->scaled(*entry, px, py, mirrored)) {
                // The caller has set its tint, alpha and blend mode on t only. They are carried
                // over on each copy, since the scaled texture may still hold those of an earlier
                // draw.
                Uint8 cr, cg, cb, ca;
                SDL_BlendMode mode;
                SDL_GetTextureColorMod(t, &cr, &cg, &cb);
                SDL_GetTextureAlphaMod(t, &ca);
                SDL_GetTextureBlendMode(t, &mode);
                SDL_SetTextureColorMod(big, cr, cg, cb);
                SDL_SetTextureAlphaMod(big, ca);
                SDL_SetTextureBlendMode(big, mode);
                // In a mirrored texture the source is found from the other edge: with a trim 20
                // wide, a part at 2 that is 5 wide starts at 13, and at factor 3 that is column
                // 39.
                const int sx = mirrored ? trim.w - s.x - s.w : s.x;
                SDL_Rect bs{sx * px, s.y * py, d.w, d.h};
                SDL_RenderCopy(r, big, &bs, &d);
                return;
            }
    }
    if (flip == SDL_FLIP_NONE) SDL_RenderCopy(r, t, &s, &d);
    else SDL_RenderCopyExF(r, t, &s, &dst, 0, &centre, flip);
}

SDL_Rect trimOf(const SpriteTextures::Entry& e) { return {e.trimX, e.trimY, e.trimW, e.trimH}; }

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, engine::World& world, SpriteTextures& sprites, TextCache& text,
                   const std::string* language)
    : sdl_(sdl), world_(world), sprites_(sprites), text_(text) {
    // The pointer is kept and read for each label, so a changed language shows on the next draw.
    // The string must outlive the renderer; a null pointer selects the standard font.
    language_ = language;
    // One white pixel, tinted and stretched, serves as the art of images that name no sprite.
    engine::Sprite white{1, 1, {0xffffffffu}};
    white_ = makeSpriteTexture(sdl_, white);
}

// Both textures belong to this object. SDL frees a renderer's textures along with it, so this
// object has to go before the SDL renderer does.
Renderer::~Renderer() {
    if (white_) SDL_DestroyTexture(white_);
    if (backdrop_) SDL_DestroyTexture(backdrop_);
}

// Turns the engine's y up into SDL's y down: on a screen 360 high, 100 becomes 260. The upper edge
// of a rectangle is therefore screenY(y + h), the form used wherever a top is needed.
float Renderer::screenY(float y) const { return world_.screenHeight - y; }

// Clears whichever target is bound: the frame's own in draw, the cached texture in drawBackdrop.
void Renderer::clearToBackground() {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, byte(background.r), byte(background.g), byte(background.b), 255);
    SDL_RenderClear(sdl_);
}

void Renderer::draw() {
    counts_ = {};
    items_.clear();
    screenCanvases_.clear();
    collectWorld(world_.root());
    // Lower orders are painted first, and within one order the larger z comes first and so lies
    // behind. The sort is stable, which leaves full ties in tree order, with parents below their
    // children.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
    // The backdrop is the unbroken run of sprites at the front of the sorted list. The first rig,
    // world canvas or higher order ends it, because a sprite beyond that point may have to cover
    // what was drawn there. A canvas item has a null component, which the cast turns into a stop.
    size_t backdrop = 0;
    while (backdrop < items_.size() && items_[backdrop].order <= backdropMaxOrder &&
           dynamic_cast<const engine::SpriteRenderer*>(items_[backdrop].component))
        ++backdrop;
    // A successful backdrop covers the whole target, so clearing is needed only without one. When
    // it fails, the index returns to 0 and its sprites are drawn one by one with the rest.
    if (backdrop == 0 || !drawBackdrop(backdrop)) {
        clearToBackground();
        backdrop = 0;
    }
    for (size_t i = backdrop; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!it.component) drawInterface(*it.node, 1);
        else if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(it.component)) drawSprite(*it.node, *s);
        else if (auto* rig = dynamic_cast<const engine::SpriteRig*>(it.component)) drawRig(*it.node, *rig);
    }

    // Screen canvases come after everything in the world, whatever their order; the order ranks
    // them only among themselves, with the highest on top.
    std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, node] : screenCanvases_) drawInterface(*node, 1);
    text_.endFrame();
}

namespace {
// FNV-1a over the bytes of each value.
struct Fingerprint {
    uint64_t h = 14695981039346656037ull;
    // Hashes the raw bytes of the object, so it suits only types without padding, whose stray
    // bytes could make equal values differ. A pointer counts by its address, not by what it points
    // to.
    template <class T>
    void add(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Strings need their own overload, as the generic one would hash the string object instead of
    // its text. The length is added after the characters, so that "ab" then "c" differs from "a"
    // then "bc".
    void add(const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        add(s.size());
    }
};
}  // namespace

// Paints the first count items from the cached texture, redrawing it first if its inputs have
// changed. Those items must all be SpriteRenderers, because they are cast without a check. False
// means that the texture could not be made or bound, and that the caller has to draw the items
// itself. Anything new that drawSprite reads to decide its pixels has to join the hash, or the
// backdrop will keep showing the old picture.
bool Renderer::drawBackdrop(size_t count) {
    // Everything that decides the backdrop's pixels: the screen, the camera, each sprite's
    // node, art, place, size, turn, flips and colour.
    Fingerprint f;
    f.add(world_.screenWidth), f.add(world_.screenHeight), f.add(world_.camera.position), f.add(world_.camera.orthographicSize);
    f.add(background), f.add(artPixelSize), f.add(sprites_.generation());
    for (size_t i = 0; i < count; ++i) {
        const engine::Node& n = *items_[i].node;
        const auto& s = static_cast<const engine::SpriteRenderer&>(*items_[i].component);
        f.add(&n), f.add(s.sprite), f.add(n.position()), f.add(n.lossyScale()), f.add(n.rotation()), f.add(s.color);
        f.add(s.flipX), f.add(s.flipY);
    }
    const int w = static_cast<int>(std::lround(world_.screenWidth)), h = static_cast<int>(std::lround(world_.screenHeight));
    // If creation fails, the pointer is left null, so the next frame tries again. A new texture
    // has no picture yet, hence the cleared valid flag, even when the hash is unchanged.
    if (!backdrop_ || backdropW_ != w || backdropH_ != h) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        backdrop_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!backdrop_) return false;
        // Without blending, the copy replaces every pixel of the target, which is why draw does
        // not clear beforehand.
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        backdropW_ = w, backdropH_ = h;
        backdropValid_ = false;
    }
    if (!backdropValid_ || f.h != backdropFingerprint_) {
        // The target in use is remembered and bound again after the redraw, as the frame itself
        // may be going into a texture. If binding the backdrop fails, the stored hash stays as it
        // was, so the redraw is tried again next frame.
        SDL_Texture* target = SDL_GetRenderTarget(sdl_);
        if (SDL_SetRenderTarget(sdl_, backdrop_) != 0) return false;
        clearToBackground();
        for (size_t i = 0; i < count; ++i)
            drawSprite(*items_[i].node, static_cast<const engine::SpriteRenderer&>(*items_[i].component));
        SDL_SetRenderTarget(sdl_, target);
        backdropFingerprint_ = f.h;
        backdropValid_ = true;
        ++counts_.backdropRedraws;
    }
    SDL_RenderCopy(sdl_, backdrop_, nullptr, nullptr);
    return true;
}

// Visits parents before children, which sets the tree order that the stable sort relies on. An
// inactive node hides its whole subtree, while a disabled component hides only itself.
void Renderer::collectWorld(const engine::Node& n) {
    if (!n.activeSelf()) return;
    // Canvases are looked for in a pass of their own, so their place among the components does not
    // matter. A sprite or rig on a canvas node, or below it, is not collected.
    for (auto& c : n.components()) {
        if (!c->enabled || c->destroyPending()) continue;
        if (auto* canvas = dynamic_cast<const engine::Canvas*>(c.get())) {
            // A canvas owns its whole subtree (nested canvases draw with it, as input sees them).
            if (canvas->mode == engine::Canvas::Mode::Screen) screenCanvases_.emplace_back(canvas->sortingOrder, &n);
            else items_.push_back({canvas->sortingOrder, n.position().z, static_cast<uint32_t>(items_.size()), &n, nullptr});
            return;
        }
    }
    for (auto& c : n.components()) {
        if (!c->enabled || c->destroyPending()) continue;
        if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()))
            items_.push_back({s->sortingOrder, n.position().z, static_cast<uint32_t>(items_.size()), &n, s});
        else if (auto* r = dynamic_cast<const engine::SpriteRig*>(c.get()))
            items_.push_back({r->sortingOrder, n.position().z, static_cast<uint32_t>(items_.size()), &n, r});
    }
    for (auto& ch : n.children()) collectWorld(*ch);
}

// ---------------------------------------------------------------- world sprites

void Renderer::drawSprite(const engine::Node& n, const engine::SpriteRenderer& s) {
    const SpriteTextures::Entry* e = s.sprite.empty() ? nullptr : sprites_.get(s.sprite);
    engine::Vec3 scale = n.lossyScale();
    // Each art pixel covers a whole number of screen pixels, which keeps the art even. With an
    // artPixelSize of 3, a scale of 0.5 gives 1.5 and rounds to 2, while a scale of 0.1 rounds to
    // 0 and draws nothing.
    int px = iround(static_cast<float>(artPixelSize) * std::fabs(scale.x));
    int py = iround(static_cast<float>(artPixelSize) * std::fabs(scale.y));
    if (px == 0 || py == 0 || s.color.a <= 0) return;
    engine::Vec2 at = world_.worldToScreen(n.position());
    if (!e) {
        // Art that is named but will not load shows where it belongs, a 16-pixel frame.
        if (!s.sprite.empty() && sprites_.missing(s.sprite))
            drawMissing(iround(at.x) - 8 * px, iround(screenY(at.y)) - 8 * py, 16 * px, 16 * py);
        return;
    }
    int w = e->width * px, h = e->height * py;
    // The sprite is centred on its node. Halving in integers keeps the corner on a whole pixel: a
    // width of 15 puts the left edge 7 pixels left of the centre.
    SDL_FRect dst{static_cast<float>(iround(at.x) - w / 2), static_cast<float>(iround(screenY(at.y)) - h / 2),
                  static_cast<float>(w), static_cast<float>(h)};
    int flip = SDL_FLIP_NONE;
    // A negative scale and a flip flag cancel each other out, so the sprite is mirrored only when
    // exactly one of them is set.
    if ((scale.x < 0) != s.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if ((scale.y < 0) != s.flipY) flip |= SDL_FLIP_VERTICAL;
    modulate(e->texture, s.color, s.color.a);
    // Solid art (sky bands, earth, walls) is copied without blending: the software renderer
    // fills such a rectangle several times faster.
    const bool solid = e->opaque && s.color.a >= 1;
    if (solid) SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_NONE);
    // The node's rotation is negated because SDL counts positive angles clockwise.
    copy(sdl_, e->texture, trimOf(*e), {0, 0, e->width, e->height}, dst, -n.rotation(), {dst.w / 2, dst.h / 2},
         static_cast<SDL_RendererFlip>(flip), &sprites_, e);
    // The texture is shared by all users of this sprite, so blending is put back; otherwise a
    // later translucent draw would come out solid.
    if (solid) SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    ++counts_.sprites;
}

// A unit rig: its part sprites share one cell (32 × 32 for the unit atlas), stand on the node's
// position (the bottom centre of the cell) and face left unless mirrored.
void Renderer::drawRig(const engine::Node& n, const engine::SpriteRig& rig) {
    engine::Vec3 scale = n.lossyScale();
    int px = iround(static_cast<float>(artPixelSize) * std::fabs(scale.x));
    int py = iround(static_cast<float>(artPixelSize) * std::fabs(scale.y));
    if (px == 0 || py == 0 || rig.color.a <= 0 || rig.parts.empty()) return;

    // Slots in their fixed order (the map gives name order among equals).
    const std::pair<const std::string, std::vector<std::string>>* slots[16];
    // At most 16 slots are taken. The array holds pointers into the rig's map, so sorting moves no
    // strings and leaves the rig untouched.
    size_t slotCount = 0;
    for (auto& slot : rig.parts)
        if (slotCount < std::size(slots)) slots[slotCount++] = &slot;
    std::stable_sort(slots, slots + slotCount, [](auto* a, auto* b) { return slotRank(a->first) < slotRank(b->first); });

    // The build from the visible box of all body parts (standing on the same feet).
    Build build = Build::Upright;
    int bodyHeight = 0;  // visible rows above the feet
    if (auto body = rig.parts.find("body"); body != rig.parts.end() && !body->second.empty()) {
        // The extreme start values lose to any real part, so right > left holds only once a body
        // sprite has loaded. Columns count from the cell's middle: in a cell 32 wide, a trim at 6
        // that is 18 wide spans -10 to 8. Without a body the build stays Upright and the height 0.
        int left = 1 << 20, right = -(1 << 20), top = 0;
        for (const std::string& name : body->second)
            if (const SpriteTextures::Entry* e = sprites_.get(name)) {
                left = std::min(left, e->trimX - e->width / 2);
                right = std::max(right, e->trimX + e->trimW - e->width / 2);
                top = std::max(top, e->height - e->trimY);
            }
        if (right > left) {
            build = buildOf(body->second.front(), right - left, top);
            bodyHeight = top;
        }
    }
    const RigPose pose = rigPose(motionOf(rig.animation()), rig.animationTime(), rig.getFloat("attackSpeed", 1), build);

    // The art faces left, and mirroring turns it right. As with sprites, a negative scale and
    // flipX cancel out.
    const bool mirror = (scale.x < 0) != rig.flipX;
    // The squash makes these factors fractional, unlike px and py, so place rounds every edge
    // after scaling.
    const float sx = static_cast<float>(px) * pose.squashX, sy = static_cast<float>(py) * pose.squashY;
    engine::Vec2 at = world_.worldToScreen(n.position());
    const float pivotX = static_cast<float>(iround(at.x)), pivotY = static_cast<float>(iround(screenY(at.y)));
    // Mirroring reverses the pose's own turn, so a figure falls the matching way on either side.
    // The node's rotation is not affected by it.
    const float wholeAngle = (mirror ? -pose.angle : pose.angle) - n.rotation();
    // A fallen figure turns a little above its feet, so it lies on the ground; a beast rolls
    // over about its middle.
    const float turnUp = pose.turnAboutMiddle ? static_cast<float>(bodyHeight) / 2 : 6.0f;
    const SDL_FPoint centre{pivotX, pivotY - turnUp * sy};
    engine::Color tint{rig.color.r * pose.tint.r, rig.color.g * pose.tint.g, rig.color.b * pose.tint.b, rig.color.a * pose.tint.a};

    struct Piece {
        const SpriteTextures::Entry* e;
        SDL_Rect src;
        SDL_FRect dst;
        float angle;
        SDL_FPoint centre;  // relative to dst
    };
    // Pieces are gathered first and drawn later, so the glow pass can repeat the same geometry
    // over the finished figure. A body part takes three of the 48 places and any other part one;
    // pieces past the limit are dropped.
    Piece pieces[48];
    size_t count = 0;
    // Art coordinates: x to the right of the unmirrored art, y down, origin at the feet.
    auto place = [&](const SpriteTextures::Entry* e, SDL_Rect src, int ax, int ay, float extra, SDL_FPoint hand) {
        if (count == std::size(pieces) || src.w <= 0 || src.h <= 0) return;
        // Mirroring reflects the span about the feet: a piece at 4 that is 10 wide covers 4 to 14,
        // and mirrored it covers -14 to -4.
        float left = mirror ? -static_cast<float>(ax + src.w) : static_cast<float>(ax);
        // Edges are rounded, not sizes, so the legs and upper body still meet when the squash
        // gives fractions. The centre is stored relative to the piece's corner, as SDL expects.
        float x0 = std::round(pivotX + left * sx), x1 = std::round(pivotX + (left + static_cast<float>(src.w)) * sx);
        float y0 = std::round(pivotY + static_cast<float>(ay) * sy), y1 = std::round(pivotY + static_cast<float>(ay + src.h) * sy);
        Piece p{e, src, {x0, y0, x1 - x0, y1 - y0}, wholeAngle, {centre.x - x0, centre.y - y0}};
        if (extra != 0) {
            // Turned about the hand, then with the whole figure: one turn about the moved hand.
            SDL_FPoint h{pivotX + (mirror ? -hand.x : hand.x) * sx, pivotY + hand.y * sy};
            SDL_FPoint moved = turn(h, centre, wholeAngle);
            // The whole figure's turn carries the hand to a new spot, and the piece shifts by the
            // same amount. Since the corner moved with the hand, the centre is still the hand
            // measured from the old corner. The two angles then simply add up.
            p.dst.x += moved.x - h.x;
            p.dst.y += moved.y - h.y;
            p.angle = wholeAngle + (mirror ? extra : -extra);
            p.centre = {h.x - x0, h.y - y0};
        }
        pieces[count++] = p;
    };
    // Adds up how far a part moves across. The unmirrored art faces left, so forward is negative
    // x: offsets of 2 and 1 forward give -3. Mirroring is left to place.
    auto dx = [](std::initializer_list<ArtOffset> o) {
        int v = 0;
        for (auto& a : o) v -= a.forward;
        return v;
    };
    auto dy = [](std::initializer_list<ArtOffset> o) {
        int v = 0;
        for (auto& a : o) v -= a.up;
        return v;
    };

    // The topmost row of any loaded part, measured from the feet and so negative above them: a
    // part 32 high whose top is 5 gives -27. The flag keeps the initial 0 from being taken for a
    // real row.
    int headTop = 0;
    bool headKnown = false;
    bool artMissing = false;  // a part names art that will not load
    for (size_t si = 0; si < slotCount; ++si) {
        const std::string& slot = slots[si]->first;
        const bool isBody = slot == "body", isWeapon = slot == "weapon";
        for (const std::string& name : slots[si]->second) {
            if (name.empty()) continue;  // a cleared part
            const SpriteTextures::Entry* e = sprites_.get(name);
            if (!e) {
                // Only names reported as missing raise the marker; other parts without an entry
                // are just skipped, and the rest of the unit is still drawn.
                artMissing = artMissing || sprites_.missing(name);
                continue;
            }
            const int bx = -(e->width / 2), by = -e->height;
            // The stars of a stun circle over the highest part.
            if (!headKnown || by + e->top < headTop) headTop = by + e->top;
            headKnown = true;
            if (isBody) {
                // The legs stride apart from the upper body, which rests on them.
                int legRows = std::min(e->height, 32 - rigLegTop), legY = e->height - legRows, half = e->width / 2;
                // The cell is split down the middle, and the left half is the front leg because
                // the art faces left. Each leg follows the whole body and its own offset, but not
                // that of the upper body.
                place(e, {0, legY, half, legRows}, bx + dx({pose.whole, pose.frontLeg}), by + legY + dy({pose.whole, pose.frontLeg}), 0, {});
                place(e, {half, legY, e->width - half, legRows}, bx + half + dx({pose.whole, pose.backLeg}),
                      by + legY + dy({pose.whole, pose.backLeg}), 0, {});
                // Placed after the legs, so it covers them where the offsets make the pieces
                // overlap.
                place(e, {0, 0, e->width, legY}, bx + dx({pose.whole, pose.upper}), by + dy({pose.whole, pose.upper}), 0, {});
            } else if (isWeapon) {
                // The weapon follows the upper body and adds its own offset. The hand point gets
                // the same sum, so the weapon turns about its grip wherever the pose has moved it.
                int ox = dx({pose.whole, pose.upper, pose.weapon}), oy = dy({pose.whole, pose.upper, pose.weapon});
                SDL_FPoint hand{static_cast<float>(bx + rigHandX + ox), static_cast<float>(by + rigHandY + oy)};
                place(e, {0, 0, e->width, e->height}, bx + ox, by + oy, pose.weaponAngle, hand);
            } else {
                place(e, {0, 0, e->width, e->height}, bx + dx({pose.whole, pose.upper}), by + dy({pose.whole, pose.upper}), 0, {});
            }
        }
    }

    const SDL_RendererFlip flip = mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    for (size_t i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        modulate(p.e->texture, tint, tint.a);
        copy(sdl_, p.e->texture, trimOf(*p.e), p.src, p.dst, p.angle, p.centre, flip, &sprites_, p.e);
    }
    // A second pass adds the figure's own colours on top, which brightens it without lighting the
    // clear area around it. Its strength is scaled by the tint's alpha, so a fading unit glows
    // less. Blending is restored after each piece because the textures are shared.
    if (pose.glow > 0) {
        for (size_t i = 0; i < count; ++i) {
            const Piece& p = pieces[i];
            SDL_SetTextureBlendMode(p.e->texture, SDL_BLENDMODE_ADD);
            modulate(p.e->texture, {1, 1, 1, 1}, pose.glow * tint.a);
            copy(sdl_, p.e->texture, trimOf(*p.e), p.src, p.dst, p.angle, p.centre, flip, &sprites_, p.e);
            SDL_SetTextureBlendMode(p.e->texture, SDL_BLENDMODE_BLEND);
        }
    }
    counts_.rigParts += static_cast<int>(count);
    // A unit whose art will not load is still seen: the marked frame of its 32-pixel cell.
    if (artMissing)
        drawMissing(static_cast<int>(pivotX) - 16 * px, static_cast<int>(pivotY) - 32 * py, 32 * px, 32 * py);

    // The stars need a known head row, so a rig with no loaded parts has none.
    if (pose.stars && headKnown)
        if (const SpriteTextures::Entry* star = sprites_.get("units/fx_star")) {
            // Two stars run half a circle apart on a flat ellipse, 7 art pixels to each side and
            // 1.5 up and down, centred 3 rows above the head. At phase 0 one is at the far right
            // and the other at the far left. They use px and py, so neither the squash nor the
            // turn of the figure distorts them.
            for (int k = 0; k < 2; ++k) {
                float a = (pose.starPhase + 0.5f * static_cast<float>(k)) * 6.2831853f;
                float ax = 7 * std::cos(a), ay = static_cast<float>(headTop - 3) + 1.5f * std::sin(a);
                float cx = pivotX + ax * static_cast<float>(px), cy = pivotY + ay * static_cast<float>(py);
                SDL_FRect d{std::round(cx - static_cast<float>(star->width * px) / 2), std::round(cy - static_cast<float>(star->height * py) / 2),
                            static_cast<float>(star->width * px), static_cast<float>(star->height * py)};
                modulate(star->texture, {1, 1, 1, 1}, rig.color.a);
                copy(sdl_, star->texture, trimOf(*star), {0, 0, star->width, star->height}, d, 0, {}, SDL_FLIP_NONE, &sprites_, star);
            }
        }
}

// ---------------------------------------------------------------- interface

void Renderer::drawInterface(const engine::Node& n, float alpha) {
    if (!n.activeSelf()) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. They are read before
    // anything is drawn, so a group also fades components listed ahead of it on its own node.
    for (auto& c : n.components()) {
        if (!c->enabled || c->destroyPending()) continue;
        if (auto* g = dynamic_cast<const engine::CanvasGroup*>(c.get())) alpha *= g->alpha;
    }
    // Alpha can only be multiplied further down, so nothing below a fully faded node would show,
    // and the subtree is skipped.
    if (alpha <= 0) return;
    const engine::Node* viewport = nullptr;  // a scroll view's content shows only inside it
    for (auto& c : n.components()) {
        if (!c->enabled || c->destroyPending()) continue;
        if (auto* img = dynamic_cast<const engine::Image*>(c.get())) drawImage(n, *img, alpha);
        else if (auto* label = dynamic_cast<const engine::Label*>(c.get())) drawLabel(n, *label, alpha);
        else if (auto* scroll = dynamic_cast<const engine::ScrollView*>(c.get()))
            if (const engine::Node* content = n.find(scroll->contentPath)) viewport = content->parent();
    }
    // Children come after the node's own components and so lie on top of them, later siblings over
    // earlier ones.
    for (auto& ch : n.children()) {
        if (ch.get() != viewport) {
            drawInterface(*ch, alpha);
            continue;
        }
        // Clipped to the viewport's rectangle (within any clip already set by an outer view).
        engine::ScreenRect r = engine::screenRect(*ch);
        int x0 = iround(r.x), x1 = iround(r.x + r.w), y0 = iround(screenY(r.y + r.h)), y1 = iround(screenY(r.y));
        SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
        // An outer clip is saved and intersected, so a nested view cannot draw outside its parent.
        // If the two do not overlap, the whole subtree is skipped before the clip has been
        // touched.
        const bool outer = SDL_RenderIsClipEnabled(sdl_);
        SDL_Rect before{};
        if (outer) {
            SDL_RenderGetClipRect(sdl_, &before);
            if (!SDL_IntersectRect(&clip, &before, &clip)) continue;
        }
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(sdl_, &clip);
        drawInterface(*ch, alpha);
        // Puts the outer clip back for the following siblings; null switches clipping off again.
        SDL_RenderSetClipRect(sdl_, outer ? &before : nullptr);
    }
}

void Renderer::drawMissing(int x, int y, int w, int h) {
    // Magenta frame: art that is named but not drawn yet shows where it belongs.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 255, 0, 255, 255);
    SDL_Rect r{x, y, w, h};
    SDL_RenderDrawRect(sdl_, &r);
}

void Renderer::drawImage(const engine::Node& n, const engine::Image& img, float alpha) {
    float a = img.color.a * alpha;
    // Below this limit the alpha would round to a byte of 0 and nothing would show.
    if (a * 255.0f < 0.5f) return;
    engine::ScreenRect r = engine::screenRect(n);
    // Edges are rounded separately so that neighbours share them: a panel ending at 10.5 and one
    // starting there both use 11, with no gap or overlap.
    int x0 = iround(r.x), x1 = iround(r.x + r.w);
    int y0 = iround(screenY(r.y + r.h)), y1 = iround(screenY(r.y));
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return;

    SDL_Texture* tex = white_;
    SDL_Rect src{0, 0, 1, 1}, trim = src;
    const SpriteTextures::Entry* e = nullptr;
    if (!img.sprite.empty()) {
        e = sprites_.get(img.sprite);
        if (!e) {
            drawMissing(dst.x, dst.y, dst.w, dst.h);
            return;
        }
        tex = e->texture;
        src = {0, 0, e->width, e->height};
        trim = trimOf(*e);
    }
    if (!tex) return;
    ++counts_.images;
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    switch (img.fill) {
        case engine::Image::Fill::None: break;
        case engine::Image::Fill::Horizontal: {  // from the left
            if (fill <= 0) return;
            // Target and source shrink together, so a bar is uncovered rather than squeezed: at
            // 0.25, a target of 64 becomes 16 and a source of 32 becomes 8. The source keeps at
            // least one column, while a target rounded down to 0 is caught after the switch.
            dst.w = iround(static_cast<float>(dst.w) * fill);
            src.w = std::max(1, iround(static_cast<float>(src.w) * fill));
            break;
        }
        case engine::Image::Fill::Vertical: {  // from the bottom
            if (fill <= 0) return;
            // The lower part stays, so both tops move down: at 0.25, a target 40 high keeps its
            // last 10 rows and a source 20 high its last 5, starting at row 15.
            int h = iround(static_cast<float>(dst.h) * fill);
            dst.y += dst.h - h;
            dst.h = h;
            int sh = std::max(1, iround(static_cast<float>(src.h) * fill));
            src.y += src.h - sh;
            src.h = sh;
            break;
        }
        case engine::Image::Fill::Radial: {  // clockwise from the top, a fan of triangles
            if (fill <= 0) return;
            SDL_Color col{byte(img.color.r), byte(img.color.g), byte(img.color.b), byte(a)};
            float cx = static_cast<float>(dst.x) + static_cast<float>(dst.w) / 2, cy = static_cast<float>(dst.y) + static_cast<float>(dst.h) / 2;
            auto vertex = [&](float ux, float uy) {  // ux, uy in [-1, 1], y down
                // Texture coordinates of the trimmed texture; the clear border is clamped away.
                float u = std::clamp(((ux + 1) / 2 * static_cast<float>(src.w) - static_cast<float>(trim.x)) / static_cast<float>(trim.w), 0.0f, 1.0f);
                float v = std::clamp(((uy + 1) / 2 * static_cast<float>(src.h) - static_cast<float>(trim.y)) / static_cast<float>(trim.h), 0.0f, 1.0f);
                return SDL_Vertex{{cx + ux * static_cast<float>(dst.w) / 2, cy + uy * static_cast<float>(dst.h) / 2}, col, {u, v}};
            };
            // Boundary points of the square at the start, each corner passed and the end.
            std::vector<SDL_Vertex> tri;
            // Finds where a ray at this fraction of a turn meets the square's edge: 0 gives the
            // top middle (0, -1) and 0.125 the top right corner (1, -1). The larger of sine and
            // cosine is at least 0.7, so the division cannot meet zero.
            auto onSquare = [](float turnFraction, float& ux, float& uy) {
                float ang = turnFraction * 6.2831853f;
                float sx = std::sin(ang), sy = -std::cos(ang);
                float m = std::max(std::fabs(sx), std::fabs(sy));
                ux = sx / m;
                uy = sy / m;
            };
            // The corners lie at odd eighths of a turn. Stopping at each one keeps the fan's outer
            // edge on the square instead of cutting across it. A fill of 0.5 makes three
            // triangles, ending at 0.125, 0.375 and 0.5. The stop at 1 ends the loop at the
            // latest, because fill is clamped.
            float stops[7] = {0, 0.125f, 0.375f, 0.625f, 0.875f, 1, 1};
            float prevX, prevY;
            onSquare(0, prevX, prevY);
            for (int i = 1; i < 6; ++i) {
                float t = std::min(stops[i], fill);
                float ux, uy;
                onSquare(t, ux, uy);
                tri.push_back(vertex(0, 0));
                tri.push_back(vertex(prevX, prevY));
                tri.push_back(vertex(ux, uy));
                prevX = ux;
                prevY = uy;
                if (stops[i] >= fill) break;
            }
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // The vertices already carry the colour and alpha, so the texture's own tint is reset;
            // one left from an earlier draw would be multiplied in as well.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderGeometry(sdl_, tex, tri.data(), static_cast<int>(tri.size()), nullptr, 0);
            return;
        }
    }
    // A small fill can round the target down to nothing even though the fill itself is above 0.
    if (dst.w <= 0 || dst.h <= 0) return;

    engine::Vec3 scale = n.lossyScale();
    float angle = -n.rotation();
    int flip = SDL_FLIP_NONE;
    if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    // A plain colour looks the same when flipped, so only a turn forces it through the textured
    // copy.
    if (tex == white_ && angle == 0) {
        // Opaque fills skip blending, which the software renderer does pixel by pixel.
        SDL_SetRenderDrawBlendMode(sdl_, byte(a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, byte(img.color.r), byte(img.color.g), byte(img.color.b), byte(a));
        SDL_RenderFillRect(sdl_, &dst);
        return;
    }
    modulate(tex, img.color, a);
    const engine::RectData* rd = n.rectData();
    // Nodes without rectangle data turn about their middle. The pivot's y counts from the bottom
    // and SDL's from the top, so a pivot of (0, 0) becomes (0, r.h), the lower left corner.
    engine::Vec2 pivot = rd ? rd->pivot : engine::Vec2{0.5f, 0.5f};
    SDL_FRect d{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)};
    copy(sdl_, tex, trim, src, d, angle, {pivot.x * r.w, (1 - pivot.y) * r.h}, static_cast<SDL_RendererFlip>(flip),
         &sprites_, e);
}

void Renderer::drawLabel(const engine::Node& n, const engine::Label& label, float alpha) {
    float a = label.color.a * alpha;
    if (label.text.empty() || a * 255.0f < 0.5f) return;
    engine::ScreenRect r = engine::screenRect(n);
    engine::Vec3 scale = n.lossyScale();
    const float k = static_cast<float>(fontScaleFor(label.fontSize));
    const float kx = k * std::fabs(scale.x), ky = k * std::fabs(scale.y);
    if (kx <= 0 || ky <= 0) return;
    int align = label.align == engine::Label::Align::Left ? -1 : label.align == engine::Label::Align::Right ? 1 : 0;
    // The wrap width is handed over in unscaled font pixels: a box 200 wide at a scale of 2 gives
    // 100. Rounding down keeps a full line from being wider than the box.
    int wrap = r.w > 0 ? static_cast<int>(std::floor(r.w / kx)) : 0;
    FontFace face = language_ && *language_ == "jp" ? FontFace::Japanese : FontFace::Standard;
    const bool outline = label.outlineWidth > 0;
    const TextCache::Entry* e = text_.get(label.text, rgbOf(label.color), face, wrap, align, outline);
    if (!e) return;
    ++counts_.labels;

    // The outline's border of one font pixel lies outside the text's own box.
    const int border = outline ? 1 : 0;
    // The text's own size is worked out without the outline, so switching the outline on does not
    // shift the letters. An outlined entry of 52 by 12 at a scale of 2 measures 100 by 20, and the
    // target below then grows by 2 on each side to 104 by 24.
    float w = std::round(static_cast<float>(e->width - 2 * border) * kx), h = std::round(static_cast<float>(e->height - 2 * border) * ky);
    // Text larger than its box is not shrunk. Centred text spills over equally on both sides, and
    // aligned text on the side away from its edge.
    float x = align < 0 ? r.x : align > 0 ? r.x + r.w - w : r.x + (r.w - w) / 2;
    float yBottom = r.y + (r.h - h) / 2;  // centred vertically
    float bx = std::round(static_cast<float>(border) * kx), by = std::round(static_cast<float>(border) * ky);
    SDL_FRect dst{std::round(x) - bx, std::round(screenY(yBottom + h)) - by, w + 2 * bx, h + 2 * by};
    SDL_Rect src{0, 0, e->width, e->height};
    int flip = SDL_FLIP_NONE;
    if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    // The colour went into the text request, so only the alpha is applied here; tinting again
    // would multiply the colour twice.
    modulate(e->texture, {1, 1, 1, 1}, a);
    // The source doubles as the trim because the entry is drawn in full. No scaler is passed, so
    // text is scaled as it is copied.
    copy(sdl_, e->texture, src, src, dst, -n.rotation(), {dst.w / 2, dst.h / 2}, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace client
