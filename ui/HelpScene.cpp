/*
 * Builds the two rule screens and feeds their text to a table view one row at a time. Each
 * screen's set-up lists its entries, fillItems turns them into sized and coloured items, and
 * addHelpTable then makes the table, which asks this same object for the row count, row heights
 * and cells. The items have to be filled before the table is made, because making it loads the
 * rows at once. The two scene functions are also registered with the scene flow during static
 * initialisation, so a table can open its help without knowing these classes.
 */
#include "ui/HelpScene.h"

#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "ui/SceneFlow.h"

namespace {

// At a design width of 1280 the unit is 56, so a heading comes to 39.2 and a paragraph to 33.6;
// fillItems cuts these to 39 and 33.
constexpr float HEADING_SIZE = 0.7f, PARAGRAPH_SIZE = 0.6f;  // of the text size unit

// Makes a new scene with a new screen in it on each call, so a help scene that was popped is never
// shown again; the next opening starts from the top of the list.
template <class Screen>
eng::Scene* sceneHolding() {
    eng::Scene* scene = eng::Scene::create();
    if (Screen* screen = Screen::create()) scene->addChild(screen);
    return scene;
}

// The tables that name a help screen through the scene flow get these.
[[maybe_unused]] const bool helpScenesNamed =
    (sceneflow::setHelpScene(sceneflow::Help::Solitaire, &HelpScene::scene),
     sceneflow::setHelpScene(sceneflow::Help::Hearts, &HelpScene1::scene), true);

}  // namespace

// The item holds the string through a RefPtr, so the text lives as long as the item even when the
// caller keeps no reference. Null when the item itself cannot be made.
helpItem* helpItem::create(eng::String* text, const eng::Color3B& colour, float fontSize, float rowHeight) {
    helpItem* item = eng::createAutoreleased<helpItem>();
    if (!item) return nullptr;
    item->text = text;
    item->colour = colour;
    item->fontSize = fontSize;
    item->rowHeight = rowHeight;
    return item;
}

// The array exists from construction on, so a row count asked for before fillItems is 0 and not a
// null access.
HelpScreen::HelpScreen() : helpItems(eng::Array::create()) {}

// Clears the list first, so a second call replaces the rows instead of adding to them. A table
// that is already made shows the new rows only after another reloadData.
void HelpScreen::fillItems(const std::vector<Entry>& entries) {
    helpItems->removeAllObjects();
    const float unit = textUnit();
    // The cast through int drops the fraction, which leaves whole font sizes.
    const float headingSize = static_cast<float>(static_cast<int>(unit * HEADING_SIZE));
    const float paragraphSize = static_cast<float>(static_cast<int>(unit * PARAGRAPH_SIZE));
    for (const Entry& entry : entries) {
        // The row height comes from the entry and is not measured from the text. Whoever lengthens
        // a paragraph has to raise its height by hand, or the text outgrows its row.
        helpItems->addObject(helpItem::create(eng::String::create(entry.text),
                                              entry.heading ? eng::Color3B::GREEN : eng::Color3B::WHITE,
                                              entry.heading ? headingSize : paragraphSize, entry.rowHeight));
    }
}

// Call this after fillItems. The view is placed in engine coordinates, not in the top-left design
// coordinates that the add helpers take.
void HelpScreen::addHelpTable() {
    helpTable = eng::TableView::create(this, eng::Size(VIEW_WIDTH, VIEW_HEIGHT));
    if (!helpTable) return;
    helpTable->setDirection(eng::ScrollView::Direction::VERTICAL);
    helpTable->setPosition(VIEW_X, VIEW_Y);
    // Row 0 goes to the top, so the entries read in the order they are written.
    helpTable->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    helpTable->setDelegate(this);
    // With a null parent the table takes the next zCounter value, so it lies over the background
    // and buttons added before it.
    addByRule(helpTable, nullptr);
    helpTable->reloadData();
}

// The bounds check for both row callbacks: a negative or too large index gives null. The negative
// test comes first because the cast would turn -1 into a huge unsigned number. The item still
// belongs to helpItems.
const helpItem* HelpScreen::itemAt(long idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= helpItems->count()) return nullptr;
    return helpItems->at<helpItem>(static_cast<std::size_t>(idx));
}

// One row per item, so a row number is also the index into helpItems.
long HelpScreen::numberOfCellsInTableView(eng::TableView*) { return static_cast<long>(helpItems->count()); }

// Only the height differs between rows; an index out of range gets a height of 0.
eng::Size HelpScreen::tableCellSizeForIndex(eng::TableView*, long idx) {
    const helpItem* item = itemAt(idx);
    return {VIEW_WIDTH, item ? item->rowHeight : 0};
}

