#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/sdl/SurfaceResampling.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/platform/sdl/PictureDecoding.h"
#include "engine/platform/sdl/PixelBlend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BMFont.h"
#include "engine/text/FontFiles.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMeasure.h"
#include "engine/text/Utf8.h"

namespace eng {

struct SdlRenderer::Life {
    bool alive = true;
};

// One upload of a picture, at one pixel size.
struct SdlRenderer::Variant {
    SDL_Texture* texture = nullptr;
    PictureSize size{0, 0};
    bool opaque = false;  // every pixel fully opaque
    unsigned long lastFrame = 0;
    PixelRect solid;      // a band of it that is fully opaque (a card but its round corners)
};

// A picture's uploads for one renderer: its natural size and the sizes the
// scene last showed it at.
struct SdlRenderer::Picture : Texture::RendererData {
    static constexpr std::size_t MAX_VARIANTS = 3;
    std::shared_ptr<Life> life;
    std::vector<Variant> variants;
    unsigned long generation = 0;  // counts the changes to the variants
    PictureSize lastAsked{0, 0};
    bool unreadable = false;
    ~Picture() override {
        if (life && life->alive)
            for (Variant& variant : variants) SDL_DestroyTexture(variant.texture);
    }
};

// Pictures larger than this (output pixels) are made ready ahead at half size.
constexpr long long LARGE_PICTURE_PIXELS = 256 * 1024;

// Pictures decoded on a thread of their own while the window is idle.
struct SdlRenderer::AheadBatch {
    std::vector<RefPtr<Texture>> textures;  // kept while their files are read
    std::vector<PictureSize> sizes;
    std::vector<PictureJob> jobs;
    std::function<void()> wakeUp;
    SDL_Thread* thread = nullptr;
    std::atomic<bool> done{false};

    static int run(void* data) {
        auto* batch = static_cast<AheadBatch*>(data);
        for (PictureJob& job : batch->jobs) job.surface = loadPictureSurface(job.path, job.width, job.height, &job.error);
        batch->done = true;
        if (batch->wakeUp) batch->wakeUp();
        return 0;
    }
    void join() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
    ~AheadBatch() {
        join();
        for (PictureJob& job : jobs)
            if (job.surface) SDL_FreeSurface(job.surface);
    }
};

bool SdlRenderer::LabelKey::operator<(const LabelKey& other) const {
    return std::tie(fontFile, pixelSize, wrapWidth, alignment, text) <
           std::tie(other.fontFile, other.pixelSize, other.wrapWidth, other.alignment, other.text);
}

namespace {

// Where a texture lands in output pixels: SDL's rectangle, rotation and flips.
struct Placement {
    SDL_FRect destination{};
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    bool empty = false;
};

// `toPixels` maps node points to output pixels (y down). The texture's u axis
// runs along the rectangle's x, its v axis down from the rectangle's top.
Placement place(const AffineTransform& toPixels, const Rect& rect, bool flipX) {
    const float uSign = flipX ? -1.0f : 1.0f;
    const float ux = toPixels.a * uSign, uy = toPixels.b * uSign;  // output pixels per point of u
    const float vx = -toPixels.c, vy = -toPixels.d;                 // ... of v
    const Vec2 center = toPixels.apply(Vec2(rect.getMidX(), rect.getMidY()));
    Placement placement;
    const float tolerance = 1e-4f * (std::fabs(ux) + std::fabs(vy) + 1e-6f);
    if (std::fabs(uy) <= tolerance && std::fabs(vx) <= tolerance) {
        // Axis-aligned, the usual case: snapped to whole pixels so that art
        // shown at its own density maps one texel to one pixel.
        // The size is rounded on its own, so a picture keeps its pixel size wherever it moves.
        const float width = std::round(std::fabs(ux) * rect.size.width);
        const float height = std::round(std::fabs(vy) * rect.size.height);
        placement.destination = {std::round(center.x - width / 2), std::round(center.y - height / 2), width, height};
        placement.flip = (ux < 0 ? SDL_FLIP_HORIZONTAL : 0) | (vy < 0 ? SDL_FLIP_VERTICAL : 0);
    } else {
        // Rotated: the u axis gives the angle, v's part across it the height
        // (negative when mirrored). A shear has no SDL form and is dropped.
        const float angle = std::atan2(uy, ux);
        const float scaleU = std::hypot(ux, uy);
        const float scaleV = -std::sin(angle) * vx + std::cos(angle) * vy;
        const float width = scaleU * rect.size.width, height = std::fabs(scaleV) * rect.size.height;
        placement.destination = {center.x - width / 2, center.y - height / 2, width, height};
        placement.angle = angle * 180.0 / 3.14159265358979323846;
        placement.flip = scaleV < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    }
    placement.empty = !(placement.destination.w > 0) || !(placement.destination.h > 0);
    return placement;
}

uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool isOpaque(SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// Beyond this many pieces an item is drawn in one go over its rectangle.
constexpr std::size_t MOST_VISIBLE_PARTS = 6;

// `parts` less what `hider` covers: each part cut into at most four.
std::vector<PixelRect> withoutHidden(std::vector<PixelRect> parts, const PixelRect& hider) {
    if (hider.empty()) return parts;
    std::vector<PixelRect> left;
    for (const PixelRect& part : parts) {
        if (!part.intersects(hider)) {
            left.push_back(part);
            continue;
        }
        const PixelRect cut = part.intersected(hider);
        if (cut.y > part.y) left.push_back({part.x, part.y, part.w, cut.y - part.y});                       // above
        if (cut.bottom() < part.bottom()) left.push_back({part.x, cut.bottom(), part.w, part.bottom() - cut.bottom()});  // below
        if (cut.x > part.x) left.push_back({part.x, cut.y, cut.x - part.x, cut.h});                         // left
        if (cut.right() < part.right()) left.push_back({cut.right(), cut.y, part.right() - cut.right(), cut.h});  // right
    }
    return left;
}

// The largest band of whole rows, or of whole columns, that is fully opaque:
// what a picture hides of everything drawn before it.
PixelRect solidBand(SDL_Surface* rgba) {
    const auto alpha = [rgba](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4 + 3];
    };
    auto longestRun = [](int count, const auto& solid) {
        int bestStart = 0, bestLength = 0;
        for (int start = 0, i = 0; i <= count; ++i) {
            if (i < count && solid(i)) continue;
            if (i - start > bestLength) bestStart = start, bestLength = i - start;
            start = i + 1;
        }
        return std::pair<int, int>{bestStart, bestLength};
    };
    const auto rows = longestRun(rgba->h, [&](int y) {
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y) != 255) return false;
        return true;
    });
    const auto columns = longestRun(rgba->w, [&](int x) {
        for (int y = 0; y < rgba->h; ++y)
            if (alpha(x, y) != 255) return false;
        return true;
    });
    const PixelRect across{0, rows.first, rgba->w, rows.second}, down{columns.first, 0, columns.second, rgba->h};
    return across.area() >= down.area() ? across : down;
}

