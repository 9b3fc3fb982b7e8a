#pragma once
// Draws a node tree with an SDL renderer, in the order of buildDrawList: the
// design area stretched over the renderer's whole output, x and y scaled
// independently. Pictures are drawn at their content size from textures made
// at the output's pixel density; system-font text is rendered at that density
// too, so both stay crisp on large windows, and a picture the scene scales up
// or down is remade at its shown size once that size holds still (while it
// changes, a zoom shows the picture's natural size stretched). For SDL's
// software renderer a picture is made at exactly the pixel size it is shown
// with, so that drawing it is a plain copy rather than a stretch every frame.
#include <SDL_rect.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/sdl/PictureDecoding.h"
#include "engine/render/DamageTracker.h"
#include "engine/scene/Label.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class BMFontLabel;
class LayerColor;
class Node;
class Sprite;
class Texture;
struct DrawItem;

class SdlRenderer {
public:
    // Where the uploaded pictures are kept: on the engine's textures (a window's
    // renderer, reused frame after frame) or only as long as this renderer lives
    // (a one-off frame such as a screenshot).
    enum class TextureKeeping { ON_ENGINE_TEXTURES, FOR_THIS_RENDERER };

    SdlRenderer(SDL_Renderer* renderer, TextureKeeping keeping);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // What a draw puts on the output: all of it, or only what changed since
    // the last draw (nothing when nothing did). A window's software surface
    // keeps its pixels between frames, so only the changed rectangles are
    // drawn; a GPU's back buffer does not, so a changed frame is drawn whole.
    enum class Redraw { EVERYTHING, CHANGED_FRAMES, CHANGED_RECTANGLES };
    void setRedraw(Redraw redraw);
    // The next draw draws everything (the window's pixels were lost).
    void redrawEverythingNext();

    // Draws the tree under `root` (nothing when null) over the output, or the
    // parts of it that changed.
    void draw(Node* root, const Size& designSize);
    // The output rectangles the last draw drew; empty when it drew nothing.
    const std::vector<PixelRect>& lastRectangles() const { return lastRectangles_; }
    bool isSoftware() const { return exactPictureSizes_; }
    // The surface a software renderer draws into (the window's, or the one it
    // was made for): pictures drawn one to one are blended straight into it.
    // nullptr, or a surface in another channel order, leaves it all to SDL.
    void setTarget(SDL_Surface* target);

    // The pictures a first draw of `root` by SDL's software renderer on an
    // output of `outputPixels` decodes, at the sizes it decodes them: the start
    // of a program hands them to decodePicturesAhead before its window opens.
    static std::vector<PictureJob> firstDrawPictures(Node* root, const Size& designSize, const Size& outputPixels);

    // Output pixels per design point on the larger axis, as of the last draw.
    float pixelScale() const { return pixelScale_; }
    std::size_t labelTextureCount() const { return labels_.size(); }
    // True after a draw that showed a picture stretched while its size was
    // changing: one more frame, once things hold still, shows it sharp.
    bool wantsAnotherFrame() const { return wantsAnotherFrame_; }
    // True when the last draw decoded pictures (a scene's or a dialog's first frame).
    bool decodedInLastDraw() const { return decodedInDraw_; }

    // The window's renderer: the pictures a picture set wants (a dialog the
    // scene may open) and the sharp size of a picture left stretched after a
    // zoom are decoded on a thread of their own while the window is idle, so
    // no frame waits for them; `wakeUp` is called from that thread when it is
    // done. Off by default: a one-off frame decodes what it shows at once.
    void setPreparingWhenIdle(std::function<void()> wakeUp);
    // Main thread, between frames: takes in what the background decoding has
    // finished (asking for a redraw when a picture got sharper) and, when
    // `idle`, starts decoding what is still wanted. True while it decodes.
    bool prepareAhead(bool idle);

