// The generated resources: every picture, font and sound the game asks for by
// name is found through the game's search paths, pictures carry the density
// that gives them their content size, the bitmap font and its page load, and
// the music loop has its exact length recorded for gapless playback.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/text/BMFont.h"
#include "menus/GameCatalogue.h"

namespace {

namespace fs = std::filesystem;

const std::string ROOT = SOLITAIRE_RESOURCE_DIR;

// Suit and rank are joined without a separator: suit 1 rank 2 is "c12.png", suit 4 rank 14 is
// "c414.png". The suit is a single digit, so no two of the 52 names collide.
std::vector<std::string> cardFaces() {
    std::vector<std::string> names;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) names.push_back("c" + std::to_string(suit) + std::to_string(rank) + ".png");
    return names;
}

std::vector<std::string> cardBacks() {
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) names.push_back("cardback" + std::to_string(i) + ".png");
    return names;
}

// Every name the game code asks for. The screens of the online service format
// theirs with "leaderboard/"; the music is played from "sfx/".
std::vector<std::string> namesTheGameAsksFor() {
    std::vector<std::string> names = {
        // Table, cards and score bubbles.
        "landscapebg.jpg", "scorebordbg.png", "timepoint.png", "movescore.png", "pausegame.png", "undo.png",
        "help.png", "help1.png", "cardplace.png", "nocard1.png", "cardlayer.png", "chatnoti.png", "addbutton.png",
        "handland.png", "plus5.png", "plus10.png", "plus15.png", "plus75.png", "minus5.png", "minus10.png",
        "minus15.png", "minus75.png",
        // Splash.
        "loadingbg.png", "loading1.png", "loading2.png", "loading3.png", "loading4.png",
        // Dialogs.
        "popautocomplete.png", "popbg.png", "popexit.png", "popcompleted.png", "ok.png", "yes.png", "no.png",
        "restartnewgame.png", "gotomenu.png", "cancelbutton.png", "star.png",
        // Main menu.
        "basicsoli.png", "vegassoli.png", "freesoli.png", "spidersoli.png", "pyramidsoli11.png", "tripeakssoli.png",
        "soli_hearts.png", "ticketcheck.png", "leaderbord.png", "moregame.png", "menuringbutton.png", "menuring.png",
        "sound.png", "sounddisabled.png", "music.png", "musidisabled.png", "setting.png", "share.png", "left.png",
        "right.png", "tripeaksbanner.png", "pyramidbanner.png", "heartsbanner.png",
        // Settings.
        "popupbg.png", "close.png", "closepressed.png", "gui/chekbox.png", "gui/chekboxnonfocus.png",
        "gui/Trackslider.png", "gui/Progressslider.png", "gui/Thumbslider.png", "cardblockoff.png", "cardblockon.png",
        "gui/consent.png",
        // Cross-promotion and more games.
        "crossadmain1.png", "adclose1.png", "adbar1.png", "crossad1.png", "crossad2.png", "crossad3.png",
        "crossad4.png", "games/gamebase.png", "leaderboard/btexit.png", "leaderboard/btclose.png",
        "leaderboard/btcancel.png", "leaderboard/btprivacy.png",
        // Leaderboard and account panels.
        "leaderboard/bg.png", "leaderboard/board.png", "leaderboard/button1.png", "leaderboard/button3.png",
        "leaderboard/button4.png", "leaderboard/buttondisabled1.png", "leaderboard/buttonfocus1.png",
        "leaderboard/buttonfocus4.png", "leaderboard/editbox1.png", "leaderboard/header.png",
        "leaderboard/leaderlogo.png", "leaderboard/liststripe1.png", "leaderboard/liststripe2.png",
        "leaderboard/loginbg.png", "leaderboard/pause.png", "leaderboard/popupheader.png",
        // Fonts and music.
        "fonts/fnt.fnt", "fonts/advertregular.ttf", "sfx/soli.mp3"};
    // Adds the 52 faces and 5 backs to the fixed names.
    for (const auto& list : {cardFaces(), cardBacks()}) names.insert(names.end(), list.begin(), list.end());
    return names;
}