// Builds the cell for one row, taking a used cell from the table when there is one. An index
// without an item gives null.
eng::TableViewCell* HelpScreen::tableCellAtIndex(eng::TableView* table, long idx) {
    const helpItem* item = itemAt(idx);
    if (!item) return nullptr;
    eng::TableViewCell* cell = table->dequeueCell();
    // A reused cell still carries the label of the row it showed before; without this the two
    // texts would be drawn over each other.
    if (cell) cell->removeAllChildren();
    else cell = eng::TableViewCell::create();
    // The label box is the whole row, so long text wraps at 1180 and is centred both ways. A
    // paragraph of height 250 gets a box of 1180 x 250 with its middle at (590, 125).
    eng::Label* label = eng::Label::createWithSystemFont(item->text->str(), fontName, item->fontSize,
                                                         eng::Size(VIEW_WIDTH, item->rowHeight),
                                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    // Without a label the cell goes back empty, and the row keeps its place in the list.
    if (!label) return cell;
    label->setPosition(VIEW_WIDTH / 2, item->rowHeight / 2);
    label->setColor(item->colour);
    // The text colour takes an alpha as well; 255 makes it fully opaque.
    label->setTextColor(eng::Color4B{item->colour.r, item->colour.g, item->colour.b, 255});
    cell->addChild(label);
    return cell;
}

// Behind the privacy button, which both screens add only when gameData::bAdSupported is set. The
// host shows the page.
void HelpScreen::privacyCallback(eng::Object*) { javaInvoke::showPrivacy(); }

// The notification is posted while this screen is still the running scene; popScene then uncovers
// the scene that opened it.
void HelpScreen::menuCloseCallback(eng::Object*) {
    eng::NotificationCenter::getInstance()->postNotification(notifications::menuenabledisable,
                                                             eng::String::create("1"));
    eng::Director::getInstance()->popScene();
}

// --- the solitaire help ---

HelpScene* HelpScene::create() { return eng::createAutoreleased<HelpScene>(); }

// Has the signature of a SceneFactory, which lets the scene flow store it and call it for each
// opening.
eng::Scene* HelpScene::scene() { return sceneHolding<HelpScene>(); }

// The full-screen set-up has to succeed before anything is placed; when it fails, no contents are
// added.
bool HelpScene::init() {
    if (!initBase()) return false;
    getBackGroundLayer();
    return true;
}

// Lays out the whole screen. The order of the calls is the drawing order, as each added node gets
// a higher zCounter, so the background comes first.
void HelpScene::getBackGroundLayer() {
    // A second set-up, now as a 1280 x 800 panel: the placement ratios become 1, so the positions
    // below are plain design units. HelpScene1 leaves this out and keeps the full-screen ratios.
    initBase(1280, 800);
    addGraphics(0, 0, "landscapebg.jpg");
    if (gameData::bAdSupported) {
        if (eng::MenuItemImage* privacy =
                addButton(10, 10, "leaderboard/btprivacy.png", "leaderboard/btprivacy.png",
                          "leaderboard/btprivacy.png", [this](eng::Object* sender) { privacyCallback(sender); })) {
            privacy->setName("privacy");
        }
    }
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    // y runs downward here, so H - 115 puts the button's top 115 above the bottom edge, lower than
    // the list's VIEW_Y of 140. With W at 1280 its left edge is at 541.
    if (eng::MenuItemImage* ok = addButton(W / 2 - 99, H - 115, "ok.png", "ok.png", "ok.png",
                                           [this](eng::Object* sender) { menuCloseCallback(sender); })) {
        ok->setName("ok");
    }
    // The row heights add up to 3330 against a view height of 650, so the player scrolls through
    // about five views.
    fillItems({
        {true, 50, "Solitaire"},
        {false, 250,
         "Solitaire a popular card game, It has 4 variation of the game, Basic Solitaire, Vegas Solitaire, Spider "
         "Solitaire and Freecel"},
        {true, 50, "Vegas Solitaire"},
        {false, 350,
         "To enable Vegas Solitaire tap Options in menu screen and set scoring to Vegas. 512 credits are deducted "
         "to play a game and 75 credits are given for each card moved to home stack and only one round of card "
         "flip is allowed in deck. This is more challenging than normal solitaire, try your luck."},
        {true, 50, "Spider Solitaire"},
        {false, 300,
         "Spider Solitaire is a variation of popular card game solitaire, player's goal is stack the card in "
         "descending order from King to Ace and move it to the bottom of the screen the game has one suite and "
         "total 104 cards ( 2 decks ),"},
        {false, 300,
         "initially 54 cards are arranged in the column stacks once card on each stack face up and other cards "
         "down total 10 columns and 50 cards are stacked at bottom face down, player can move these cards by "
         "tapping on the top card."},
        {false, 300,
         "Game start with 500 points and on each move one point is reduced and on each successful stack move 100 "
         "points are credited; to maximize the score player need to move stack on minimum card moves."},
        {true, 50, "Freecel"},
        {false, 350,
         "Freecel is very addictive solitaire, the game has a single card deck, goal is to move all cards on the "
         "four stacks using 4 free card spaces to make temporary moves, card can be arranged from King to Ace in "
         "descending order and alternate color black and red but final stack can have only one suite cards"},
        {true, 50, "Pyramid Solitaire"},
        {false, 250,
         "Goal of the game is to clear all the pyramid cards; create pair of cards whose rank sum is 13, You can "
         "drag and drop unblocked card to form pair, you can drop fliped deck card or unblocked pyramid card on "
         "unblocked pyramid card to pair"},
        {false, 120,
         "If there is no possible combination ( sum 13 pair ) tap on the deck to refresh the deck again, you can "
         "flip deck 3 times."},
        {false, 200, "Ace rank is 1, Jack rank is 11, Queen is 12 and King is 13, You can pair Queen with Ace etc "},
        {true, 50, "Tri Peaks Solitaire"},
        {false, 250,
         "The goal of the game is to clear all the cards from board by tapping the face up card that is either one "
         "above or below in rank than of the top card on waste cards at bottom."},
        {false, 120,
         "If there is no possible move, tap on the deck to get a new card. You can play cards in ascending or "
         "descending order e.g. 3, 4,5,4,3"},
        {false, 70, "Aces can be high or low. Like this K, A, 2, 3 is a possible sequence."},
        {false, 170,
         "In this game the card colour and suite does not matter only you need to tap on face up card which rank "
         "is one up or below the top card on waste pile."},
    });
    addHelpTable();
}

// --- the Hearts help ---

HelpScene1* HelpScene1::create() { return eng::createAutoreleased<HelpScene1>(); }

eng::Scene* HelpScene1::scene() { return sceneHolding<HelpScene1>(); }

bool HelpScene1::init() {
    if (!initBase()) return false;
    getBackGroundLayer();
    return true;
}

// Same steps as the solitaire screen, but both buttons sit along the top edge and are shrunk to
// BUTTON_SCALE.
void HelpScene1::getBackGroundLayer() {
    addGraphics(0, 0, "landscapebg.jpg");
    const float W = static_cast<float>(screenWidth);
    constexpr float BUTTON_SCALE = 0.7f;
    if (gameData::bAdSupported) {
        // addButton places the picture at full size and the scale is applied afterwards, so -15
        // and -4 refer to the unscaled picture.
        if (eng::MenuItemImage* privacy =
                addButton(-15, -4, "leaderboard/btprivacy.png", "leaderboard/btprivacy.png",
                          "leaderboard/btprivacy.png", [this](eng::Object* sender) { privacyCallback(sender); })) {
            privacy->setScale(BUTTON_SCALE);
            privacy->setName("privacy");
        }
    }
    // With W at 1280 the unscaled picture starts at 1055.
    if (eng::MenuItemImage* ok = addButton(W - 225, -4, "ok.png", "ok.png", "ok.png",
                                           [this](eng::Object* sender) { menuCloseCallback(sender); })) {
        ok->setScale(BUTTON_SCALE);
        ok->setName("ok");
    }
    // Five headings of 65 and paragraphs of 250 or 150 add up to 1625, two and a half view
    // heights.
    fillItems({
        {true, 65, "Hearts"},
        {false, 250,
         "Hearts is a popular card game, A single deck ( 52 cards ) is used to play the game, It is based on "
         "tricks, a player need to follow same suite card move; if you do not have one you can play any card, "
         "next trick can be started with any suite card."},
        {true, 65, "Game Objective"},
        {false, 250,
         "The goal in hearts is to pass all of your hearts card to other player. The game ends when a player "
         "reaches 40 penalty score, At last player with fewest penalty score wins the game, Winner is given 2000 "
         "bonus points"},
        {true, 65, "Rules"},
        {false, 250,
         "The player who has two of club card starts first move, in first move he can play any card except heart "
         "card and queen of spades, next player should play same suite card; if he does not have same suite card "
         "then he can play any other card."},
        {false, 250,
         "When game start pass your 3 worst cards to the left player and similarly right side player passes cards "
         "to you, in 4th hand the cards are not passed ( game starts without passing cards )."},
        {true, 65, "Scoring"},
        {false, 150,
         "Each heart in a trick contributes 1 in penalty score, there is a special card Queen of spades which adds "
         "13 penalty score"},
        {true, 65, "Strategy"},
        {false, 150,
         "Do not pick up hearts or queen of spades. While passing 3 cards before game starts, pass your worst 3 "
         "cards."},
    });
    // Comes after fillItems, since the table reads the items as it loads.
    addHelpTable();
}
