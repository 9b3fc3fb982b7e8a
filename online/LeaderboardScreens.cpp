// The leaderboard's screens: the background with its five tabs, the submit
// screen, the four list screens and the rows of their table.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/String.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "host/Notifications.h"
#include "online/LeaderboardScene.h"
#include "online/LeaderboardScore.h"
#include "online/NineSlice.h"
#include "online/OnlineControls.h"
#include "record/gameData.h"

namespace {

using online::kBlack;
using online::kGreen;
using online::kRed;
using online::kWhite;

// Each button's text box has the size of its picture, so the text is centred at x + 97.5, y + 52.
constexpr float kButtonWidth = 195, kButtonHeight = 104;
constexpr float kButtonTextUnits = 0.35f;  // "Ahead Players" fits the button
// The step is the 195 of a button plus a gap of 12. Five steps give the 1035 of kTabsWidth, so
// that width also counts a gap after the last tab.
constexpr float kTabStep = 207;
constexpr float kTabsWidth = 1035;
constexpr float kHeaderHeight = 123;
constexpr float kBoardWidth = 900;
constexpr float kBoxWidth = 570, kBoxHeight = 103;
constexpr float kListWidth = 730;

std::string picture(const char* name) { return std::string(LeaderboardScene::pref) + name; }

// The pattern must hold exactly one %s. A result longer than 159 characters is cut off there, not
// written past the buffer.
std::string format(const char* pattern, const std::string& value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}

struct ListRequest {
    const char* report;
    int cat;
};

// What each list asks the service for, by screen index.
ListRequest listRequest(int index) {
    // "Ahead" and "all time" ask for the same report and differ only in cat. The submit screen
    // never gets here from showScreen, which builds it with getSubmitLayer.
    switch (index) {
        case LeaderboardScene::todayScreen: return {"daily", 1};
        case LeaderboardScene::weekScreen: return {"weekly", 1};
        case LeaderboardScene::aheadScreen: return {"all", 2};
        default: return {"all", 1};
    }
}

// Row texts are drawn a tenth larger than the 0.4 units alone would give.
eng::Label* rowLabel(const std::string& text, const eng::Size& box) {
    eng::Label* label = eng::Label::createWithSystemFont(
        text, LeaderboardScene::fontName, static_cast<float>(online::textSize(0.4f)) * 1.1f, box,
        eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
    label->setTextColor(kBlack);
    return label;
}

}  // namespace

// --- building blocks ---

eng::Node* LeaderboardScene::addScaleGraphics(float x, float y, float w, float h, const char* image,
                                              eng::Node* layer) {
    // Takes x and y as the top-left corner counted from the top, while the engine counts y
    // upwards, so the lower edge is worked out: with layerHeight 720, y 123 and h 595 it lies 2
    // above the visible origin. Returns null when the slices can't be made.
    eng::Node* slices = online::createNineSlice(image, eng::Size(w, h));
    if (!slices) return nullptr;
    slices->setPosition(eng::Vec2(visibleOrigin.x + x, visibleOrigin.y + layerHeight - y - h));
    addByRule(slices, layer);
    return slices;
}

// Unlike addScaleGraphics, this passes y on as it is, without turning it over; callers that think
// from the top subtract from H first.
eng::EditBox* LeaderboardScene::addEditControl(float x, float y, const char* placeholder, float fontSize,
                                               int maxLength) {
    online::EditBoxStyle style;
    style.size = eng::Size(kBoxWidth, kBoxHeight);
    style.background = picture("editbox1.png");
    style.font = fontName;
    style.fontSize = fontSize;
    style.textColour = kBlack;
    style.placeholderColour = kWhite;
    eng::EditBox* box = online::makeEditBox(style, eng::Vec2(x, y), placeholder, maxLength, this);
    if (box) addByRule(box, nullptr);
    return box;
}

namespace {

// Both button styles are built here. The tap handler holds a reference to the scene, so the button
// must not outlive it. If the button can't be made, nothing is added to the array and
// lastButtonLabel keeps its former value.
eng::MenuItemImage* labelButton(LeaderboardScene& scene, float x, float y, LeaderboardScene::Handler handler,
                                const char* text, int tag, eng::Array* array, const char* normal,
                                const char* pressed, const char* disabled) {
    eng::MenuItemImage* item =
        scene.addButton(x, y, picture(normal).c_str(), picture(pressed).c_str(), picture(disabled).c_str(),
                        [&scene, handler](eng::Object* sender) { (scene.*handler)(sender); });
    if (!item) return nullptr;
    item->setTag(tag);
    eng::Label* label = online::addBoxLabel(scene, x + kButtonWidth / 2, y + kButtonHeight / 2, text,
                                            kButtonTextUnits, eng::Size(kButtonWidth, kButtonHeight),
                                            eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER, kBlack);
    // This is how a caller gets at the text, since the function returns only the button. The next
    // button replaces it, so it has to be read at once.
    scene.lastButtonLabel = label;
    // The array gets the menu and the text separately, because the text is not a child of the
    // button and has to be hidden on its own.
    if (array) {
        array->addObject(item->getParent());  // the button's own menu
        if (label) array->addObject(label);
    }
    return item;
}

}  // namespace

eng::MenuItemImage* LeaderboardScene::addLabelButton(float x, float y, Handler handler, const char* text, int tag,
                                                     eng::Array* array) {
    return labelButton(*this, x, y, handler, text, tag, array, "button1.png", "buttonfocus1.png",
                       "buttondisabled1.png");
}

eng::MenuItemImage* LeaderboardScene::addLabelButton1(float x, float y, Handler handler, const char* text, int tag,
                                                      eng::Array* array) {
    return labelButton(*this, x, y, handler, text, tag, array, "button3.png", "button1.png", "button1.png");
}

// --- the background and the tabs ---

void LeaderboardScene::getBackGroundLayer(bool, const std::string& score) {
    // The score text and the dictionary must be set before showScreen at the end: the submit
    // screen prints the one and registers itself in the other.
    scoreText = score;
    screens = eng::Dictionary::create();
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    if (eng::Sprite* bg = addGraphics(0, 0, picture("bg.png").c_str())) {
        const eng::Size size = bg->getContentSize();
        // Stretches the picture to the screen, width and height separately. The check keeps an
        // empty picture from causing a division by zero.
        if (size.width > 0 && size.height > 0) bg->setScale(W / size.width, H / size.height);
    }
    if (eng::Sprite* header = addGraphics(0, 0, picture("header.png").c_str())) {
        const eng::Size size = header->getContentSize();
        if (size.width > 0 && size.height > 0) {
            header->setScale(W / size.width, kHeaderHeight / size.height);
            // Scaling changes the area the header covers, so its position is worked out again from
            // the stretched size, W by 123.
            header->setPosition(picturePosition(0, 0, eng::Size(W, kHeaderHeight)));
        }
    }
    struct Tab {
        const char* text;
        Handler handler;
    };
    // The order must match the screen indices, because showScreen finds the tab to highlight as
    // tabs[index].
    const Tab tabList[] = {{"Submit", &LeaderboardScene::submitScoreCallback},
                           {"Today", &LeaderboardScene::todayCallback},
                           {"Week", &LeaderboardScene::weekCallback},
                           {"Ahead Players", &LeaderboardScene::aheadPlayersCallback},
                           {"All Time", &LeaderboardScene::allCallback}};
    // Whole-number division drops a half pixel: a screenWidth of 1280 gives (1280 - 1035) / 2 =
    // 122, and the tabs start at 122, 329, 536, 743 and 950.
    const float firstTab = static_cast<float>((screenWidth - static_cast<int>(kTabsWidth)) / 2);
    // The tabs go into no screen's array, so they stay visible when showScreen hides the nodes of
    // the screen being left.
    for (int i = 0; i < 5; ++i)
        tabs[i] = addLabelButton1(firstTab + kTabStep * static_cast<float>(i), 7, tabList[i].handler, tabList[i].text, i,
                                  nullptr);
    // With -1 there is no earlier screen for showScreen to hide.
    currentScreen = -1;
    selectedTab = tabs[submitScreen];
    bQuiet = false;
    // The observers are in place before the first screen is built, since building it may already
    // ask for a device key.
    online::observe(*this, notifications::httpresponse, [this](eng::Object* reply) { requestResponse(reply); });
    online::observe(*this, notifications::userloggedin, [this](eng::Object* text) { userloggedin(text); });
    online::observe(*this, notifications::enabledisbalelead, [this](eng::Object* text) { enabledisbalelead(text); });
    showScreen(submitScreen);
}

// Null means that the screen has not been built yet, which is what showScreen takes as the sign to
// build it.
eng::Array* LeaderboardScene::screenNodes(int index) const {
    if (!screens) return nullptr;
    return dynamic_cast<eng::Array*>(screens->objectForKey(std::to_string(index)));
}

void LeaderboardScene::showScreen(int index) {
    // An index outside the five screens would reach past the tabs, and without the dictionary a
    // new screen could not be registered; both calls are dropped.
    if (index < submitScreen || index > allTimeScreen || !screens) return;
    auto setShown = [](eng::Array* nodes, bool shown) {
        if (!nodes) return;
        for (std::size_t i = 0; i < nodes->count(); ++i)
            if (auto* node = dynamic_cast<eng::Node*>(nodes->objectAtIndex(i))) node->setVisible(shown);
    };
    // Hiding comes before showing, so choosing the current screen again hides its nodes and then
    // brings them back.
    if (currentScreen >= 0) setShown(screenNodes(currentScreen), false);
    currentScreen = index;
    if (eng::Array* built = screenNodes(index)) {
        setShown(built, true);  // built once: no new request
    } else if (index == submitScreen) {
        getSubmitLayer();
    } else {
        getListLayer(index);
    }
    // The tab being left gets its normal pictures back before the new one is marked. When both are
    // the same tab, as on the first call, the second step wins and it ends up highlighted.
    if (selectedTab) {
        selectedTab->setNormalImage(picture("button3.png"));
        selectedTab->setSelectedImage(picture("button1.png"));
    }
    selectedTab = tabs[index];
    if (selectedTab) {
        // The highlight is the normal pair of pictures swapped: button1 at rest and button3 while
        // pressed.
        selectedTab->setNormalImage(picture("button1.png"));
        selectedTab->setSelectedImage(picture("button3.png"));
    }
}

// Like the other four tab handlers, it ignores taps while bPopup is set, so the screen can't
// change under a popup.
void LeaderboardScene::submitScoreCallback(eng::Object*) {
    if (!bPopup) showScreen(submitScreen);
}
void LeaderboardScene::todayCallback(eng::Object*) {
    if (!bPopup) showScreen(todayScreen);
}
void LeaderboardScene::weekCallback(eng::Object*) {
    if (!bPopup) showScreen(weekScreen);
}
void LeaderboardScene::aheadPlayersCallback(eng::Object*) {
    if (!bPopup) showScreen(aheadScreen);
}
void LeaderboardScene::allCallback(eng::Object*) {
    if (!bPopup) showScreen(allTimeScreen);
}

// --- the submit screen ---

void LeaderboardScene::getSubmitLayer() {
    // Builds the submit screen once. The array is registered first, and whatever is not entered in
    // it would stay on view over the other screens.
    eng::Array* nodes = eng::Array::create();
    screens->setObject(nodes, std::to_string(submitScreen));
    // Passes its node through and leaves out null, so a picture or box that could not be made is
    // just missing from the screen.
    auto keep = [nodes](eng::Node* node) {
        if (node) nodes->addObject(node);
        return node;
    };
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    gameData* data = gameData::getData();

    // The board starts at 123, right under the header, and is H - 125 high, so it ends 2 above the
    // lower edge for any H.
    keep(addScaleGraphics(W / 2 - kBoardWidth / 2, kHeaderHeight, kBoardWidth, H - 125, picture("board.png").c_str(),
                          nullptr));
    keep(online::addBoxLabel(*this, W / 2 - 100, 180, "Enter leaderboard display info or get it from your profile", 0.5f,
                             eng::Size(600, 150), eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER, kRed));
    addLabelButton(W / 2 + 240, 140, &LeaderboardScene::loginCallback, isLoggedIn() ? "Logout" : "Login", 0, nodes);
    // Must be read before the "Sync Profile" button below, which puts its own text in
    // lastButtonLabel.
    loginLabel = lastButtonLabel;
    addLabelButton(W / 2 + 240, 250, &LeaderboardScene::syncCallback, "Sync Profile", 0, nodes);
    scoreLabel_ = online::addBoxLabel(*this, W / 2, 260, format("My Score:     %s", scoreText), 0.4f, eng::Size::ZERO,
                                      eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kBlack);
    keep(scoreLabel_);
    const char* titles[] = {"Name:", "City:", "Country:"};
    const float rows[] = {320, 427, 534};
    for (int i = 0; i < 3; ++i)
        keep(online::addBoxLabel(*this, W / 2 - 350, rows[i], titles[i], 0.4f, eng::Size::ZERO,
                                 eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kBlack));
    const float boxFont = 0.4f * textUnit();
    // Titles count y from the top and edit boxes from the bottom, hence H - rows: with H 720 the
    // boxes are centred at 400, 293 and 186.
    nameBox = addEditControl(W / 2, H - rows[0], "Enter name", boxFont, 20);
    cityBox = addEditControl(W / 2, H - rows[1], "Enter City", boxFont, 16);
    countryBox = addEditControl(W / 2, H - rows[2], "Enter Country", boxFont, 16);
    const std::pair<eng::EditBox*, const char*> boxes[] = {{nameBox, "name"}, {cityBox, "city"}, {countryBox, "country"}};
    for (const auto& [box, boxName] : boxes) {
        if (!box) continue;
        box->setName(boxName);  // scripts type into a box by name
        keep(box);
    }
    // The boxes start with the name, city and country held in gameData.
    if (nameBox) nameBox->setText(data->name);
    if (cityBox) cityBox->setText(data->city);
    if (countryBox) countryBox->setText(data->country);

    const float buttonsY = H - 120;
    // Posting and backup are the two buttons kept in members, because enablePosting switches them
    // later.
    postButton = addLabelButton(W / 2 - 420, buttonsY, &LeaderboardScene::submitCallback, "Post Score", 0, nodes);
    backupButton = addLabelButton(W / 2 - 210, buttonsY, &LeaderboardScene::backupCallback, "Backup Score", 0, nodes);
    addLabelButton(W / 2, buttonsY, &LeaderboardScene::restoreCallback, "Restore Score", 0, nodes);
    addLabelButton(W / 2 + 210, buttonsY, &LeaderboardScene::closeCallback, "Close", 0, nodes);
    submitMessage = online::addBoxLabel(*this, W / 2, H - 170, "", 0.5f, eng::Size::ZERO, eng::TextHAlignment::CENTER,
                                        eng::TextVAlignment::TOP, kGreen);
    keep(submitMessage);

    // Without a device id neither posting nor backup is offered, and the key is asked for. This
    // has to follow the creation of the buttons, or enablePosting would not reach them.
    if (data->devid.empty()) {
        enablePosting(false);
        askForDeviceKeyOnScreen();
    }
}

// Restoring and closing are not touched here and stay usable while posting is off.
void LeaderboardScene::enablePosting(bool enabled) {
    if (postButton) postButton->setEnabled(enabled);
    if (backupButton) backupButton->setEnabled(enabled);
}

// The text is stored even when there is no label, because getSubmitLayer prints scoreText when it
// builds the screen.
void LeaderboardScene::showScoreText(const std::string& text) {
    scoreText = text;
    if (scoreLabel_) scoreLabel_->setString(format("My Score:     %s", scoreText));
}

// --- the list screens ---

void LeaderboardScene::getListLayer(int index) {
    // Builds one list screen and requests its rows. Registering the array under the index makes
    // showScreen show this screen again later instead of rebuilding it.
    eng::Array* nodes = eng::Array::create();
    screens->setObject(nodes, std::to_string(index));
    auto keep = [nodes](eng::Node* node) {
        if (node) nodes->addObject(node);
        return node;
    };
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);

