// The table as the scripted runner dumps it: every pile bottom to top without
// its base record, the counters and the dialog state.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "games/klondike/SolitairbasicGameScene.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& out, const eng::String* text) {
    if (text) out.String(text->str().c_str(), static_cast<rapidjson::SizeType>(text->str().size()));
    else out.Null();
}

}  // namespace

std::string SolitairbasicGameScene::gameStateJson() const {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    const auto writePile = [&](const eng::Array* pile) {
        out.StartArray();
        for (std::size_t i = 1; i < pile->count(); ++i) {
            const cardDetails* details = pile->at<cardDetails>(i);
            const card* c = table.cardAt(details->deckIndex);
            out.StartObject();
            out.Key("rank");
            writeString(out, c ? c->rankName.get() : nullptr);
            out.Key("suit");
            writeString(out, c ? c->suitName.get() : nullptr);
            out.Key("faceUp");
            out.Bool(details->faceUp);
            out.EndObject();
        }
        out.EndArray();
    };
    const auto writeGroup = [&](const eng::Array* group) {
        out.StartArray();
        for (const eng::Object* pile : *group) writePile(static_cast<const eng::Array*>(pile));
        out.EndArray();
    };

    out.StartObject();
    out.Key("game");
    out.String(scoring() == klondike::Scoring::Vegas ? "vegas" : "klondike");
    out.Key("stock");
    writePile(stockPile);
    out.Key("waste");
    writePile(wastePile);
    out.Key("foundations");
    writeGroup(foundations);
    out.Key("tableau");
    writeGroup(tableau);
    out.Key("score");
    out.Int(score);
    out.Key("moves");
    out.Int(moves);
    out.Key("points");
    out.Int(points);
    out.Key("elapsed");
    out.Int(elapsed);
    out.Key("gameState");
    out.Int(gameState);
    out.Key("layerScale");
    out.Double(layerScale);
    out.Key("popup");
    out.Bool(bPopup);
    out.Key("undo");
    out.Uint64(undoList->count());
    out.EndObject();
    return buffer.GetString();
}
