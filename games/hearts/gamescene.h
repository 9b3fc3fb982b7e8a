#pragma once
// Hearts: the human (seat 0, at the bottom) against three computer players
// (seats 1 left, 2 top, 3 right). Each hand deals 13 cards to every seat;
// before three hands out of four each seat gives three cards to a partner;
// then 13 tricks are played, penalty points counted (a point per heart, 13
// for the Queen of Spades), and the game ends when a seat reaches 40.
//
// The rules without a table are in HeartsRules.h. The member functions are
// spread over files by job: set-up, buttons and dialogs (gamescene.cpp), the
// shuffle, deal and names (HeartsDeal.cpp), the exchange (HeartsExchange.cpp),
// the tutorial pointer (HeartsHint.cpp), the play of tricks (HeartsPlay.cpp),
// scoring and the passage between hands (HeartsScoring.cpp) and the runner's
// state dump (HeartsStateDump.cpp).
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/table/CardFlights.h"
#include "cards/table/DealChain.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "games/hearts/HeartsRules.h"
#include "games/hearts/playerlist.h"
#include "ui/GameStateSource.h"
#include "ui/GameTable.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Event;
class Label;
class Scene;
class Sprite;
class Touch;
enum class KeyCode;
}  // namespace eng

class gamescene : public GraphicsBase, public GameTable, public GameStateSource {
public:
    // The full-screen ad after a deal: none after the first deal since start-up,
    // and then one only while armed (a result dialog arms it; 30 s after an ad).
    static inline bool bFirst = true;
    static inline bool bShowAd = true;

    static constexpr int HEARTS_GAME_CODE = 6;
    static constexpr int DIALOG_Z_ORDER = 10000;

    static eng::Scene* scene();
    static gamescene* create();
    bool init() override;
    ~gamescene() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- deck, deal and names (HeartsDeal.cpp) ---
    void initDeck();
    // The first pass, then 25 exchanges (suffleCards1).
    void suffelCards();
    void suffleCards1();
    // A new hand: shuffle, the seats with their totals carried over, the deal.
    void getgamedata();
    void getname();
    void setname();
    // The cards fly to the hands one by one, 0.03 s each, 0.03 s apart.
    void Drawcard1(float dt);
    // The 52nd card is in its hand.
    void Swapdone1(eng::Node* node);
    void showDelayedAd(float dt);
    void resetAdShow(float dt);

    // --- the exchange (HeartsExchange.cpp) ---
    // Moves a card marked (or unmarked) for the exchange 30 points in (or back).
    void selectcards(cardDetails* details, playerlist* player, bool selected, int position);
    void chosecards(float dt);
    void rearrengelist(float dt);
    void moveno();
    void changcards(playerlist* player, cardDetails* details);
    void updateCurrentPlayer(int seat);

    // --- the tutorial pointer (HeartsHint.cpp) ---
    void startHint();
    void movehint();

