/*
 * Checks the reading of picture size and density from PNG and JPEG headers, and the texture cache
 * built on it. The header tests write made-up bytes to a real file, since the reader takes a path,
 * and cover good headers, every shortened form of them, and garbage. The cache tests reuse that
 * temporary directory as the resource root and look at what the cache keeps, reports and drops.
 * Density is the resolution over 72 dpi, or 1 where the file gives no usable resolution.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDirectory.h"

namespace {

using eng::ImageInfo;
using eng::readImageInfo;

struct InfoCase {
    const char* what;
    std::string bytes;
    int width, height;
    float density;
};

class ImageInfoTest : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a result has to be read before the next picture is
    // written.
    std::optional<ImageInfo> infoOf(const std::string& bytes) { return readImageInfo(dir.write("picture", bytes)); }
    TempDirectory dir;
};

TEST_F(ImageInfoTest, ReadsSizeAndDensityFromPngAndJpegHeaders) {
    // PNG stores pixels per metre: 8504 x 0.0254 is 216 dpi, and 216 / 72 is 3. JPEG unit 1 is per
    // inch and unit 2 per centimetre; 85 x 2.54 is 215.9 dpi, or 2.9986, so the reader has to
    // round to give 3. Unit 0 is just an aspect ratio and leaves the density at 1.
    const InfoCase cases[] = {
        {"PNG at 216 dpi", fixtures::png(210, 294, 8504), 210, 294, 3},
        {"PNG at 144 dpi", fixtures::png(20, 10, 5669), 20, 10, 2},
        {"PNG at 72 dpi", fixtures::png(20, 10, 2835), 20, 10, 1},
        {"PNG without pHYs", fixtures::png(64, 32), 64, 32, 1},
        {"PNG pHYs with aspect ratio only", fixtures::png(64, 32, 8504, 0), 64, 32, 1},
        {"JPEG at 216 dpi", fixtures::jpeg(300, 150, 1, 216), 300, 150, 3},
        {"JPEG at 85 dots per cm", fixtures::jpeg(300, 150, 2, 85), 300, 150, 3},
        {"JPEG with aspect ratio only", fixtures::jpeg(300, 150, 0, 216), 300, 150, 1},
        {"JPEG without JFIF", fixtures::jpeg(640, 480), 640, 480, 1},
        {"progressive JPEG", fixtures::jpeg(33, 44, 1, 144, 0xC2), 33, 44, 2},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ImageInfo> info = infoOf(c.bytes);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pixelWidth, c.width);
        EXPECT_EQ(info->pixelHeight, c.height);
        EXPECT_FLOAT_EQ(info->density, c.density);
    }
}

// Every prefix of a good file is either too short to know (nullopt) or gives
// the whole file's answer; under the sanitizers this also proves no read
// goes past what is there.
TEST_F(ImageInfoTest, TruncatedFilesGiveNothingOrTheRightAnswer) {
    for (const std::string& whole : {fixtures::png(210, 294, 8504), fixtures::jpeg(300, 150, 1, 216)}) {
        const std::optional<ImageInfo> full = infoOf(whole);
        ASSERT_TRUE(full.has_value());
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            const std::optional<ImageInfo> info = infoOf(whole.substr(0, length));
            // A PNG has 8 bytes of signature and then a 25-byte IHDR chunk (length 4, type 4, data
            // 13, checksum 4), so it takes 33 bytes to hold the size complete.
            if (length < 33) {
                EXPECT_FALSE(info.has_value());  // the size is not there yet
            }
            if (info) {
                EXPECT_EQ(info->pixelWidth, full->pixelWidth);
                EXPECT_EQ(info->pixelHeight, full->pixelHeight);
                // Both files have density 3, so a reader that meets the end before the density and
                // answers 1 fails here; it has to give nothing.
                EXPECT_EQ(info->density, full->density);
            }
        }
    }
}

TEST_F(ImageInfoTest, GarbageIsNoPicture) {
    std::string lyingChunk = fixtures::png(10, 10);
    // Byte 33 is the first after signature and IHDR, where the next chunk's length stands.
    // 0xFFFFFFF0 added to a 32-bit position would wrap round, so the reader must not trust it.
    lyingChunk.replace(33, 4, "\xFF\xFF\xFF\xF0");  // the chunk after IHDR claims 4 GB
    std::string zeroLengthSegment = fixtures::jpeg(10, 10);
    // Bytes 4 and 5 hold the length of the first segment, after two markers of two bytes. That
    // length counts itself, so 2 is the smallest valid value, and 0 would not lead past the
    // segment. The explicit count keeps the zero bytes in the string.
    zeroLengthSegment.replace(4, 2, std::string("\x00\x00", 2));
    std::string noise;
    // A fixed seed gives the same noise on every run, so a failure can be repeated. The system
    // source is put back afterwards for the other tests.
    eng::random::seed(7);
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>(eng::arc4random());
    eng::random::useSystemSource();

    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"text", "hello, this is not a picture"},
        {"noise", noise},
        {"noise after a PNG signature", std::string("\x89PNG\r\n\x1a\n", 8) + noise},
        {"noise after a JPEG start", "\xFF\xD8" + noise},
        {"PNG of width 0", fixtures::png(0, 10)},
        {"JPEG of height 0", fixtures::jpeg(10, 0)},
        {"PNG chunk longer than the file", lyingChunk},
        {"JPEG segment of length 0", zeroLengthSegment},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(infoOf(bytes).has_value());
    }
    EXPECT_FALSE(readImageInfo(dir.file("does-not-exist.png")).has_value());
    EXPECT_FALSE(readImageInfo(dir.path()).has_value());  // a directory
}

class TextureCacheTest : public ImageInfoTest {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setResourceRoots({dir.path()});
        // With no search paths, names are looked up straight under the temporary directory.
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
    void TearDown() override { eng::FileUtils::getInstance()->reset(); }
    // A new cache for each test, so counts start at zero and no earlier failed name is remembered.
    eng::TextureCache cache;
};

TEST_F(TextureCacheTest, ContentSizeIsPixelsOverDensity) {
    dir.write("gfx/card.png", fixtures::png(210, 294, 8504));
    eng::Texture* card = cache.addImage("gfx/card.png");
    ASSERT_NE(card, nullptr);
    // 210 / 3 is 70 and 294 / 3 is 98; the pixel width below stays undivided.
    EXPECT_EQ(card->getContentSize(), eng::Size(70, 98));
    EXPECT_EQ(card->getPixelWidth(), 210);
    // Asking again returns the same object, found by the name it was first asked for.
    EXPECT_EQ(cache.addImage("gfx/card.png"), card);
    EXPECT_EQ(cache.getTextureForKey("gfx/card.png"), card);
}

TEST_F(TextureCacheTest, AMissingOrBrokenPictureIsReportedOncePerName) {
    dir.write("broken.png", "not a picture");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();

    auto occurrences = [&](const std::string& word) {
        std::size_t count = 0;
        for (std::size_t at = messages.find(word); at != std::string::npos; at = messages.find(word, at + 1)) ++count;
        return count;
    };
    // Two requests leave one mention, so the cache remembers the failure, and the message itself
    // has the name just once.
    EXPECT_EQ(occurrences("missing.png"), 1u) << messages;
    EXPECT_EQ(occurrences("broken.png"), 1u) << messages;
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNothingElseHolds) {
    dir.write("held.png", fixtures::png(4, 4));
    dir.write("unused.png", fixtures::png(4, 4));
    // The RefPtr is a second holder beside the cache. The other texture's returned pointer is
    // dropped, which leaves it to the cache alone.
    eng::RefPtr<eng::Texture> held = cache.addImage("held.png");
    cache.addImage("unused.png");

    cache.removeUnusedTextures();

    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.getTextureForKey("held.png"), held.get());
    // A lookup by key does not load: the file still exists, yet the answer is null.
    EXPECT_EQ(cache.getTextureForKey("unused.png"), nullptr);
}

}  // namespace