    struct Life;  // tells engine textures whether this renderer still exists
    struct LabelKey {
        std::string fontFile;
        int pixelSize, wrapWidth;
        TextHAlignment alignment;
        std::string text;
        bool operator<(const LabelKey& other) const;
    };

private:
    struct LabelTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned long lastFrame = 0;
    };
    struct Picture;
    struct PictureSize {
        int width, height;
        bool operator==(const PictureSize&) const = default;
    };
    struct Variant;
    struct AheadBatch;

    // What one item of the frame draws, decided once per frame.
    struct Plan {
        const DrawItem* item = nullptr;
        PixelRect clip;                      // output pixels, when the item is clipped
        PixelRect bounds;                    // what it may touch
        PixelRect covers;                    // what it writes whole, whatever lies under it
        PixelRect destination;               // a picture's output pixels
        bool blendsInPlace = false;
        bool exact = false;                  // drawn by plain copies and fills
        // A picture's upload, copied: a later upload of the same picture in
        // this frame may move the uploads around.
        SDL_Texture* picture = nullptr;
        PictureSize pictureSize{0, 0};
        bool pictureOpaque = false;
        PixelRect pictureSolid;
        const LabelTexture* text = nullptr;  // a label's text block
        LabelKey textKey;
        Rect shown;                          // the part of the block shown, in node space
        SDL_Rect source;                     // ... and in the block's pixels
        Color3B textColor;
        uint8_t textAlpha = 255;
    };
    // False for an item that draws nothing; else its plan and what the damage tracker compares.
    bool planItem(const DrawItem& item, Plan& plan, DrawnItem& seen);
    bool planSystemLabel(const Label& label, Plan& plan);
    // Draws the item inside `area` (output pixels).
    void drawPlanned(const Plan& plan, const PixelRect& area);
    // A picture's plain blend straight into the target; false when SDL must draw it.
    bool blendInPlace(const Plan& plan, const PixelRect& clip);
    void drawBitmapLabel(const BMFontLabel& label, const DrawItem& item);
    void drawColorLayer(const LayerColor& layer, const DrawItem& item);
    // Draws `source` of `texture` (all of it when null) over `rect` in node space.
    // An opaque texture drawn fully opaque is copied without blending.
    void drawTexture(SDL_Texture* texture, const SDL_Rect* source, const Rect& rect, const AffineTransform& toWorld,
                     bool flipX, const Color3B& color, uint8_t alpha, bool opaque = false);

    // The pixel size a picture is made at to be shown `pixelsAcross` x
    // `pixelsDown` output pixels per point.
    PictureSize pictureSize(const Texture& texture, float pixelsAcross, float pixelsDown) const;
    // The picture uploaded at `wanted` pixels (or, while the size it is shown
    // at keeps changing, at its natural size); nullptr when it cannot be read.
    const Variant* picture(Texture* texture, PictureSize wanted);
    Picture* pictureEntry(Texture* texture);
    PictureSize wantedSize(const Texture& texture, const DrawItem& item) const;
    // A picture's size when every output pixel gets its own picture pixel.
    static PictureSize exactPictureSize(const Texture& texture, float pixelsAcross, float pixelsDown);
    static AffineTransform designToPixels(const Size& designSize, float scaleX, float scaleY);
    // Decodes at once, on several threads, the pictures this frame shows for the first time.
    void preparePictures(const std::vector<DrawItem>& items);
    void dropPreparedPictures();
    const Variant* upload(Picture& entry, const Texture& texture, PictureSize size);
    // Makes `surface` (taken) a variant of the picture; nullptr, reported, when it cannot be shown.
    const Variant* addVariant(Picture& entry, const Texture& texture, SDL_Surface* surface, PictureSize size,
                              const std::string& error);
    // The variant whose width is nearest `size`, to show stretched; nullptr when there is none.
    Variant* nearestVariant(Picture& entry, PictureSize size);
    // Waits for the background decoding and makes its pictures variants.
    void takeAheadResults();
    bool decodingAhead(const Texture* texture) const;
    // The size a picture set's picture is made at ahead of its first frame.
    PictureSize aheadSize(const Texture& texture) const;
    // Drops every upload of the picture but the smallest.
    void keepSmallestVariant(Picture& entry);
    const LabelTexture* labelTexture(const LabelKey& key);
    void dropUnusedLabels();

    SDL_Renderer* renderer_;
    TextureKeeping keeping_;
    std::shared_ptr<Life> life_;
    std::map<std::string, std::unique_ptr<Picture>> ownPictures_;  // FOR_THIS_RENDERER, by file
    std::map<const Texture*, PictureJob> prepared_;                  // decoded ahead, for this frame
    std::map<LabelKey, LabelTexture> labels_;
    AffineTransform toPixels_;
    float scaleX_ = 1, scaleY_ = 1, pixelScale_ = 1;
    bool exactPictureSizes_ = false;  // the software renderer
    bool wantsAnotherFrame_ = false;
    bool decodedInDraw_ = false;
    unsigned long frame_ = 0;
    bool preparingWhenIdle_ = false;
    Redraw redraw_ = Redraw::EVERYTHING;
    DamageTracker damage_;
    std::vector<PixelRect> lastRectangles_;
    SDL_Surface* target_ = nullptr;
    std::function<void()> wakeUp_;
    std::unique_ptr<AheadBatch> ahead_;
    // Pictures shown stretched at rest, with the size to make them at.
    std::vector<std::pair<RefPtr<Texture>, PictureSize>> sharpen_;
};

}  // namespace eng
