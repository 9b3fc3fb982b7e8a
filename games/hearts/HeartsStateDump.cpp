// The table as the scripted runner dumps it: the seats with their names,
// totals and hands, the trick, whose turn it is and the dialog state.
#include "cards/table/TableStateWriter.h"
#include "games/hearts/gamescene.h"

// Only reads the table. The writer is filled in order, and each begin needs its matching end
// before the next field of the outer level.
std::string gamescene::gameStateJson() const {
    TableStateWriter writer(cardTable);
    writer.field("game", "hearts").beginArray("seats");
    for (eng::Object* object : *players) {
        const auto* player = static_cast<playerlist*>(object);
        writer.beginObject().field("name", player->name).field("total", player->total).cards("hand", player->hand);
        writer.endObject();
    }
    writer.endArray().beginArray("trick");
    for (eng::Object* object : *trick) {
        const auto* player = static_cast<playerlist*>(object);
        // The trick holds seats in order of play; the card shown is the last of the seat's trick
        // cards, the same one trickNow reads.
        writer.beginObject().field("seat", player->seat).cardField("card", player->trickCards->last<cardDetails>());
        writer.endObject();
    }
    writer.endArray()
        .field("leadSuit", leadSuit)
        .field("currentPlayer", currentPlayer)
        .field("tricksPlayed", tricksPlayed)
        .field("exchangeKind", exchangeKind)
        .field("playPhase", playPhase)
        .beginArray("selected");
    // Lists positions in the hand, not cards: with the cards at 2 and 5 marked it holds 2 and 5.
    // Without a human seat the list stays empty.
    if (const playerlist* human = seatAt(0)) {
        for (std::size_t i = 0; i < human->hand->count(); ++i) {
            if (human->hand->at<cardDetails>(i)->selected) writer.element(static_cast<int>(i));
        }
    }
    // Closes the list of selected positions first, so the fields that follow belong to the table
    // itself.
    return writer.endArray()
        .field("popup", bPopup)
        .field("dealing", isScheduled(DEAL_START_KEY) || deal.running())
        .field("leaderChosen", leaderChosen)
        .field("humanPlayed", humanPlayed)
        .field("trickComplete", trickComplete)
        .field("handComplete", handComplete)
        .field("restartPending", restartPending)
        .finish();
}
