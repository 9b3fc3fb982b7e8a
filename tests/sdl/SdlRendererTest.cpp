// The software renderer draws the node tree where the engine placed it: these
// tests draw small scenes into surfaces and read the pixels back.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/platform/sdl/FrameCapture.h"
#include "engine/platform/sdl/PictureDecoding.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using sdltest::BLUE;
using sdltest::RED;
using sdltest::WHITE;

namespace {

// Builds small node trees, mostly from pictures written on the spot, draws them in software and
// compares pixels or bounding boxes with places worked out by hand. Nodes are placed in design
// points from the bottom-left while surface rows count from the top, so an expected row is flipped
// and then scaled. Tests of single frames go through draw(), which replaces the fixture's one
// surface; tests of what is kept between frames run their own SdlRenderer over that surface. The
// last two cover the list of pictures a first draw needs and decoding them ahead.
const Size DESIGN{200, 100};

class SdlRendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({dataDirectory()});
        // Left half red, right half blue: 60 x 30 pixels at 3x, a 20 x 10 point picture.
        sdltest::writePicture(dataDirectory() + "/halves.png", 60, 30, 3,
                              [](int x, int) { return x < 30 ? RED : BLUE; });
        root_ = Scene::create();
        // root_ is a plain pointer, so the fixture takes its own reference here and gives it back
        // in TearDown.
        root_->retain();
    }
    void TearDown() override {
        if (frame_) SDL_FreeSurface(frame_);
        root_->release();
        // Some label tests install an SdlPlatform; removing it here keeps it from reaching the
        // next test.
        Platform::install(nullptr);
        EngineTest::TearDown();
    }

    // The previous frame is freed first, so a surface returned by an earlier call must not be used
    // after this one. Take what is needed from it, such as its drawn area, before drawing again.
    SDL_Surface* draw(int width, int height) {
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = renderToSurface(root_, DESIGN, width, height);
        return frame_;
    }
    // Takes surface pixels counted from the top-left, not design points, and reads the latest
    // frame.
    Color4B at(int x, int y) const { return sdltest::pixelAt(frame_, x, y); }

    // A 10 x 2 point picture at (10, 10) in 3-pixel stripes at 3x: each point is one stripe.
    Sprite* addStripes() {
        sdltest::writePicture(dataDirectory() + "/stripes.png", 30, 6, 3,
                              [](int x, int) { return (x / 3) % 2 ? BLUE : RED; });
        Sprite* sprite = Sprite::create("stripes.png");
        // With the anchor at the bottom-left, the sprite covers x 10 to 19 and rows 88 and 89 of a
        // 200 x 100 output, since 100 - 10 - 2 = 88.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(10, 10);
        root_->addChild(sprite);
        return sprite;
    }

    Scene* root_ = nullptr;
    SDL_Surface* frame_ = nullptr;
};

// One placement and the box it should fill. The output's width and height are separate because
// each axis is scaled on its own.
struct PlacementCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    int outputWidth, outputHeight;
    SDL_Rect expected;  // output pixels, top-left origin
};

TEST_F(SdlRendererTest, PicturesLandWhereAnchorScaleRotationAndExactFitPutThem) {
    // The picture is 20 x 10 points at (50, 25) in a 200 x 100 design.
    const PlacementCase cases[] = {
        {"anchored at its centre, 2x output", {0.5f, 0.5f}, 1, 1, 0, 400, 200, {80, 140, 40, 20}},
        {"anchored at its bottom-left", {0, 0}, 1, 1, 0, 400, 200, {100, 130, 40, 20}},
        {"scaled 2 across, 0.5 down", {0.5f, 0.5f}, 2, 0.5f, 0, 400, 200, {60, 145, 80, 10}},
        {"turned a quarter", {0.5f, 0.5f}, 1, 1, 90, 400, 200, {90, 130, 20, 40}},
        {"window twice as wide only", {0.5f, 0.5f}, 1, 1, 0, 400, 100, {80, 70, 40, 10}},
        {"window of the design size", {0.5f, 0.5f}, 1, 1, 0, 200, 100, {40, 70, 20, 10}},
    };
    // In the first case the picture spans x 40 to 60 and y 20 to 30 in points, so at 2x it starts
    // at column 80 and row (100 - 30) * 2 = 140. Turned a quarter it spans x 45 to 55 and y 15 to
    // 35, which gives column 90, row 130 and a size of 20 x 40.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The drawn area is measured over the whole frame, so the previous case's sprite has to
        // go.
        root_->removeAllChildren();
        Sprite* sprite = Sprite::create("halves.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(50, 25);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        root_->addChild(sprite);
        ASSERT_NE(draw(c.outputWidth, c.outputHeight), nullptr);
        EXPECT_EQ(sdltest::drawnArea(frame_), c.expected);
    }
}