bool firstReportFor(const std::string& what) {
    static std::set<std::string> reported;
    return reported.insert(what).second;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TextureKeeping keeping)
    : renderer_(renderer), keeping_(keeping), life_(std::make_shared<Life>()) {
    SDL_RendererInfo info;
    exactPictureSizes_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    ahead_.reset();
    sharpen_.clear();
    ownPictures_.clear();
    for (auto& [key, label] : labels_) SDL_DestroyTexture(label.texture);
    // Engine textures that outlive us must not free into a dead renderer.
    life_->alive = false;
}

void SdlRenderer::draw(Node* root, const Size& designSize) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const float sx = designSize.width > 0 ? static_cast<float>(width) / designSize.width : 1;
    const float sy = designSize.height > 0 ? static_cast<float>(height) / designSize.height : 1;
    toPixels_ = designToPixels(designSize, sx, sy);
    scaleX_ = sx;
    scaleY_ = sy;
    pixelScale_ = std::max(sx, sy);
    ++frame_;
    wantsAnotherFrame_ = false;
    decodedInDraw_ = false;

    // A transition moves everything: no use comparing its frames.
    if (dynamic_cast<TransitionScene*>(root)) damage_.invalidate();
    const std::vector<DrawItem> items = buildDrawList(root);
    preparePictures(items);
    std::vector<Plan> plans;
    std::vector<DrawnItem> drawn;
    plans.reserve(items.size());
    drawn.reserve(items.size());
    for (const DrawItem& item : items) {
        Plan plan;
        DrawnItem seen;
        if (!planItem(item, plan, seen)) continue;
        plans.push_back(plan);
        drawn.push_back(std::move(seen));
    }
    const PixelRect output{0, 0, width, height};
    std::vector<PixelRect> rects{output};
    if (redraw_ != Redraw::EVERYTHING) {
        rects = damage_.changes(std::move(drawn), output);
        if (redraw_ == Redraw::CHANGED_FRAMES && !rects.empty()) rects = {output};
    }
    lastRectangles_ = rects;

    std::vector<const Plan*> touching;
    for (const PixelRect& rect : rects) {
        const SDL_Rect area{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderSetClipRect(renderer_, &area);
        touching.clear();
        for (const Plan& plan : plans)
            if (plan.bounds.intersects(rect)) touching.push_back(&plan);
        // What lies under a picture that hides the whole rectangle is not drawn,
        // nor the black under it; nor an item that a later picture hides.
        std::size_t first = touching.size();
        while (first > 0 && !touching[first - 1]->covers.contains(rect)) --first;
        if (first == 0) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &area);
        } else {
            --first;
        }
        for (std::size_t k = first; k < touching.size(); ++k) {
            // The parts of the item no later picture hides: an exact item is
            // drawn only there (a lower card of a column, its strip), any other
            // whole or not at all, as clipping changes how it is stretched.
            std::vector<PixelRect> visible{touching[k]->bounds.intersected(rect)};
            for (std::size_t j = k + 1; j < touching.size() && !visible.empty(); ++j)
                visible = withoutHidden(std::move(visible), touching[j]->covers);
            if (visible.empty()) continue;
            if (!touching[k]->exact || visible.size() > MOST_VISIBLE_PARTS) {
                drawPlanned(*touching[k], rect);
                continue;
            }
            for (const PixelRect& piece : visible) drawPlanned(*touching[k], piece);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropPreparedPictures();
    dropUnusedLabels();
}

void SdlRenderer::setRedraw(Redraw redraw) {
    redraw_ = redraw;
    damage_.invalidate();
}

void SdlRenderer::redrawEverythingNext() { damage_.invalidate(); }

AffineTransform SdlRenderer::designToPixels(const Size& designSize, float scaleX, float scaleY) {
    return AffineTransform{scaleX, 0, 0, -scaleY, 0, scaleY * designSize.height};
}