    keep(addScaleGraphics(W / 2 - kBoardWidth / 2, kHeaderHeight, kBoardWidth, H - 125, picture("board.png").c_str(),
                          nullptr));
    keep(addGraphics(W / 2 - kListWidth / 2, 135, picture("popupheader.png").c_str()));
    const struct {
        const char* text;
        float x, width;
    } columns[] = {{"Score", W / 2 - 165, 300}, {"Player", W / 2 - 65, 200}, {"City / Country", W / 2 + 235, 300}};
    // x is the middle of each box and the text starts at its left edge: "Score" begins at W / 2 -
    // 165 - 150 = W / 2 - 315.
    for (const auto& column : columns)
        keep(online::addBoxLabel(*this, column.x, 170, column.text, 0.5f, eng::Size(column.width, 65),
                                 eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER, kWhite));
    listMessage = online::addBoxLabel(*this, W / 2, H / 2, loadingText, 0.5f, eng::Size::ZERO,
                                      eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kBlack);
    keep(listMessage);

    // Each list keeps its own rows; scoreList names those of the list built last.
    scoreList = eng::Array::create();
    listRows[index] = scoreList;
    // The scene is both data source and delegate of every list's table, so its table methods must
    // look up which list is asking. With H 720 the table is 393 high.
    eng::TableView* table = eng::TableView::create(this, eng::Size(kListWidth, H - 327));
    table->setDirection(eng::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    // Counted from the bottom: the table stands at 130, and its top is H - 327 + 130, that is 197
    // below the upper edge for any H.
    table->setPosition(eng::Vec2(visibleOrigin.x + W / 2 - kListWidth / 2, visibleOrigin.y + 130));
    addByRule(table, nullptr);
    // rowsOf can't find this table until listTables names it below, so the row count is 0 here.
    // That suits a list whose rows have not arrived.
    table->reloadData();
    scoreTable = table;
    listTables[index] = table;
    keep(table);

    rankLabel = online::addBoxLabel(*this, W / 3, H - 65, "MY RANK: ", 0.6f, eng::Size::ZERO,
                                    eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kBlack);
    keep(rankLabel);
    addLabelButton(W / 2 + 235, H - 120, &LeaderboardScene::closeCallback, "Close", 0, nodes);

    // The request goes out last, when the rows, the table, the message and the rank label of this
    // list exist.
    const ListRequest request = listRequest(index);
    getTopScorer(gameData::gameName, listRowCount, 0, request.report, gameData::getData()->devid, request.cat);
}

// --- the list table ---

eng::Array* LeaderboardScene::rowsOf(const eng::TableView* table) const {
    // Pairs a table with its rows by their common screen index. A null table is refused first, as
    // it would otherwise match a slot that holds no table.
    for (int i = 0; i < 5; ++i)
        if (table && listTables[i] == table) return listRows[i];
    return nullptr;
}

long LeaderboardScene::numberOfCellsInTableView(eng::TableView* table) {
    // A table that is not known, or not yet entered, has no rows.
    const eng::Array* rows = rowsOf(table);
    return rows ? static_cast<long>(rows->count()) : 0;
}

eng::Size LeaderboardScene::cellSizeForTable(eng::TableView*) { return eng::Size(rowWidth, rowHeight); }

// Fills the cell for one row. An index out of range or an entry that is not a score gives an empty
// cell, never null.
eng::TableViewCell* LeaderboardScene::tableCellAtIndex(eng::TableView* table, long idx) {
    eng::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = eng::TableViewCell::create();
    eng::Array* rows = rowsOf(table);
    // The negative check must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (!rows || idx < 0 || static_cast<std::size_t>(idx) >= rows->count()) return cell;
    const auto* row = dynamic_cast<const score*>(rows->objectAtIndex(static_cast<std::size_t>(idx)));
    if (!row) return cell;

    // Stripes alternate by index: row 0 takes liststripe2, row 1 liststripe1, row 2 liststripe2
    // again.
    eng::Sprite* stripe = eng::Sprite::create(picture(idx % 2 == 1 ? "liststripe1.png" : "liststripe2.png"));
    stripe->setAnchorPoint(eng::Vec2::ZERO);
    cell->addChild(stripe);
    // Places count from 1, so index 0 is shown as "1.".
    eng::Label* place = rowLabel(std::to_string(idx + 1) + ".", eng::Size::ZERO);
    place->setHorizontalAlignment(eng::TextHAlignment::CENTER);
    place->setPosition(eng::Vec2(20, 32));
    cell->addChild(place, 1);
    char points[64];
    // Rounds to a whole number, 1234.6 becoming "1235"; infinity and NaN are shown as 0. Even the
    // largest float has 39 digits, so 64 characters are enough.
    std::snprintf(points, sizeof points, "%.0f", std::isfinite(row->scr) ? static_cast<double>(row->scr) : 0.0);
    const struct {
        std::string text;
        float x, width;
    } texts[] = {{points, 200, 300}, {row->name, 300, 200}, {row->city + " / " + row->country, 550, 300}};
    // Points and name lie under their headings: the table starts at W / 2 - 365, and 200 further
    // on is W / 2 - 165, the middle of "Score".
    for (const auto& text : texts) {
        eng::Label* label = rowLabel(text.text, eng::Size(text.width, rowHeight));
        label->setPosition(eng::Vec2(text.x, 32));
        cell->addChild(label, 1);
    }
    return cell;
}

// Rows are for reading only; a tap on one does nothing.
void LeaderboardScene::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}