TEST_F(SdlRendererTest, TurningIsClockwiseAndFlippingMirrors) {
    Sprite* sprite = Sprite::create("halves.png");
    sprite->setPosition(50, 25);
    root_->addChild(sprite);

    sprite->setRotation(90);  // clockwise: the red left half goes to the top
    draw(400, 200);
    // The turned picture fills rows 130 to 169 with its colours meeting at row 150, so both
    // samples are four rows in from an end.
    EXPECT_EQ(at(100, 134), RED);
    EXPECT_EQ(at(100, 166), BLUE);

    sprite->setRotation(0);
    sprite->setFlippedX(true);
    draw(400, 200);
    // Unturned, the picture fills columns 80 to 119; the mirrored blue half now comes first.
    EXPECT_EQ(at(84, 150), BLUE);
    EXPECT_EQ(at(116, 150), RED);
}

TEST_F(SdlRendererTest, ThreeTimesArtShownAtOneTimesKeepsEveryPointsColour) {
    addStripes();
    draw(200, 100);  // one pixel per point
    for (int point = 0; point < 10; ++point) {
        SCOPED_TRACE(point);
        // Thirty picture pixels shrink to ten, so a pure colour here means that no neighbouring
        // stripe was mixed into the point.
        EXPECT_EQ(at(10 + point, 89), point % 2 ? BLUE : RED);
    }
    EXPECT_EQ(sdltest::drawnArea(frame_), (SDL_Rect{10, 88, 10, 2}));
}

TEST_F(SdlRendererTest, APictureScaledUpIsRemadeAtItsShownSizeOnceTheSizeHoldsStill) {
    Sprite* sprite = addStripes();
    // The surface is made by hand because the same renderer must draw several frames. Storing it
    // in frame_ lets at() read it and leaves freeing it to TearDown, after the SDL renderer is
    // gone.
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(frame_);
    {
        // The inner block ends this object's life before SDL_DestroyRenderer, so whatever it holds
        // from the SDL renderer is released while that still exists.
        SdlRenderer window(software, SdlRenderer::TextureKeeping::ON_ENGINE_TEXTURES);
        // Two pixels per point: pure stripes two pixels wide when made at that size.
        auto pureStripes = [this] {
            // At scale 2 the sprite covers columns 10 to 29 and rows 86 to 89, so pixels 0 and 1
            // must be red, 2 and 3 blue, and so on.
            for (int x = 0; x < 20; ++x)
                if (at(10 + x, 88) != ((x / 2) % 2 ? BLUE : RED)) return false;
            return true;
        };
        window.draw(root_, DESIGN);
        EXPECT_FALSE(window.wantsAnotherFrame());

        sprite->setScale(2);  // as in a zoom: the first frame at a new size stretches
        window.draw(root_, DESIGN);
        // Nothing in the scene will change again, so the renderer itself has to ask for the frame
        // that sharpens the picture.
        EXPECT_TRUE(window.wantsAnotherFrame());
        EXPECT_FALSE(pureStripes());

        // The size is the same as in the last frame, which is what allows the remake within this
        // draw.
        window.draw(root_, DESIGN);
        EXPECT_FALSE(window.wantsAnotherFrame());
        EXPECT_TRUE(pureStripes());
    }
    SDL_DestroyRenderer(software);
}