std::vector<PictureJob> SdlRenderer::firstDrawPictures(Node* root, const Size& designSize, const Size& outputPixels) {
    std::vector<PictureJob> jobs;
    if (!root || !(designSize.width > 0) || !(designSize.height > 0)) return jobs;
    const AffineTransform toPixels = designToPixels(designSize, outputPixels.width / designSize.width,
                                                    outputPixels.height / designSize.height);
    std::vector<const Texture*> seen;
    for (const DrawItem& item : buildDrawList(root)) {
        auto* sprite = dynamic_cast<const Sprite*>(item.node);
        const Texture* texture = sprite ? sprite->getTexture() : nullptr;
        if (!texture || std::find(seen.begin(), seen.end(), texture) != seen.end()) continue;
        seen.push_back(texture);
        const AffineTransform toItemPixels = toPixels.concat(item.toWorld);
        const PictureSize size = exactPictureSize(*texture, std::hypot(toItemPixels.a, toItemPixels.b),
                                                  std::hypot(toItemPixels.c, toItemPixels.d));
        jobs.push_back({texture->getPath(), size.width, size.height, nullptr, ""});
    }
    return jobs;
}

namespace {

// Appends the bytes of `value` to a look.
template <class T>
void add(std::string& look, const T& value) {
    look.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void addText(std::string& look, const std::string& text) {
    add(look, text.size());
    look += text;
}

bool axisAligned(const AffineTransform& t) { return std::fabs(t.b) < 1e-4f && std::fabs(t.c) < 1e-4f; }

// The output pixels `rect` (node space) covers under `toPixels`, with a pixel
// of margin for rounding and smoothing.
PixelRect pixelBounds(const AffineTransform& toPixels, const Rect& rect) {
    const Rect box = toPixels.apply(rect);
    const int left = static_cast<int>(std::floor(box.getMinX())) - 1, top = static_cast<int>(std::floor(box.getMinY())) - 1;
    const int right = static_cast<int>(std::ceil(box.getMaxX())) + 1, bottom = static_cast<int>(std::ceil(box.getMaxY())) + 1;
    return {left, top, right - left, bottom - top};
}

}  // namespace

bool SdlRenderer::planItem(const DrawItem& item, Plan& plan, DrawnItem& seen) {
    if (item.opacity == 0) return false;
    plan.item = &item;
    if (item.clipped) {
        const Rect pixels = toPixels_.apply(item.clip);
        const int left = static_cast<int>(std::lround(pixels.getMinX())), top = static_cast<int>(std::lround(pixels.getMinY()));
        const int right = static_cast<int>(std::lround(pixels.getMaxX())), bottom = static_cast<int>(std::lround(pixels.getMaxY()));
        // A clip with nothing inside draws nothing.
        if (right <= left || bottom <= top) return false;
        plan.clip = {left, top, right - left, bottom - top};
    }
    std::string& look = seen.look;
    look.reserve(160);
    add(look, item.opacity);
    add(look, item.clipped);
    add(look, plan.clip);
    const AffineTransform toItemPixels = toPixels_.concat(item.toWorld);
    add(look, toItemPixels);
    Rect drawnRect;
    bool exact = axisAligned(toItemPixels);
    if (auto* sprite = dynamic_cast<const Sprite*>(item.node)) {
        Texture* texture = sprite->getTexture();
        if (!texture) return false;
        const Variant* uploaded = picture(texture, wantedSize(*texture, item));
        if (!uploaded) return false;
        plan.picture = uploaded->texture;
        plan.pictureSize = uploaded->size;
        plan.pictureOpaque = uploaded->opaque;
        plan.pictureSolid = uploaded->solid;
        const Size size = texture->getContentSize();
        drawnRect = Rect(0, 0, size.width, size.height);
        const Placement placement = place(toItemPixels, drawnRect, sprite->isFlippedX());
        add(look, plan.picture);
        add(look, pictureEntry(texture)->generation);
        add(look, sprite->isFlippedX());
        add(look, sprite->getColor());
        // A copy pixel for pixel, not a stretch.
        exact = exact && !sprite->isFlippedX() && placement.angle == 0 &&
                static_cast<int>(placement.destination.w) == plan.pictureSize.width &&
                static_cast<int>(placement.destination.h) == plan.pictureSize.height;
        plan.destination = {static_cast<int>(placement.destination.x), static_cast<int>(placement.destination.y),
                            plan.pictureSize.width, plan.pictureSize.height};
        // A one-to-one blend at full strength, untinted: blended in place, several pixels at a time.
        const Color3B& tint = sprite->getColor();
        plan.blendsInPlace = exact && target_ && !plan.pictureOpaque && item.opacity == 255 && tint.r == 255 &&
                             tint.g == 255 && tint.b == 255 && !placement.empty;
        // What of it is written whatever was under it.
        if (exact && item.opacity == 255 && !placement.empty) {
            plan.covers = {plan.destination.x + plan.pictureSolid.x, plan.destination.y + plan.pictureSolid.y,
                           plan.pictureSolid.w, plan.pictureSolid.h};
            if (item.clipped) plan.covers = plan.covers.intersected(plan.clip);
        }
    } else if (auto* label = dynamic_cast<const Label*>(item.node)) {
        if (!planSystemLabel(*label, plan)) return false;
        drawnRect = plan.shown;
        add(look, plan.source);
        add(look, plan.shown);
        add(look, plan.textColor);
        add(look, plan.textAlpha);
        addText(look, plan.textKey.fontFile);
        add(look, plan.textKey.pixelSize);
        add(look, plan.textKey.wrapWidth);
        add(look, plan.textKey.alignment);
        addText(look, plan.textKey.text);
        exact = exact && std::fabs(std::fabs(toItemPixels.a) * plan.shown.size.width - static_cast<float>(plan.source.w)) < 0.01f &&
                std::fabs(std::fabs(toItemPixels.d) * plan.shown.size.height - static_cast<float>(plan.source.h)) < 0.01f;
    } else if (auto* bitmapLabel = dynamic_cast<const BMFontLabel*>(item.node)) {
        const BMFont* font = bitmapLabel->getFont();
        if (!font || bitmapLabel->getString().empty()) return false;
        // Glyphs reach past the box by their offsets: a line's height all round is room enough.
        const Size box = bitmapLabel->getContentSize();
        const float room = static_cast<float>(font->lineHeight) / (font->density > 0 ? font->density : 1);
        drawnRect = Rect(-room, -room, box.width + 2 * room, box.height + 2 * room);
        addText(look, bitmapLabel->getFontFile());
        addText(look, bitmapLabel->getString());
        add(look, bitmapLabel->getColor());
        add(look, bitmapLabel->getHorizontalAlignment());
        add(look, box);
        exact = false;  // glyphs are stretched from the font's pages
    } else if (auto* layer = dynamic_cast<const LayerColor*>(item.node)) {
        const Size size = layer->getContentSize();
        if (!(size.width > 0) || !(size.height > 0)) return false;
        drawnRect = Rect(0, 0, size.width, size.height);
        add(look, layer->getColor());
    } else {
        return false;  // draws nothing itself
    }
    // A picture copied one to one lands on whole pixels: its bounds need no margin.
    const bool wholePixels = exact && plan.picture;
    plan.bounds = wholePixels ? plan.destination : pixelBounds(toItemPixels, drawnRect);
    if (item.clipped) plan.bounds = plan.bounds.intersected(plan.clip);
    if (plan.bounds.empty()) return false;
    seen.identity = item.node;
    seen.bounds = plan.bounds;
    seen.exact = exact;
    plan.exact = exact;
    return true;
}

void SdlRenderer::setTarget(SDL_Surface* target) {
    const Uint32 format = target ? target->format->format : 0;
    // The blend keeps the channels where they are: only targets in the picture's order.
    target_ = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888 ? target : nullptr;
}

bool SdlRenderer::blendInPlace(const Plan& plan, const PixelRect& clip) {
    const PixelRect area = plan.destination.intersected(clip).intersected({0, 0, target_->w, target_->h});
    if (area.empty()) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(plan.picture, nullptr, &pixels, &pitch) != 0) return false;
    // What SDL has queued is drawn first, so the blend lands on it.
    SDL_RenderFlush(renderer_);
    const auto* source = static_cast<const uint32_t*>(pixels) + static_cast<long>(area.y - plan.destination.y) * (pitch / 4) +
                         (area.x - plan.destination.x);
    auto* target = static_cast<uint32_t*>(target_->pixels) + static_cast<long>(area.y) * (target_->pitch / 4) + area.x;
    blendOver(source, pitch / 4, target, target_->pitch / 4, area.w, area.h);
    SDL_UnlockTexture(plan.picture);
    return true;
}