    // --- tricks (HeartsPlay.cpp) ---
    void chosepersonno(float dt);
    void inteligencepart1(int seat);
    void inteligencepart(int seat);
    void movecardcenter(playerlist* player, cardDetails* details, int handPosition);
    bool isValidCard(playerlist* player, cardDetails* details) const;
    void taketime(float dt);
    void taketime1(float dt);
    void taketime2(float dt);
    void clearlist();
    void movedone(eng::Node* node);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);

    // --- scoring and the passage between hands (HeartsScoring.cpp) ---
    void wincondition();
    // 0 the game goes on, 1 the human has won, 2 the human has lost.
    int CheckWincondition();
    // 1 the end of a hand, 2 a won game, 3 a lost game.
    void Showpopup(int type);
    void ScheduleGameRestart() override;
    void gameRestartEvent(float dt);
    void passtotalscore();
    void setHandZero() override;

    // --- buttons and the dialog's calls ---
    void pausecallback(eng::Object* sender);
    void helpcallback(eng::Object* sender);
    DialogAnswers dialogAnswers() const override { return {.offer = true, .newDeal = true, .newMatch = true}; }
    void newDealFromDialog() override { ScheduleGameRestart(); }
    void acceptOfferFromDialog() override { ScheduleGameRestart(); }
    std::vector<PlayerTotal> playerTotals() const override;

    std::string gameStateJson() const override;

    // --- what the table holds ---
    playerlist* seatAt(int seat) const;
    // A seat's hand as the rules see it, and the trick.
    hearts::Hand handOf(const playerlist* player) const;
    hearts::Trick trickNow() const;
    // Engine position of hand position i of a seat.
    eng::Vec2 handPlace(int seat, int i) const;

    float cardScale = 1.6f;
    float hintX = 0;
    float hintY = 0;
    int hintPhase = 1;
    int hintAimed = 0;
    bool hintStarted = false;
    eng::Sprite* hintHand = nullptr;
    std::string backImage = "cardback1.png";
    // The master deck, its face pictures and the deal deck.
    CardTable cardTable;
    eng::RefPtr<eng::Array> playerNames;
    eng::RefPtr<eng::Dictionary> handPositions;  // "position" -> Rectcard
    eng::RefPtr<eng::Array> players;             // playerlist, by seat
    eng::RefPtr<eng::Array> trick;               // playerlist, in order of play
    eng::RefPtr<eng::Array> previousPlayers;     // the seats of the last hand, for their totals
    bool playPhase = false;
    bool exchangeChosen = false;
    int leadSuit = hearts::DIAMONDS;
    int currentPlayer = 0;
    int tricksPlayed = 0;
    bool trickComplete = false;
    bool handComplete = false;
    int exchangeKind = hearts::FIRST_EXCHANGE;
    eng::Label* selectLabel = nullptr;
    int dealPlayer = 0;
    int dealCard = 0;
    bool heartsShown = false;
    bool humanPlayed = false;
    int nameIndex1 = -1;
    int nameIndex2 = -1;
    int nameIndex3 = -1;

    // The first leader has been found: the human's turn can come.
    bool leaderChosen = false;
    // The next hand is dealt in a moment: the table takes no touch meanwhile.
    bool restartPending = false;
    // A result dialog that another dialog held back (0: none); it opens when that one closes.
    int heldResult = 0;

private:
    static constexpr const char* DEAL_KEY = "Drawcard1";
    static constexpr const char* DEAL_START_KEY = "startDeal";
    static constexpr const char* AD_KEY = "showDelayedAd";
    static constexpr const char* AD_REARM_KEY = "resetAdShow";
    static constexpr const char* CHOOSE_KEY = "chosecards";
    static constexpr const char* REARRANGE_KEY = "rearrengelist";
    static constexpr const char* LEADER_KEY = "chosepersonno";
    static constexpr const char* TRICK_KEY = "taketime";
    static constexpr const char* LEAD_KEY = "taketime1";
    static constexpr const char* FOLLOW_KEY = "taketime2";
    static constexpr const char* RESTART_KEY = "gameRestartEvent";
    static constexpr const char* HELD_RESULT_KEY = "showHeldResult";

    void layOutTable();
    void makeNameList();
    // Makes the face-down deck pictures, the seats and their hands.
    void makeDeckPictures();
    void dealHands();
    // Where the seat's card at `position` stands now, saved in handPositions;
    // and the same for every position from `from` to its last card.
    void saveHandPosition(playerlist* player, int position);
    void saveHandPositions(playerlist* player, int from);
    // Opens a dialog of the table (type and game code) over it.
    bool openDialog(int type);
    void showHeldResult();
    // Stops every step of the hand still to come (a new hand is on its way).
    void stopHand();
    void showTotal(playerlist* player);
    int textSize(float units) const { return static_cast<int>(textUnit() * units); }

    DealChain deal{DEAL_KEY, 0.03f, 0.03f};
    CardFlights flights;
    int tableZ = 0;  // the draw order the cards of each hand start above
};