// A picture stretched to many sizes in one frame (a board's parts): every one is drawn.
TEST_F(SdlRendererTest, APictureShownAtManySizesInOneFrameIsDrawnAtEach) {
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(frame_);
    {
        SdlRenderer window(software, SdlRenderer::TextureKeeping::ON_ENGINE_TEXTURES);
        // Four different sizes come before the repeat, so the size made first is needed again
        // after three others in the same frame.
        const float scales[][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 1}};  // the first size again last
        for (int i = 0; i < 5; ++i) {
            Sprite* part = Sprite::create("halves.png");
            part->setAnchorPoint(Vec2(0, 0));
            part->setPosition(static_cast<float>(5 + 40 * i), 5);
            part->setScale(scales[i][0], scales[i][1]);
            root_->addChild(part);
        }
        window.draw(root_, DESIGN);
        // Parts start 40 points apart and are at most 40 wide, so they never overlap. The sample
        // is one pixel inside the left edge and row 93 is inside even the 10-point-high parts,
        // which fill rows 85 to 94.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(at(6 + 40 * i, 93), RED) << "part " << i;
    }
    SDL_DestroyRenderer(software);
}

// The window's renderer in idle time: a picture set's pictures are decoded
// before a frame shows them, and a zoomed picture at rest is remade sharp
// on a thread while the frames show it stretched.
TEST_F(SdlRendererTest, IdleTimeMakesASetsPicturesReadyAndAZoomedPictureSharp) {
    Sprite* sprite = addStripes();
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(frame_);
    {
        SdlRenderer window(software, SdlRenderer::TextureKeeping::ON_ENGINE_TEXTURES);
        std::atomic<int> wakeUps{0};
        // The callback only counts. The finished picture is taken in by a later prepareAhead call,
        // so each wait below is followed by one.
        window.setPreparingWhenIdle([&wakeUps] { ++wakeUps; });
        auto waitForWakeUp = [&wakeUps](int count) {
            // Waits at least five seconds before giving up. The result compares for equality, so a
            // wake-up too many fails as well.
            for (int i = 0; i < 5000 && wakeUps < count; ++i) SDL_Delay(1);
            return wakeUps == count;
        };
        auto pureStripes = [this] {
            for (int x = 0; x < 20; ++x)
                if (at(10 + x, 88) != ((x / 2) % 2 ? BLUE : RED)) return false;
            return true;
        };
        window.draw(root_, DESIGN);

        const std::string dialogFile = dataDirectory() + "/dialog.png";
        sdltest::writePicture(dialogFile, 30, 30, 3, [](int, int) { return BLUE; });
        RefPtr<PictureSet> dialogPictures = PictureSet::create({"dialog.png"});
        EXPECT_FALSE(window.prepareAhead(false));  // not idle: nothing starts
        EXPECT_TRUE(window.prepareAhead(true));
        ASSERT_TRUE(waitForWakeUp(1));
        EXPECT_FALSE(window.prepareAhead(true));  // taken in, nothing left to do
        std::filesystem::remove(dialogFile);      // the frame that opens the dialog reads no file
        Sprite* dialog = Sprite::create("dialog.png");
        // The file is already gone, so making the sprite must not need it either.
        ASSERT_NE(dialog, nullptr);
        dialog->setPosition(100, 50);
        root_->addChild(dialog);
        window.draw(root_, DESIGN);
        EXPECT_EQ(at(100, 50), BLUE);

        sprite->setScale(2);
        // The new size is first seen here, and the next draw finds it unchanged. Without idle
        // preparing that second draw would remake the picture itself; here it stays stretched and
        // no further frame is wanted.
        window.draw(root_, DESIGN);  // the zoom's last step
        window.draw(root_, DESIGN);  // at rest: stretched, the sharp one asked for
        EXPECT_FALSE(window.wantsAnotherFrame());
        EXPECT_FALSE(pureStripes());
        // Cleared now so that the flag checked below must have been raised by the preparing.
        Director::getInstance()->clearNeedsRedraw();
        EXPECT_TRUE(window.prepareAhead(true));
        ASSERT_TRUE(waitForWakeUp(2));
        // Takes in the sharp picture and asks for a redraw, since the frame on show still has the
        // stretched one.
        window.prepareAhead(true);
        EXPECT_TRUE(Director::getInstance()->needsRedraw());
        window.draw(root_, DESIGN);
        EXPECT_TRUE(pureStripes());
    }
    SDL_DestroyRenderer(software);
}