void SdlRenderer::drawPlanned(const Plan& plan, const PixelRect& area) {
    const PixelRect clip = plan.item->clipped ? area.intersected(plan.clip) : area;
    if (clip.empty()) return;
    const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(renderer_, &rect);
    const DrawItem& item = *plan.item;
    if (auto* sprite = dynamic_cast<const Sprite*>(item.node)) {
        if (plan.blendsInPlace && blendInPlace(plan, clip)) return;
        const Size size = sprite->getTexture()->getContentSize();
        drawTexture(plan.picture, nullptr, Rect(0, 0, size.width, size.height), item.toWorld, sprite->isFlippedX(),
                    sprite->getColor(), item.opacity, plan.pictureOpaque);
    } else if (dynamic_cast<const Label*>(item.node)) {
        drawTexture(plan.text->texture, &plan.source, plan.shown, item.toWorld, false, plan.textColor,
                    multiply(plan.textAlpha, item.opacity));
    } else if (auto* bitmapLabel = dynamic_cast<const BMFontLabel*>(item.node)) {
        drawBitmapLabel(*bitmapLabel, item);
    } else if (auto* layer = dynamic_cast<const LayerColor*>(item.node)) {
        drawColorLayer(*layer, item);
    }
}

void SdlRenderer::drawTexture(SDL_Texture* texture, const SDL_Rect* source, const Rect& rect,
                              const AffineTransform& toWorld, bool flipX, const Color3B& color, uint8_t alpha,
                              bool opaque) {
    const Placement placement = place(toPixels_.concat(toWorld), rect, flipX);
    if (placement.empty) return;
    SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, alpha);
    if (placement.angle == 0 && placement.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, source, &placement.destination);
    else
        SDL_RenderCopyExF(renderer_, texture, source, &placement.destination, placement.angle, nullptr,
                          static_cast<SDL_RendererFlip>(placement.flip));
}