// The comparison is case-sensitive and keeps the dot, so the fonts and the music in the list are
// not treated as pictures.
bool isPicture(const std::string& name) {
    const std::string ext = fs::path(name).extension().string();
    return ext == ".png" || ext == ".jpg";
}

// A file that cannot be opened gives an empty string rather than an error, so callers find out
// through their own size or content checks.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The caller must make sure that four bytes exist from `at`. The casts to unsigned char stop bytes
// of 0x80 and above from being sign-extended into the higher bits. The bytes 00 00 0B B8 give
// 3000.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// The pHYs chunk of a PNG in pixels per metre, if it has one before its image data.
std::optional<std::uint32_t> pngPixelsPerMetre(const std::string& path) {
    const std::string png = readFile(path);
    // Chunks start after the 8-byte PNG signature. Each has a 4-byte length, a 4-byte type, its
    // data and a 4-byte checksum, and the loop needs the first 8 of those bytes to go on.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IDAT" || type == "IEND") return std::nullopt;
        // The data begins at `at` + 8 with the horizontal and vertical densities, 4 bytes each,
        // then a unit byte at `at` + 16, where 1 means metres. Any other unit is passed over, and
        // the horizontal value is the one returned.
        if (type == "pHYs" && length == 9 && at + 17 <= png.size() && png[at + 16] == 1) return bigEndian(png, at + 8);
        // The 12 covers length, type and checksum. An IHDR chunk at 8 with 13 data bytes puts the
        // next chunk at 33.
        at += 12 + length;
    }
    return std::nullopt;
}

// Points the shared file lookup at the generated resources for each test and resets it afterwards,
// so that these roots and search paths do not carry over into other tests.
class ArtManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = eng::FileUtils::getInstance();
        files->setResourceRoots({ROOT});
        files->setSearchPaths({"ads1", "gfx", "fonts"});
    }
    void TearDown() override { files->reset(); }

    // Fatal assertions cannot be used in a function that returns a value, so a bad picture is
    // recorded as a failure and a default ImageInfo comes back. The calling test then goes on with
    // its remaining names.
    eng::ImageInfo infoOf(const std::string& name) {
        const std::string path = files->fullPathForFilename(name);
        std::optional<eng::ImageInfo> info = eng::readImageInfo(path);
        EXPECT_TRUE(info) << name << " at " << path << " is not a picture";
        return info.value_or(eng::ImageInfo{});
    }

    eng::FileUtils* files = nullptr;
};

// Checks both directions: each manifest line must be a file on disk, and each name the game uses
// must resolve to a file that the manifest lists.
TEST_F(ArtManifestTest, EveryNameTheGameAsksForIsFoundAndListed) {
    std::set<std::string> listed;
    std::ifstream manifest(ROOT + "/manifest.txt");
    ASSERT_TRUE(manifest) << "no manifest in " << ROOT;
    for (std::string line; std::getline(manifest, line);) {
        EXPECT_TRUE(fs::is_regular_file(ROOT + "/" + line)) << "listed but missing: " << line;
        listed.insert(line);
    }
    for (const std::string& name : namesTheGameAsksFor()) {
        const std::string path = files->fullPathForFilename(name);
        ASSERT_FALSE(path.empty()) << name << " is not found through the search paths";
        // The lookup gives a full path while the manifest holds paths relative to the root, so the
        // path is made relative before the two are compared.
        EXPECT_TRUE(listed.count(fs::relative(path, ROOT).string())) << name << " is not in the manifest";
        if (isPicture(name)) infoOf(name);
    }
}

// The more-games screens show an icon per entry of the shipped catalogue: a
// title added there without its picture would show an empty tile.
TEST_F(ArtManifestTest, EveryIconOfTheShippedCatalogueIsFound) {
    const GameCatalogue catalogue = loadGameCatalogue();
    // Without this check an empty catalogue would skip the loop and let the test pass.
    ASSERT_FALSE(catalogue.games.empty()) << gameCatalogueFile << " lists no games";
    for (const CatalogueEntry& game : catalogue.games) {
        SCOPED_TRACE(game.title);
        ASSERT_FALSE(files->fullPathForFilename(game.icon).empty()) << game.icon << " is not found through the search paths";
        infoOf(game.icon);
    }
}

