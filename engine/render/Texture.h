#pragma once
// A picture file known to the engine: its pixel size, its pixel density and the
// content size it is shown with (pixels / density). The art is made at 3x, so a
// 210 x 294 pixel card has a content size of 70 x 98 points.
//
// Density comes from the file: a PNG pHYs chunk or a JPEG JFIF density, where
// 72 dots per inch is 1x (216 dpi is 3x); without one the density is 1.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

struct ImageInfo {
    int pixelWidth = 0, pixelHeight = 0;
    float density = 1;
};

// Reads the size and density from a PNG or JPEG header; nullopt for other files.
std::optional<ImageInfo> readImageInfo(const std::string& fullPath);

class Texture : public Object {
public:
    static Texture* create(const std::string& name, const std::string& fullPath, const ImageInfo& info);
    bool init(const std::string& name, const std::string& fullPath, const ImageInfo& info);
    ~Texture() override;
    const std::string& getName() const { return name_; }
    const std::string& getPath() const { return path_; }
    int getPixelWidth() const { return info_.pixelWidth; }
    int getPixelHeight() const { return info_.pixelHeight; }
    float getDensity() const { return info_.density; }
    Size getContentSize() const;

    // What a renderer made of the file (a GPU texture), one per renderer;
    // released with the texture.
    struct RendererData {
        virtual ~RendererData() = default;
    };
    RendererData* getRendererData(const void* renderer) const;
    void setRendererData(const void* renderer, std::unique_ptr<RendererData> data);

    // Set while a PictureSet holds the texture: a renderer makes it ready in
    // idle time, before a frame first shows it.
    bool isWantedAhead() const { return wantedAhead_ > 0; }

private:
    friend class PictureSet;
    std::string name_, path_;
    ImageInfo info_;
    int wantedAhead_ = 0;  // the picture sets holding it
    std::vector<std::pair<const void*, std::unique_ptr<RendererData>>> rendererData_;
};

class TextureCache {
public:
    ~TextureCache();
    // Finds the file through the search paths; nullptr (and one stderr line per
    // name) when it is missing or not a picture.
    Texture* addImage(const std::string& name);
    Texture* getTextureForKey(const std::string& name) const;
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }
    // The textures a picture set wants ready, in name order.
    std::vector<Texture*> texturesWantedAhead() const;

private:
    std::map<std::string, Texture*> textures_;  // by name, retained
};

// Pictures a scene may show later (its dialogs, bubbles, cards' faces), held
// in the texture cache while the set lives so that the renderer makes them
// ready in idle time instead of in the frame that first shows them. A scene
// keeps its set for as long as it may open what the pictures belong to.
class PictureSet : public Object {
public:
    // Names not found are reported by the texture cache and left out.
    static PictureSet* create(const std::vector<std::string>& names);
    bool init(const std::vector<std::string>& names);
    ~PictureSet() override;
    std::size_t count() const { return textures_.size(); }

private:
    std::vector<RefPtr<Texture>> textures_;
};

}  // namespace eng