SdlRenderer::PictureSize SdlRenderer::wantedSize(const Texture& texture, const DrawItem& item) const {
    // Output pixels per point along the picture's own axes, rotation and all.
    const AffineTransform toPixels = toPixels_.concat(item.toWorld);
    return pictureSize(texture, std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
}

void SdlRenderer::preparePictures(const std::vector<DrawItem>& items) {
    struct Wanted {
        const Texture* texture;
        PictureSize size;
    };
    std::vector<Wanted> wanted;
    for (const DrawItem& item : items) {
        auto* sprite = dynamic_cast<const Sprite*>(item.node);
        Texture* texture = sprite ? sprite->getTexture() : nullptr;
        const auto seen = [texture](const Wanted& w) { return w.texture == texture; };
        if (!texture || std::any_of(wanted.begin(), wanted.end(), seen)) continue;
        const Picture* entry = pictureEntry(texture);
        if (entry->variants.empty() && decodingAhead(texture)) takeAheadResults();
        if (!entry->variants.empty() || entry->unreadable) continue;
        wanted.push_back({texture, wantedSize(*texture, item)});
    }
    // One picture gains nothing from threads; pictures decoded ahead are taken all the same.
    if (wanted.size() < 2 && !picturesDecodingAhead()) return;
    // The largest files first: the frame waits for the last picture to finish,
    // and a large one begun last would hold it up on its own.
    const auto pixels = [](const Wanted& w) {
        return static_cast<long long>(w.texture->getPixelWidth()) * w.texture->getPixelHeight();
    };
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&pixels](const Wanted& a, const Wanted& b) { return pixels(a) > pixels(b); });
    std::vector<PictureJob> jobs;
    for (const Wanted& w : wanted) jobs.push_back({w.texture->getPath(), w.size.width, w.size.height, nullptr, ""});
    decodePictures(jobs);
    for (std::size_t i = 0; i < jobs.size(); ++i) prepared_[wanted[i].texture] = std::move(jobs[i]);
}

void SdlRenderer::dropPreparedPictures() {
    if (prepared_.empty()) return;
    for (auto& [texture, job] : prepared_)
        if (job.surface) SDL_FreeSurface(job.surface);
    prepared_.clear();
#ifdef __GLIBC__
    // The decoding threads' memory went back to their own malloc arenas, which
    // glibc keeps; hand it back to the system, or the process stays that large.
    malloc_trim(0);
#endif
}

SdlRenderer::PictureSize SdlRenderer::exactPictureSize(const Texture& texture, float pixelsAcross, float pixelsDown) {
    auto pixels = [](float length) { return std::max(1, static_cast<int>(std::lround(length))); };
    const Size content = texture.getContentSize();
    return {pixels(content.width * pixelsAcross), pixels(content.height * pixelsDown)};
}

SdlRenderer::PictureSize SdlRenderer::pictureSize(const Texture& texture, float pixelsAcross, float pixelsDown) const {
    if (exactPictureSizes_) return exactPictureSize(texture, pixelsAcross, pixelsDown);
    auto pixels = [](float length) { return std::max(1, static_cast<int>(std::lround(length))); };
    const Size content = texture.getContentSize();
    // A GPU stretches for free: never beyond the file's pixels, and in half
    // densities, so that a resize or a zoom does not upload at every step.
    const float density = texture.getDensity();
    const float wanted = std::max(0.5f, std::ceil(std::max(pixelsAcross, pixelsDown) * 2) / 2);
    if (wanted >= density) return {texture.getPixelWidth(), texture.getPixelHeight()};
    return {pixels(content.width * wanted), pixels(content.height * wanted)};
}

SdlRenderer::Picture* SdlRenderer::pictureEntry(Texture* texture) {
    if (keeping_ == TextureKeeping::FOR_THIS_RENDERER) {
        auto& own = ownPictures_[texture->getPath()];
        if (!own) own = std::make_unique<Picture>();
        own->life = life_;
        return own.get();
    }
    auto* entry = dynamic_cast<Picture*>(texture->getRendererData(this));
    if (!entry || entry->life != life_) {
        auto made = std::make_unique<Picture>();
        made->life = life_;
        entry = made.get();
        texture->setRendererData(this, std::move(made));
    }
    return entry;
}

const SdlRenderer::Variant* SdlRenderer::picture(Texture* texture, PictureSize wanted) {
    Picture* entry = pictureEntry(texture);
    if (entry->unreadable) return nullptr;
    const bool holdsStill = entry->lastAsked == wanted;
    entry->lastAsked = wanted;
    auto made = [entry](PictureSize size) -> Variant* {
        for (Variant& variant : entry->variants)
            if (variant.size == size) return &variant;
        return nullptr;
    };
    // Being decoded in the background: this frame waits for it rather than decode it twice.
    if (entry->variants.empty() && decodingAhead(texture)) {
        takeAheadResults();
        if (entry->unreadable) return nullptr;
    }
    if (Variant* exact = made(wanted)) {
        exact->lastFrame = frame_;
        return exact;
    }
    if (!entry->variants.empty() && keeping_ == TextureKeeping::ON_ENGINE_TEXTURES) {
        // A size that changes from frame to frame (a zoom) is not worth an upload
        // per frame: show the natural size stretched, and the exact one once it stops.
        if (!holdsStill) {
            wantsAnotherFrame_ = true;
            const PictureSize natural = pictureSize(*texture, scaleX_, scaleY_);
            if (Variant* variant = made(natural)) {
                variant->lastFrame = frame_;
                return variant;
            }
            if (!preparingWhenIdle_) return upload(*entry, *texture, natural);
        } else if (preparingWhenIdle_) {
            // At rest: shown stretched until the sharp one, decoded in idle time, comes in.
            const bool queued = std::any_of(sharpen_.begin(), sharpen_.end(), [&](const auto& request) {
                return request.first.get() == texture && request.second == wanted;
            });
            if (!queued) sharpen_.emplace_back(texture, wanted);
        }
        if (preparingWhenIdle_) {
            Variant* shown = nearestVariant(*entry, wanted);
            shown->lastFrame = frame_;
            return shown;
        }
    }
    return upload(*entry, *texture, wanted);
}

