/*
 * Turns the catalogue's JSON text into a GameCatalogue, keeping what is usable and noting the rest
 * as problems. Text that fails the shape check, the parser or the object test ends the reading at
 * once. After that each identifier and each game is judged alone, so one bad game costs only
 * itself. The loader fetches the file's text, has it parsed and joins the problems into one log
 * line. It keeps no result, so every load asks for the file again.
 */
#include "menus/GameCatalogue.h"

#include <optional>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/JsonShape.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* logTag = "catalogue";

// A non-empty string member, or nothing (with the reason noted).
std::optional<std::string> textMember(const rapidjson::Value& object, const char* name, const std::string& where,
                                      std::vector<std::string>& problems) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString() || member->value.GetStringLength() == 0) {
        // `where` names the place, which gives for example: game 0 has no text "icon".
        problems.push_back(where + " has no text \"" + name + "\"");
        return std::nullopt;
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// Icons are looked up through the search paths; a name must stay below them.
bool isPlainResourceName(const std::string& name) {
    // front() needs a non-empty name, which textMember has ensured. "games/a.png" passes; "/a.png"
    // and "../a.png" are refused, and so is "a..b.png", since two dots in a row count anywhere in
    // the name.
    return name.front() != '/' && name.find("..") == std::string::npos;
}

std::optional<CatalogueEntry> readEntry(const rapidjson::Value& value, const std::string& where,
                                        std::vector<std::string>& problems) {
    if (!value.IsObject()) {
        problems.push_back(where + " is not an object");
        return std::nullopt;
    }
    // All three members are read before the test, so a game lacking two of them yields two
    // problems.
    const std::optional<std::string> title = textMember(value, "title", where, problems);
    const std::optional<std::string> packageId = textMember(value, "packageId", where, problems);
    const std::optional<std::string> icon = textMember(value, "icon", where, problems);
    if (!title || !packageId || !icon) return std::nullopt;
    if (!isPlainResourceName(*icon)) {
        problems.push_back(where + " has an icon outside the resources");
        return std::nullopt;
    }
    return CatalogueEntry{*title, *packageId, *icon};
}

}  // namespace

GameCatalogue parseGameCatalogue(const std::string& text, std::vector<std::string>& problems) {
    GameCatalogue catalogue;
    if (const eng::JsonShapeProblem shape = eng::checkJsonShape(text)) {
        problems.push_back("refused: " + shape.text());
        return catalogue;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        problems.push_back(std::string("not JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
                           " at " + std::to_string(document.GetErrorOffset()) + ")");
        return catalogue;
    }
    if (!document.IsObject()) {
        problems.push_back("not a JSON object");
        return catalogue;
    }
    const rapidjson::Value& root = document;  // const members: the iterators compare without ambiguity
    if (auto sibling = textMember(root, "siblingPackageId", "the catalogue", problems))
        catalogue.siblingPackageId = *sibling;

    const auto banners = root.FindMember("banners");
    // Without banners the reading goes on: their identifiers stay empty and the games are still
    // read.
    if (banners == root.MemberEnd() || !banners->value.IsObject()) {
        problems.push_back("the catalogue has no object \"banners\"");
    } else {
        const rapidjson::Value& byGame = banners->value;
        if (auto id = textMember(byGame, "tripeaks", "\"banners\"", problems)) catalogue.tripeaksPackageId = *id;
        if (auto id = textMember(byGame, "pyramid", "\"banners\"", problems)) catalogue.pyramidPackageId = *id;
        if (auto id = textMember(byGame, "hearts", "\"banners\"", problems)) catalogue.heartsPackageId = *id;
    }

    const auto games = root.FindMember("games");
    if (games == root.MemberEnd() || !games->value.IsArray()) {
        problems.push_back("the catalogue has no array \"games\"");
        // The identifiers read so far are still returned, with an empty list of games.
        return catalogue;
    }
    rapidjson::SizeType index = 0;
    for (const rapidjson::Value& value : games->value.GetArray()) {
        // The index counts positions in the file, refused games included. If only game 1 is
        // refused, catalogue.games[1] holds game 2.
        const std::string where = "game " + std::to_string(index++);
        if (std::optional<CatalogueEntry> entry = readEntry(value, where, problems))
            catalogue.games.push_back(std::move(*entry));
    }
    return catalogue;
}

GameCatalogue loadGameCatalogue() {
    const std::optional<std::string> text = eng::FileUtils::getInstance()->getStringFromFile(gameCatalogueFile);
    if (!text) {
        eng::log(logTag, "\"%s\" cannot be read: no other games are offered", gameCatalogueFile);
        return {};
    }
    std::vector<std::string> problems;
    GameCatalogue catalogue = parseGameCatalogue(*text, problems);
    if (!problems.empty()) {
        std::string joined;
        // The separator goes before each problem but the first, so two problems give "a; b".
        for (const std::string& problem : problems) joined += (joined.empty() ? "" : "; ") + problem;
        eng::log(logTag, "\"%s\": %s", gameCatalogueFile, joined.c_str());
    }
    return catalogue;
}