TEST_F(SdlRendererTest, ColourAndOpacityTintPicturesAndLayers) {
    sdltest::writePicture(dataDirectory() + "/white.png", 10, 10, 1, [](int, int) { return WHITE; });
    Sprite* tinted = Sprite::create("white.png");
    tinted->setPosition(20, 50);
    // The colour multiplies the picture's own, so white becomes pure green.
    tinted->setColor(Color3B{0, 255, 0});
    root_->addChild(tinted);

    Node* faded = Node::create();  // the opacity of a parent carries to its children
    faded->setOpacity(128);
    Sprite* halfSeen = Sprite::create("white.png");
    halfSeen->setPosition(60, 50);
    faded->addChild(halfSeen);
    root_->addChild(faded);

    LayerColor* layer = LayerColor::create(Color4B{0, 0, 255, 255}, 50, 20);
    layer->setPosition(100, 10);
    root_->addChild(layer);

    draw(200, 100);
    EXPECT_EQ(at(20, 50), (Color4B{0, 255, 0, 255}));
    const Color4B half = at(60, 50);
    // White at opacity 128 over black gives 255 * 128 / 255 = 128; the margin of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
    // The layer is placed by its bottom-left corner and fills columns 100 to 149 and rows 70 to
    // 89. Row 69 is just above it and column 151 just past its right side.
    EXPECT_EQ(at(125, 80), BLUE);
    EXPECT_TRUE(sdltest::isBlack(at(125, 69)));
    EXPECT_TRUE(sdltest::isBlack(at(151, 80)));
}

TEST_F(SdlRendererTest, SystemLabelsDrawTheirTextInsideTheirBox) {
    Platform::install(std::make_unique<SdlPlatform>());
    Label* label = Label::createWithSystemFont("Hello", "Arial", 20);
    label->setPosition(100, 50);
    label->setTextColor(Color4B{255, 0, 0, 255});
    root_->addChild(label);
    draw(200, 100);

    const SDL_Rect text = sdltest::drawnArea(frame_);
    const Size box = label->getContentSize();
    ASSERT_GT(text.w, 20);
    EXPECT_NEAR(text.x + text.w / 2.0, 100, 2);
    // The label is centred in a design of height 100 at one pixel per point, so the same bounds
    // hold whichever way y counts. One pixel of slack covers partly lit edges.
    EXPECT_GE(text.x, 100 - box.width / 2 - 1);
    EXPECT_LE(text.x + text.w, 100 + box.width / 2 + 1);
    EXPECT_GE(text.y, 50 - box.height / 2 - 1);
    EXPECT_LE(text.y + text.h, 50 + box.height / 2 + 1);
    // Red only: white glyphs tinted by the text colour.
    bool sawRed = false;
    for (int y = text.y; y < text.y + text.h; ++y)
        for (int x = text.x; x < text.x + text.w; ++x) {
            const Color4B c = at(x, y);
            // This holds for the soft glyph edges too: over black they fade in red alone.
            EXPECT_LT(c.g + c.b, 4);
            sawRed = sawRed || c.r > 200;
        }
    EXPECT_TRUE(sawRed);
}