SdlRenderer::Variant* SdlRenderer::nearestVariant(Picture& entry, PictureSize size) {
    Variant* nearest = nullptr;
    for (Variant& variant : entry.variants)
        if (!nearest || std::abs(variant.size.width - size.width) < std::abs(nearest->size.width - size.width))
            nearest = &variant;
    return nearest;
}

void SdlRenderer::setPreparingWhenIdle(std::function<void()> wakeUp) {
    preparingWhenIdle_ = true;
    wakeUp_ = std::move(wakeUp);
}

SdlRenderer::PictureSize SdlRenderer::aheadSize(const Texture& texture) const {
    const PictureSize natural = pictureSize(texture, scaleX_, scaleY_);
    // A large picture (a dialog's background) is made ready as a half-size
    // preview: enough for the frames of its zoom, which stretch it anyway,
    // at a quarter of the memory; its sharp size follows at rest.
    if (static_cast<long long>(natural.width) * natural.height <= LARGE_PICTURE_PIXELS) return natural;
    return {std::max(1, natural.width / 2), std::max(1, natural.height / 2)};
}

void SdlRenderer::keepSmallestVariant(Picture& entry) {
    if (entry.variants.size() < 2) return;
    auto smallest = std::min_element(entry.variants.begin(), entry.variants.end(), [](const Variant& a, const Variant& b) {
        return static_cast<long long>(a.size.width) * a.size.height < static_cast<long long>(b.size.width) * b.size.height;
    });
    std::swap(*smallest, entry.variants.front());
    for (std::size_t i = 1; i < entry.variants.size(); ++i) SDL_DestroyTexture(entry.variants[i].texture);
    entry.variants.resize(1);
    ++entry.generation;
}

bool SdlRenderer::decodingAhead(const Texture* texture) const {
    if (!ahead_) return false;
    return std::any_of(ahead_->textures.begin(), ahead_->textures.end(),
                       [texture](const RefPtr<Texture>& held) { return held.get() == texture; });
}

void SdlRenderer::takeAheadResults() {
    if (!ahead_) return;
    ahead_->join();
    std::unique_ptr<AheadBatch> batch = std::move(ahead_);
    bool sharper = false;
    for (std::size_t i = 0; i < batch->jobs.size(); ++i) {
        Texture* texture = batch->textures[i];
        Picture* entry = pictureEntry(texture);
        PictureJob& job = batch->jobs[i];
        SDL_Surface* surface = std::exchange(job.surface, nullptr);
        const bool known = std::any_of(entry->variants.begin(), entry->variants.end(),
                                       [&](const Variant& v) { return v.size == batch->sizes[i]; });
        if (known || entry->unreadable) {
            if (surface) SDL_FreeSurface(surface);
            continue;
        }
        sharper |= !entry->variants.empty();
        addVariant(*entry, *texture, surface, batch->sizes[i], job.error);
    }
    batch.reset();
#ifdef __GLIBC__
    malloc_trim(0);  // the decoding thread's memory, as after a frame's decoding
#endif
    if (sharper) Director::getInstance()->setNeedsRedraw();
}

bool SdlRenderer::prepareAhead(bool idle) {
    if (!preparingWhenIdle_) return false;
    if (ahead_) {
        if (!ahead_->done) return true;
        takeAheadResults();
    }
    // The output's scale is known from the first frame on.
    if (!idle || frame_ == 0) return false;
    auto batch = std::make_unique<AheadBatch>();
    auto want = [&batch](Texture* texture, PictureSize size) {
        batch->textures.emplace_back(texture);
        batch->sizes.push_back(size);
        batch->jobs.push_back({texture->getPath(), size.width, size.height, nullptr, ""});
    };
    for (auto& [texture, size] : sharpen_) {
        Picture* entry = pictureEntry(texture);
        const bool known = std::any_of(entry->variants.begin(), entry->variants.end(),
                                       [size = size](const Variant& v) { return v.size == size; });
        // Only the size it is still shown at is worth making.
        if (!known && !entry->unreadable && entry->lastAsked == size) want(texture, size);
    }
    sharpen_.clear();
    for (Texture* texture : Director::getInstance()->getTextureCache()->texturesWantedAhead()) {
        Picture* entry = pictureEntry(texture);
        if (entry->unreadable) continue;
        if (entry->variants.empty()) {
            want(texture, aheadSize(*texture));
        } else if (std::none_of(entry->variants.begin(), entry->variants.end(),
                                [this](const Variant& v) { return v.lastFrame == frame_; })) {
            keepSmallestVariant(*entry);  // off the screen again: back to what was made ahead
        }
    }
    if (batch->jobs.empty()) return false;
    setUpPictureCodecs();
    batch->wakeUp = wakeUp_;
    ahead_ = std::move(batch);
    ahead_->thread = SDL_CreateThread(&AheadBatch::run, "decode idle", ahead_.get());
    if (!ahead_->thread) AheadBatch::run(ahead_.get());
    return true;
}