// Content size is pixels divided by density, so a sharp card of 70 x 98 points has to be 210 x 294
// pixels at density 3. Pictures that are not sharp must have the same point size as listed but a
// density below 3.
TEST_F(ArtManifestTest, PicturesCarryTheirDensity) {
    struct Expected {
        std::string name;
        float width, height;  // content size in points
        bool sharp;           // drawn at 3x
    };
    std::vector<Expected> expected = {
        {"cardplace.png", 70, 98, true},     {"nocard1.png", 70, 98, true},    {"cardlayer.png", 70, 98, true},
        {"landscapebg.jpg", 1280, 800, false}, {"loadingbg.png", 1280, 800, false}, {"popbg.png", 723, 533, true},
        {"menuring.png", 432, 240, true},    {"leaderboard/pause.png", 1280, 800, false}};
    for (const auto& list : {cardFaces(), cardBacks()})
        for (const std::string& name : list) expected.push_back({name, 70, 98, true});
    for (const Expected& e : expected) {
        const eng::ImageInfo info = infoOf(e.name);
        EXPECT_FLOAT_EQ(info.pixelWidth / info.density, e.width) << e.name;
        EXPECT_FLOAT_EQ(info.pixelHeight / info.density, e.height) << e.name;
        if (e.sharp) {
            EXPECT_FLOAT_EQ(info.density, 3.0f) << e.name;
        } else {
            EXPECT_LT(info.density, 3.0f) << e.name << ": a large smooth background is kept small";
        }
    }
    // Every PNG states its density, so none is shown at its pixel size by accident.
    for (const auto& entry : fs::recursive_directory_iterator(ROOT)) {
        // Walks the whole resource tree, so PNGs that are absent from the name list are checked
        // too. JPEG files have no pHYs chunk and are skipped.
        if (entry.path().extension() != ".png") continue;
        const std::optional<std::uint32_t> ppm = pngPixelsPerMetre(entry.path().string());
        ASSERT_TRUE(ppm) << entry.path() << " has no pHYs chunk";
        // 1000 pixels per metre is about 25 per inch, so a zero or tiny density fails here even
        // though the chunk exists.
        EXPECT_GT(*ppm, 1000u) << entry.path();
    }
}

TEST_F(ArtManifestTest, BitmapFontLoadsWithItsPage) {
    const std::optional<std::string> text = files->getStringFromFile("fonts/fnt.fnt");
    ASSERT_TRUE(text);
    std::string error;
    const std::optional<eng::BMFont> font = eng::BMFont::parse(*text, &error);
    ASSERT_TRUE(font) << error;
    ASSERT_EQ(font->pages.size(), 1u);

    // The font names its page relative to its own directory, so the path is built from where the
    // .fnt file was found.
    const std::string page = fs::path(files->fullPathForFilename("fonts/fnt.fnt")).parent_path().string() + "/" +
                             font->pages.begin()->second;
    const std::optional<eng::ImageInfo> info = eng::readImageInfo(page);
    ASSERT_TRUE(info) << page;
    EXPECT_FLOAT_EQ(info->density, 3.0f);
    // Glyph rectangles are given in page pixels, so the picture must be exactly as large as the
    // font says, or glyphs would be cut from the wrong places.
    EXPECT_EQ(info->pixelWidth, font->scaleW);
    EXPECT_EQ(info->pixelHeight, font->scaleH);

    const std::string wanted = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,:;!?'\"-+()%/";
    for (char c : wanted) {
        auto glyph = font->glyphs.find(static_cast<unsigned char>(c));
        ASSERT_NE(glyph, font->glyphs.end()) << "no glyph for '" << c << "'";
        const eng::BMGlyph& g = glyph->second;
        EXPECT_GT(g.xadvance, 0) << c;
        EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= font->scaleW && g.y + g.height <= font->scaleH)
            << "glyph '" << c << "' lies outside the page";
        // A space may have an empty rectangle, but the check above still requires it to advance
        // the pen.
        if (c != ' ') {
            EXPECT_GT(g.width * g.height, 0) << c;
        }
    }
    // Sized in points through the page's density, as the game shows it.
    eng::BMFont withDensity = *font;
    // The parsed font does not take its density from the page here, so a copy is given it before
    // measuring. At density 3 the text height must come out as a third of the line height.
    withDensity.density = info->density;
    const eng::Size credits = withDensity.measure("2000");
    EXPECT_NEAR(credits.height, font->lineHeight / 3.0f, 0.01f);
    EXPECT_GT(credits.width, 40.0f);
    EXPECT_LT(credits.width, 120.0f);
}