TEST_F(SdlRendererTest, DimensionsBoxAlignsWrapsAndCutsText) {
    Platform::install(std::make_unique<SdlPlatform>());
    Label* corner = Label::createWithSystemFont("OK", "Arial Bold", 16, Size(180, 80), TextHAlignment::RIGHT,
                                                TextVAlignment::BOTTOM);
    corner->setPosition(100, 50);  // the box spans x 10..190, rows 10..90
    root_->addChild(corner);
    draw(200, 100);
    SDL_Rect text = sdltest::drawnArea(frame_);
    EXPECT_GT(text.x, 150);
    EXPECT_NEAR(text.x + text.w, 190, 3);
    EXPECT_NEAR(text.y + text.h, 90, 6);  // the glyphs sit on the baseline, above the descent

    // Only the second label may be left, as the drawn area covers everything in the frame.
    corner->removeFromParent();
    // A height of 0 sets no limit, so the text wraps at 60 points, columns 70 to 130, and grows
    // downwards by as many lines as it needs.
    Label* wrapped = Label::createWithSystemFont("one two three four five six", "Arial", 12, Size(60, 0),
                                                 TextHAlignment::LEFT, TextVAlignment::TOP);
    wrapped->setPosition(100, 50);
    root_->addChild(wrapped);
    draw(200, 100);
    text = sdltest::drawnArea(frame_);
    EXPECT_GE(text.x, 70);
    EXPECT_LE(text.x + text.w, 130);
    EXPECT_GT(text.h, 3 * 12);  // at least three lines

    // The box is still centred at 50, so a height of 20 leaves rows 40 to 60.
    wrapped->setDimensions(60, 20);  // one line fits; the rest is cut
    draw(200, 100);
    text = sdltest::drawnArea(frame_);
    EXPECT_GE(text.y, 40);
    EXPECT_LE(text.y + text.h, 60);
}

TEST_F(SdlRendererTest, LabelsAreRenderedAtTheOutputsDensity) {
    Platform::install(std::make_unique<SdlPlatform>());
    Label* label = Label::createWithSystemFont("Hg", "Arial", 20);
    label->setPosition(100, 50);
    root_->addChild(label);
    // The area is taken as a value before the next draw() frees this surface.
    const SDL_Rect small = sdltest::drawnArea(draw(200, 100));
    const SDL_Rect large = sdltest::drawnArea(draw(400, 200));
    EXPECT_NEAR(large.h, 2 * small.h, 4);  // hinting rounds each size's ascent
    // Crisp at 2x: the glyph stems have fully lit pixels, not a stretched blur.
    int fullyLit = 0;
    // The comparison adds 1 for each pixel at full brightness and 0 for the rest.
    for (int y = large.y; y < large.y + large.h; ++y)
        for (int x = large.x; x < large.x + large.w; ++x) fullyLit += at(x, y).r == 255;
    EXPECT_GT(fullyLit, 80);
}

TEST_F(SdlRendererTest, BitmapFontLabelsDrawEachGlyphFromItsPage) {
    // A page of two 10 x 10 glyphs: "A" red, "B" blue.
    sdltest::writePicture(dataDirectory() + "/digits.png", 20, 10, 1,
                          [](int x, int) { return x < 10 ? RED : BLUE; });
    // The stream is a temporary that closes at the end of the statement, so the font file is
    // complete before the label reads it.
    std::ofstream(dataDirectory() + "/digits.fnt")
        << "info face=\"t\" size=10\ncommon lineHeight=10 base=8 scaleW=20 scaleH=10 pages=1\n"
           "page id=0 file=\"digits.png\"\nchars count=2\n"
           "char id=65 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n"
           "char id=66 x=10 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    BMFontLabel* label = BMFontLabel::create("AB", "digits.fnt");
    ASSERT_NE(label->getFont(), nullptr);
    label->setPosition(100, 50);  // 24 x 10 points: x 88..112
    root_->addChild(label);
    draw(200, 100);
    // Each glyph is 10 wide but advances 12: A fills columns 88 to 97, B 100 to 109. The drawn
    // width is therefore 22, not 24, and column 99 falls in the gap.
    EXPECT_EQ(sdltest::drawnArea(frame_), (SDL_Rect{88, 45, 22, 10}));
    EXPECT_EQ(at(93, 50), RED);
    EXPECT_EQ(at(105, 50), BLUE);
    EXPECT_TRUE(sdltest::isBlack(at(99, 50)));
}