const SdlRenderer::Variant* SdlRenderer::upload(Picture& entry, const Texture& texture, PictureSize size) {
    std::string error;
    SDL_Surface* surface = nullptr;
    auto ready = prepared_.find(&texture);
    // A surface decoded for this frame is taken once; a second upload at that size decodes again.
    if (ready != prepared_.end() && ready->second.width == size.width && ready->second.height == size.height &&
        (ready->second.surface || !ready->second.error.empty())) {
        surface = std::exchange(ready->second.surface, nullptr);
        error = ready->second.error;
    } else {
        surface = loadPictureSurface(texture.getPath(), size.width, size.height, &error);
    }
    decodedInDraw_ = true;
    return addVariant(entry, texture, surface, size, error);
}

const SdlRenderer::Variant* SdlRenderer::addVariant(Picture& entry, const Texture& texture, SDL_Surface* surface,
                                                    PictureSize size, const std::string& decodeError) {
    std::string error = decodeError;
    const bool opaque = surface && isOpaque(surface);
    const PixelRect solid = !surface ? PixelRect{} : opaque ? PixelRect{0, 0, surface->w, surface->h} : solidBand(surface);
    // In the formats the software blitters have fast paths for (a window's
    // framebuffer is XRGB8888): a copy, or a blend from ARGB8888.
    if (surface && exactPictureSizes_) {
        const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        if (surface->format->format != format) {
            if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
                SDL_FreeSurface(surface);
                surface = converted;
            }
        }
    }
    SDL_Texture* uploaded = nullptr;
    if (surface && exactPictureSizes_) {
        // Streaming, so that a plain blend can read its pixels in place.
        uploaded = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
        if (uploaded && SDL_UpdateTexture(uploaded, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(uploaded);
            uploaded = nullptr;
        }
    }
    if (surface && !uploaded) uploaded = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!uploaded) {
        if (surface) error = SDL_GetError();
        if (firstReportFor(texture.getPath()))
            log("Renderer", "cannot show the picture \"%s\": %s", texture.getPath().c_str(), error.c_str());
        if (surface) SDL_FreeSurface(surface);
        entry.unreadable = true;
        return nullptr;
    }
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    Variant variant{uploaded, size, opaque, frame_, solid};
    SDL_FreeSurface(surface);
    // Beyond a few sizes the oldest goes, but none this frame shows: a picture
    // drawn at many sizes at once (a board's stretched parts) keeps them all.
    if (entry.variants.size() >= Picture::MAX_VARIANTS) {
        auto oldest = std::min_element(entry.variants.begin(), entry.variants.end(),
                                       [](const Variant& a, const Variant& b) { return a.lastFrame < b.lastFrame; });
        if (oldest->lastFrame != frame_) {
            SDL_DestroyTexture(oldest->texture);
            entry.variants.erase(oldest);
        }
    }
    entry.variants.push_back(variant);
    ++entry.generation;
    return &entry.variants.back();
}

const SdlRenderer::LabelTexture* SdlRenderer::labelTexture(const LabelKey& key) {
    auto known = labels_.find(key);
    if (known != labels_.end()) {
        known->second.lastFrame = frame_;
        return known->second.texture ? &known->second : nullptr;
    }
    LabelTexture& made = labels_[key];
    made.lastFrame = frame_;
    TTF_Font* font = FontCache::shared().font(key.fontFile, key.pixelSize);
    if (!font) return nullptr;
    const TextLayout layout = layoutText(font, key.text, key.wrapWidth);
    if (layout.width <= 0 || layout.height <= 0) return nullptr;

    // White text, tinted when drawn: one texture serves every colour.
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        if (line.text.empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        // Copied, not blended: blending onto the transparent block would darken the edges.
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
        SDL_Rect at{alignedLineStart(line.width, layout.width, key.alignment),
                    static_cast<int>(i) * layout.lineSkip, rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, block, &at);
        SDL_FreeSurface(rendered);
    }
    made.texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    made.width = layout.width;
    made.height = layout.height;
    return &made;
}

bool SdlRenderer::planSystemLabel(const Label& label, Plan& plan) {
    if (label.getString().empty() || !(label.getShownFontSize() > 0)) return false;
    const float fontSize = label.getShownFontSize();
    const int pixelSize = fontPixelSize(fontSize, pixelScale_);
    // The text's pixels map one to one onto the output's (on its larger axis).
    const float pixelsPerPoint = pixelScale_;
    const Size& dimensions = label.getDimensions();
    const int wrapWidth = dimensions.width > 0 ? static_cast<int>(dimensions.width * pixelsPerPoint) : 0;
    plan.textKey = {fontFileFor(label.getSystemFontName()), pixelSize, wrapWidth, label.getHorizontalAlignment(),
                    label.getString()};
    const LabelTexture* text = labelTexture(plan.textKey);
    if (!text) return false;
    plan.text = text;

    // The text block in the label's box. A label sized by its text is centred
    // on it (the box may come from other metrics); a dimensions box places the
    // block by the alignments and cuts what does not fit.
    const Size box = label.getContentSize();
    const float blockWidth = static_cast<float>(text->width) / pixelsPerPoint;
    const float blockHeight = static_cast<float>(text->height) / pixelsPerPoint;
    const bool boxed = dimensions.width > 0 || dimensions.height > 0;
    float x = (box.width - blockWidth) / 2, y = (box.height - blockHeight) / 2;
    if (boxed) {
        switch (label.getHorizontalAlignment()) {
            case TextHAlignment::LEFT: x = 0; break;
            case TextHAlignment::RIGHT: x = box.width - blockWidth; break;
            case TextHAlignment::CENTER: break;
        }
        switch (label.getVerticalAlignment()) {
            case TextVAlignment::TOP: y = box.height - blockHeight; break;
            case TextVAlignment::BOTTOM: y = 0; break;
            case TextVAlignment::CENTER: break;
        }
    }
    plan.shown = Rect(x, y, blockWidth, blockHeight);
    plan.source = {0, 0, text->width, text->height};
    if (boxed) {
        const float left = std::max(0.0f, x), right = std::min(box.width, x + blockWidth);
        const float bottom = std::max(0.0f, y), top = std::min(box.height, y + blockHeight);
        if (right <= left || top <= bottom) return false;
        plan.shown = Rect(left, bottom, right - left, top - bottom);
        plan.source = {static_cast<int>(std::lround((left - x) * pixelsPerPoint)),
                       static_cast<int>(std::lround((y + blockHeight - top) * pixelsPerPoint)),
                       static_cast<int>(std::lround((right - left) * pixelsPerPoint)),
                       static_cast<int>(std::lround((top - bottom) * pixelsPerPoint))};
        if (plan.source.w <= 0 || plan.source.h <= 0) return false;
    }
    const Color4B& textColor = label.getTextColor();
    const Color3B& tint = label.getColor();
    plan.textColor = {multiply(textColor.r, tint.r), multiply(textColor.g, tint.g), multiply(textColor.b, tint.b)};
    plan.textAlpha = textColor.a;
    return true;
}

