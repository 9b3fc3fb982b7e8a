/*
 * Maps picture names to reference-counted textures that know their file, size and density but hold
 * no pixels themselves. The first request for a name finds the file and reads its header; later
 * requests get the same object from the map, and a renderer attaches its own data to it. The cache
 * owns one reference per entry, and removeUnusedTextures depends on exactly that count. A
 * PictureSet holds further references and raises a counter, which keeps its pictures through that
 * purge and puts them in the list wanted ahead.
 */
#include "engine/render/Texture.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

// A missing picture is asked for again and again by a scene that re-textures;
// say so once per name.
bool firstReportFor(const std::string& name) {
    // Shared by both messages of addImage and never emptied. Only the message is held back: a
    // failed name does not enter the cache, so the next request searches for the file again.
    static std::set<std::string> reported;
    return reported.insert(name).second;
}

}  // namespace

Texture* Texture::create(const std::string& name, const std::string& fullPath, const ImageInfo& info) {
    return createAutoreleased<Texture>(name, fullPath, info);
}

bool Texture::init(const std::string& name, const std::string& fullPath, const ImageInfo& info) {
    if (info.pixelWidth <= 0 || info.pixelHeight <= 0) return false;
    name_ = name;
    path_ = fullPath;
    info_ = info;
    // The negated test also catches NaN, which a plain comparison with zero would let through;
    // getContentSize divides by this value.
    if (!(info_.density > 0)) info_.density = 1;
    return true;
}

Texture::~Texture() = default;

Texture::RendererData* Texture::getRendererData(const void* renderer) const {
    for (const auto& [owner, data] : rendererData_)
        if (owner == renderer) return data.get();
    return nullptr;
}

void Texture::setRendererData(const void* renderer, std::unique_ptr<RendererData> data) {
    for (auto& [owner, held] : rendererData_)
        if (owner == renderer) {
            // Destroys what this renderer stored before, so each renderer has at most one entry.
            held = std::move(data);
            return;
        }
    rendererData_.emplace_back(renderer, std::move(data));
}

Size Texture::getContentSize() const {
    return {static_cast<float>(info_.pixelWidth) / info_.density, static_cast<float>(info_.pixelHeight) / info_.density};
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* known = getTextureForKey(name)) return known;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        if (firstReportFor(name)) log("TextureCache", "no picture named \"%s\" in the search paths", name.c_str());
        return nullptr;
    }
    const std::optional<ImageInfo> info = readImageInfo(path);
    if (!info) {
        if (firstReportFor(name)) log("TextureCache", "\"%s\" is not a readable PNG or JPEG picture", path.c_str());
        return nullptr;
    }
    // Made without create() because the cache itself owns this reference. Until the map takes it
    // nobody else holds the object, so a failed init can delete it directly.
    auto* texture = new Texture();
    if (!texture->init(name, path, *info)) {
        delete texture;
        return nullptr;
    }
    textures_[name] = texture;  // the cache keeps the first reference
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference, so the release below frees the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<Texture*> TextureCache::texturesWantedAhead() const {
    std::vector<Texture*> wanted;
    for (const auto& [name, texture] : textures_)
        if (texture->isWantedAhead()) wanted.push_back(texture);
    return wanted;
}

void TextureCache::removeAllTextures() {
    // Gives up only the cache's references. A texture held elsewhere lives on, but the next
    // addImage of its name makes a second object.
    for (auto& [name, texture] : textures_) texture->release();
    textures_.clear();
}

PictureSet* PictureSet::create(const std::vector<std::string>& names) { return createAutoreleased<PictureSet>(names); }

bool PictureSet::init(const std::vector<std::string>& names) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const std::string& name : names) {
        Texture* texture = cache->addImage(name);
        if (!texture) continue;
        // A name listed twice is counted twice and also stored twice, so the destructor takes off
        // exactly what was added here.
        ++texture->wantedAhead_;
        textures_.emplace_back(texture);
    }
    return true;
}

PictureSet::~PictureSet() {
    // Runs while the references are still held; the vector lets go of them only after this body.
    for (RefPtr<Texture>& texture : textures_) --texture->wantedAhead_;
}

}  // namespace eng
