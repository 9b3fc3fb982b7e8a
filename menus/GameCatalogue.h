#pragma once
// The other titles the promotion screens offer, and the store identifiers the
// menu's banners and back key use: configuration shipped with the resources as
// "data/catalogue.json".
//
//   {"siblingPackageId": "...",
//    "banners": {"tripeaks": "...", "pyramid": "...", "hearts": "..."},
//    "games": [{"title": "...", "packageId": "...", "icon": "games/....png"}, ...]}
#include <string>
#include <vector>

struct CatalogueEntry {
    std::string title;
    std::string packageId;
    std::string icon;  // a picture name, found through the search paths
};

struct GameCatalogue {
    std::vector<CatalogueEntry> games;
    std::string siblingPackageId;  // the identifier of the sibling build of this game
    std::string tripeaksPackageId;
    std::string pyramidPackageId;
    std::string heartsPackageId;
};

constexpr const char* gameCatalogueFile = "data/catalogue.json";

// Reads a catalogue text. Entries or values that are missing or of the wrong
// kind are left out, each with a line in `problems`; text that is not a JSON
// object gives an empty catalogue and one problem.
GameCatalogue parseGameCatalogue(const std::string& text, std::vector<std::string>& problems);

// The catalogue of the resources, read now. A missing or damaged file gives an
// empty catalogue; what is wrong goes to the log on one line.
GameCatalogue loadGameCatalogue();