void SdlRenderer::drawBitmapLabel(const BMFontLabel& label, const DrawItem& item) {
    const BMFont* font = label.getFont();
    if (!font || label.getString().empty() || font->pages.empty()) return;
    const std::string fontPath = FileUtils::getInstance()->fullPathForFilename(label.getFontFile());
    if (fontPath.empty()) return;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    std::map<int, SDL_Texture*> pages;
    for (const auto& [id, file] : font->pages) {
        // At the file's own size: the glyph rectangles are in its pixels.
        Texture* page = cache->addImage(directoryOf(fontPath) + file);
        const Variant* uploaded = page ? picture(page, {page->getPixelWidth(), page->getPixelHeight()}) : nullptr;
        pages[id] = uploaded ? uploaded->texture : nullptr;
    }

    const float scale = font->density > 0 ? 1.0f / font->density : 1.0f;
    const Size box = label.getContentSize();
    const float lineHeight = static_cast<float>(font->lineHeight) * scale;
    std::vector<std::vector<int>> lines{{}};
    for (char32_t codePoint : decodeUtf8(label.getString())) {
        if (codePoint == U'\n')
            lines.emplace_back();
        else if (font->glyphs.count(static_cast<int>(codePoint)))
            lines.back().push_back(static_cast<int>(codePoint));
    }
    auto kerning = [font](int previous, int code) {
        auto found = font->kerning.find({previous, code});
        return found == font->kerning.end() ? 0 : found->second;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int advance = 0;
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            advance += font->glyphs.at(lines[i][k]).xadvance + (k > 0 ? kerning(lines[i][k - 1], lines[i][k]) : 0);
        const float width = static_cast<float>(advance) * scale;
        float x = 0;
        if (label.getHorizontalAlignment() == TextHAlignment::CENTER) x = (box.width - width) / 2;
        if (label.getHorizontalAlignment() == TextHAlignment::RIGHT) x = box.width - width;
        const float lineTop = box.height - static_cast<float>(i) * lineHeight;
        int pen = 0;
        for (std::size_t k = 0; k < lines[i].size(); ++k) {
            const BMGlyph& glyph = font->glyphs.at(lines[i][k]);
            if (k > 0) pen += kerning(lines[i][k - 1], lines[i][k]);
            auto page = pages.find(glyph.page);
            if (page != pages.end() && page->second && glyph.width > 0 && glyph.height > 0) {
                const Rect quad(x + static_cast<float>(pen + glyph.xoffset) * scale,
                                lineTop - static_cast<float>(glyph.yoffset + glyph.height) * scale,
                                static_cast<float>(glyph.width) * scale, static_cast<float>(glyph.height) * scale);
                const SDL_Rect source{glyph.x, glyph.y, glyph.width, glyph.height};
                drawTexture(page->second, &source, quad, item.toWorld, false, label.getColor(), item.opacity);
            }
            pen += glyph.xadvance;
        }
    }
}

void SdlRenderer::drawColorLayer(const LayerColor& layer, const DrawItem& item) {
    const Size size = layer.getContentSize();
    if (!(size.width > 0) || !(size.height > 0)) return;
    const AffineTransform toPixels = toPixels_.concat(item.toWorld);
    const Color3B& color = layer.getColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f) {
        const Vec2 a = toPixels.apply(Vec2(0, 0)), b = toPixels.apply(Vec2(size.width, size.height));
        const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
        const float top = std::round(std::min(a.y, b.y)), bottom = std::round(std::max(a.y, b.y));
        const SDL_FRect rect{left, top, right - left, bottom - top};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, item.opacity);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    const SDL_Color vertexColor{color.r, color.g, color.b, item.opacity};
    SDL_Vertex corners[4];
    const Vec2 points[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels.apply(points[i]);
        corners[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, vertexColor, SDL_FPoint{0, 0}};
    }
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer_, nullptr, corners, 4, indices, 6);
}

void SdlRenderer::dropUnusedLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.lastFrame == frame_) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = labels_.erase(it);
    }
}

}  // namespace eng