TEST_F(ArtManifestTest, MusicLoopRecordsItsExactLength) {
    const std::string mp3 = readFile(files->fullPathForFilename("sfx/soli.mp3"));
    // Also catches a missing file, which reads as empty, before the header bytes are indexed.
    ASSERT_GT(mp3.size(), 100000u);
    // An MPEG-1 layer III frame header, then the Xing/Info tag of the encoder
    // with the frame count and the encoder's delay and padding.
    ASSERT_EQ(static_cast<unsigned char>(mp3[0]), 0xFF);
    // The mask drops the lowest bit, which tells whether a checksum follows the header, so both
    // 0xFA and 0xFB are accepted.
    ASSERT_EQ(static_cast<unsigned char>(mp3[1]) & 0xFE, 0xFA);
    // Encoders write "Xing" or "Info" for the same layout. A failed find gives npos, which is not
    // below 64, so the search falls through to "Info". The limit of 64 keeps a chance match deep
    // in the audio data from counting.
    const std::size_t tag = mp3.find("Xing") < 64 ? mp3.find("Xing") : mp3.find("Info");
    ASSERT_LT(tag, 64u) << "no Xing/Info tag in the first frame";
    const std::uint32_t flags = bigEndian(mp3, tag + 4);
    ASSERT_TRUE(flags & 1) << "the tag has no frame count";
    const std::uint32_t frames = bigEndian(mp3, tag + 8);
    // The fields after the flags are optional, so the offset depends on the flag bits: frame count
    // (required above), byte count, a 100-byte seek table and a quality value. With all four
    // present the encoder's tag starts 120 bytes after the Xing/Info tag.
    std::size_t at = tag + 12 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    ASSERT_EQ(mp3.substr(at, 4), "LAME");
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(mp3[at + 21 + i])); };
    // Two 12-bit numbers are packed into three bytes. The bytes 24 04 C8 give a delay of 0x240 =
    // 576 and a padding of 0x4C8 = 1224.
    const unsigned delay = (byte(0) << 4) | (byte(1) >> 4), padding = ((byte(1) & 0x0F) << 8) | byte(2);
    // An MPEG-1 layer III frame holds 1152 samples. For example, 1150 frames with a delay of 576
    // and a padding of 1224 leave 1324800 - 1800 = 1323000 samples, which is 30 s at 44100 Hz.
    const long samples = static_cast<long>(frames) * 1152 - delay - padding;
    EXPECT_EQ(samples, 30L * 44100) << "the loop is not exactly 30 s, so it would not join up";
}

#ifdef ARTGEN_PROGRAM
TEST_F(ArtManifestTest, ArtgenWritesTheSameBytesAgain) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Leftovers under the same name are removed before the program runs.
    const fs::path again = fs::temp_directory_path() / ("artgen-again-" + std::to_string(::getpid()));
    fs::remove_all(again);
    const std::string command = std::string(ARTGEN_PROGRAM) + " --out '" + again.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream manifest(ROOT + "/manifest.txt");
    int compared = 0;
    // Contents are compared inside EXPECT_TRUE, so a mismatch reports the file's name instead of
    // printing two binary files.
    for (std::string line; std::getline(manifest, line); ++compared)
        EXPECT_TRUE(readFile(ROOT + "/" + line) == readFile((again / line).string())) << line << " differs";
    // The loop follows the shipped manifest, so a file that is listed only in the new one would be
    // noticed here.
    EXPECT_EQ(readFile(ROOT + "/manifest.txt"), readFile((again / "manifest.txt").string()));
    // Keeps an empty or shortened manifest from passing with little or nothing compared.
    EXPECT_GT(compared, 150);
    fs::remove_all(again);
}
#endif

}  // namespace