TEST_F(SdlRendererTest, AMissingOrBrokenPictureDrawsNothingAndTheRestStillDraws) {
    // The length is passed because the text contains zero bytes, at which a plain C string would
    // end.
    std::ofstream(dataDirectory() + "/broken.png") << std::string("\x89PNG\r\n\x1a\n\0\0\0\0", 12);  // cut short
    // The size is given by hand, so the sprite can be made and placed although its file cannot be
    // decoded; the failure then shows up while drawing.
    Texture* broken = Texture::create("broken.png", dataDirectory() + "/broken.png", ImageInfo{10, 10, 1});
    Sprite* bad = Sprite::createWithTexture(broken);
    bad->setPosition(20, 20);
    root_->addChild(bad);
    Sprite* good = Sprite::create("halves.png");
    good->setPosition(50, 25);
    root_->addChild(good);
    testing::internal::CaptureStderr();
    draw(400, 200);
    draw(400, 200);
    const std::string said = testing::internal::GetCapturedStderr();
    // Had the broken picture drawn anything at (20, 20), the area would reach further left than
    // column 80.
    EXPECT_EQ(sdltest::drawnArea(frame_), (SDL_Rect{80, 140, 40, 20}));
    EXPECT_NE(said.find("broken.png"), std::string::npos);
    EXPECT_EQ(said.find("broken.png"), said.rfind("broken.png")) << "said once, not every frame";
}

TEST_F(SdlRendererTest, FirstDrawPicturesNameEachNewPictureOnceAtTheSizeTheDrawMakesIt) {
    addStripes();
    Sprite* big = Sprite::create("halves.png");
    big->setScale(2);
    root_->addChild(big);
    root_->addChild(Sprite::create("halves.png"));  // the same picture, shown again
    root_->addChild(Label::createWithSystemFont("text", "Arial", 12));
    struct Case {
        Size output;
        int stripesWidth, stripesHeight, halvesWidth, halvesHeight;
    };
    // The 20 x 10 point picture at scale 2 is 40 x 20 points. An output of 400 x 100 doubles only
    // the width, giving 80 x 20 pixels, and the stripes go from 10 x 2 to 20 x 2.
    for (const Case& c : {Case{{200, 100}, 10, 2, 40, 20}, Case{{400, 200}, 20, 4, 80, 40},
                          Case{{400, 100}, 20, 2, 80, 20}}) {
        SCOPED_TRACE(c.output.width);
        const std::vector<PictureJob> jobs = SdlRenderer::firstDrawPictures(root_, DESIGN, c.output);
        // Neither the second halves sprite nor the label adds a job, and the shared picture keeps
        // its scale-2 size although the later sprite shows it smaller.
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_EQ(jobs[0].path, dataDirectory() + "/stripes.png");
        EXPECT_EQ(jobs[0].width, c.stripesWidth);
        EXPECT_EQ(jobs[0].height, c.stripesHeight);
        EXPECT_EQ(jobs[1].path, dataDirectory() + "/halves.png");
        EXPECT_EQ(jobs[1].width, c.halvesWidth);
        EXPECT_EQ(jobs[1].height, c.halvesHeight);
    }
}

TEST_F(SdlRendererTest, TheFirstDrawTakesPicturesDecodedAheadAndRemakesAWrongGuess) {
    addStripes();
    Sprite* halves = Sprite::create("halves.png");
    halves->setPosition(50, 25);
    root_->addChild(halves);
    // The second guess prepares the stripes at 10 x 2 pixels where the draw needs 20 x 4; using
    // them as they are would not give sharp stripes.
    for (const Size guess : {Size(400, 200), Size(200, 100)}) {  // right, then half the size
        SCOPED_TRACE(guess.width);
        decodePicturesAhead(SdlRenderer::firstDrawPictures(root_, DESIGN, guess));
        draw(400, 200);
        // The draw leaves nothing waiting from the decoding ahead, even when the guessed size was
        // wrong.
        EXPECT_FALSE(picturesDecodingAhead());
        // At 2x a point is two pixels wide, so point 0 fills columns 20 and 21 and the second of
        // them is read. Row 177 is within the stripes' rows 176 to 179.
        for (int point = 0; point < 10; ++point) EXPECT_EQ(at(21 + 2 * point, 177), point % 2 ? BLUE : RED) << point;
        EXPECT_EQ(at(85, 150), RED);
        EXPECT_EQ(at(115, 150), BLUE);
        EXPECT_TRUE(sdltest::isBlack(at(79, 150)));
        EXPECT_TRUE(sdltest::isBlack(at(121, 150)));
    }
}

}  // namespace
