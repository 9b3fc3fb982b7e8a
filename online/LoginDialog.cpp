/*
 * Builds the account panels and passes their requests on to the service. A new dialog is first
 * given an empty list of controls by init, and then one builder sets its size and mode and adds
 * pictures, texts, boxes and buttons. Each box and button menu is also entered in that list, so
 * that the panel can be switched off while another covers it. The action buttons share
 * loginCallback and differ by tag. Panels that need replies at once start observing before they
 * send a request.
 */
#include "online/LoginDialog.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "host/Notifications.h"
#include "online/OnlineControls.h"
#include "online/ServiceRequests.h"
#include "online/ServiceSettings.h"

namespace {

using online::kBlack;
using online::kRed;

constexpr float kTextUnits = 0.4f;        // the panel's texts and boxes
constexpr float kButtonTextUnits = 0.3f;  // the texts on its buttons
// The size of the button picture: its text is centred at x + 75, y + 34.5.
constexpr float kButtonWidth = 150, kButtonHeight = 69;
constexpr float kLogoScale = 0.7f;
constexpr float kEditButtonScale = 0.7f;

std::string picture(const char* name) { return std::string(LoginDialog::pref) + name; }

}  // namespace

// Both key parts are read from the service settings on each call and returned by reference, so no
// copy is kept here.
const std::string& LoginDialog::modulus() { return online::serviceSettings().modulus; }

const std::string& LoginDialog::delement() { return online::serviceSettings().delement; }

// The panel is autoreleased, so the caller must add it to a parent or retain it to keep it alive.
LoginDialog* LoginDialog::create() { return eng::createAutoreleased<LoginDialog>(); }

bool LoginDialog::init() {
    if (!eng::Layer::init()) return false;
    // Must exist before a builder runs, because addEditControl and addLabelButton add to it
    // without checking.
    controls_ = eng::Array::create();
    // While another panel covers this one, its buttons and boxes rest.
    online::observe(*this, notifications::enableDisableControls, [this](eng::Object* text) {
        // Only the text "1" switches the controls on; any other text switches them off.
        setControlsEnabled(online::notificationText(text) == "1");
    });
    return true;
}

LoginDialog::~LoginDialog() = default;

// --- building blocks ---

eng::EditBox* LoginDialog::addEditControl(float x, float y, const char* placeholder, float fontSize, int maxLength) {
    online::EditBoxStyle style;
    // The width follows the panel: a screenWidth of 574 gives a box 499 wide.
    style.size = eng::Size(static_cast<float>(screenWidth) - 75, 55);
    style.background = picture("editbox1.png");
    style.font = fontName;
    style.fontSize = fontSize;
    style.textColour = kBlack;
    style.placeholderColour = kBlack;
    eng::EditBox* box = online::makeEditBox(style, eng::Vec2(x, y), placeholder, maxLength, this);
    if (!box) return nullptr;
    addByRule(box, nullptr);
    // Enters the box among the controls that rest while another panel is open.
    controls_->addObject(box);
    return box;
}

// Pressed and disabled buttons share one picture. The handler is bound to this panel, so the
// button must not outlive it. Null is returned, and nothing registered, when the button can't be
// made.
eng::MenuItemImage* LoginDialog::addLabelButton(float x, float y, Handler handler, const char* text, int tag,
                                                eng::Array* array) {
    eng::MenuItemImage* item =
        addButton(x, y, picture("button4.png").c_str(), picture("buttonfocus4.png").c_str(),
                  picture("buttonfocus4.png").c_str(), [this, handler](eng::Object* sender) { (this->*handler)(sender); });
    if (!item) return nullptr;
    item->setTag(tag);
    // The menu around the button is registered, not the button itself. This happens with or
    // without an array, which is an extra list for the caller.
    controls_->addObject(item->getParent());
    eng::Label* label = online::addBoxLabel(*this, x + kButtonWidth / 2, y + kButtonHeight / 2, text, kButtonTextUnits,
                                            eng::Size(kButtonWidth, kButtonHeight), eng::TextHAlignment::CENTER,
                                            eng::TextVAlignment::CENTER, kBlack);
    if (array) {
        array->addObject(item->getParent());
        if (label) array->addObject(label);
    }
    return item;
}

eng::Label* LoginDialog::addPanelText(float x, float y, const char* text, const eng::Size& box) {
    return online::addBoxLabel(*this, x, y, text, kTextUnits, box, eng::TextHAlignment::CENTER,
                               eng::TextVAlignment::TOP, kBlack);
}

// Goes from back to front: dimming, panel, logo. The offsets 287 and 360 are half of 574 and 720
// and centre the panel picture, while the dimming starts 353 to the left of the panel to cover
// what lies beside it. Of the four builders only the login one asks for dimming.
void LoginDialog::addBackground(bool withDimming) {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    if (withDimming) addGraphics(-353, -40, picture("pause.png").c_str());
    addGraphics(W / 2 - 287, H / 2 - 360, picture("loginbg.png").c_str());
    if (eng::Sprite* logo = addGraphics(W / 2 - 129, -35, picture("leaderlogo.png").c_str())) logo->setScale(kLogoScale);
}

// --- the four panels ---

void LoginDialog::getLoginLayer(bool pressStartsObserving) {
    // initBase comes first, since the sizes read below depend on it; the other builders keep the
    // same order.
    initBase(panelWidth, panelHeight);
    mode = loginMode;
    // Unlike the signup and profile panels, this one does not start observing while it is built;
    // the caller's choice is only noted in observeOnPress.
    observing = false;
    observeOnPress = pressStartsObserving;
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float boxFont = kTextUnits * textUnit();
    addBackground(true);
    addPanelText(W / 2, 310, "Enter Morva User Name and Password. If you do not have, signup to get it",
                 eng::Size(450, 200));
    // Boxes count y from the bottom, while texts and buttons count from the top: with H 720 these
    // two are centred at 380 and 300, the user name above the password.
    userBox = addEditControl(W / 2, H / 2 + 20, "Enter User Name", boxFont, 10);
    passwordBox = addEditControl(W / 2, H / 2 - 60, "Enter Password", boxFont, 10);
    messageLabel = online::addBoxLabel(*this, W / 2, H - 160, "", kTextUnits, eng::Size(450, 200),
                                       eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kRed);
    // Shares the spare width among four gaps in whole pixels: for 574, n = 137 / 4 = 34, which
    // puts the buttons at 49, 207 and 385.
    const int n = (screenWidth - 437) / 4;
    addLabelButton(static_cast<float>(n + 15), H - 210, &LoginDialog::loginCallback, "Login", loginMode, nullptr);
    addLabelButton(static_cast<float>(2 * n + 139), H - 210, &LoginDialog::closeCallback, "Close", 0, nullptr);
    addLabelButton(static_cast<float>(3 * n + 283), H - 210, &LoginDialog::editprofileCallback, "Modify Profile", 0,
                   nullptr);
    // For 574 this gives m = 102, so the lower pair starts at 102 and 272 with 20 between the 150
    // wide buttons.
    const int m = (screenWidth - 370) / 2;
    addLabelButton(static_cast<float>(m), H - 120, &LoginDialog::signupCallback, "Signup", 0, nullptr);
    addLabelButton(static_cast<float>(m + 170), H - 120, &LoginDialog::forgotPwdCallback, "Forgot Password", 0,
                   nullptr);
    // Boxes may be null when they could not be made, so each is checked before it is named.
    if (userBox) userBox->setName("user");
    if (passwordBox) {
        passwordBox->setName("password");
        passwordBox->setInputFlag(eng::EditBox::InputFlag::PASSWORD);
    }
}

void LoginDialog::getForgotPasswordLayer() {
    initBase(panelWidth, panelHeight);
    mode = forgotPasswordMode;
    observeOnPress = true;
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    addBackground(false);
    addPanelText(W / 2, 330, "Enter registered email address. Password will be send to email address",
                 eng::Size(450, 200));
    // Here userBox takes the e-mail address, and emailBox is not set; code that reads the address
    // on this panel must look in userBox.
    userBox = addEditControl(W / 2, H / 2, "Enter emailid", kTextUnits * textUnit(), 64);
    if (userBox) {
        userBox->setName("email");
        userBox->setInputMode(eng::EditBox::InputMode::EMAIL_ADDRESS);
    }
    messageLabel = online::addBoxLabel(*this, W / 2, H / 2 + 180, "", kTextUnits, eng::Size(450, 200),
                                       eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kRed);
    // For a width of 574 the two buttons start at 88 and 287.
    const float x = static_cast<float>((screenWidth - 398) / 2);
    addLabelButton(x, H - 100, &LoginDialog::loginCallback, "Recover Password", forgotPasswordMode, nullptr);
    addLabelButton(x + 199, H - 100, &LoginDialog::closeCallback, "Close", 0, nullptr);
}

void LoginDialog::getSignupLayer() {
    initBase(panelWidth, panelHeight);
    mode = signupMode;
    observeOnPress = true;
    // Observing starts with the panel and not with a press, and the flag records it so that it is
    // not started twice.
    startObserving();
    observing = true;
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float boxFont = kTextUnits * textUnit();
    addBackground(false);
    addPanelText(W / 2, 310, "Morva Account, You can use this account in other Morva Games also", eng::Size(450, 200));
    // The boxes are 70 apart and 55 high, which leaves 15 between them: with H 720 their centres
    // are at 405, 335, 265 and 195.
    displayNameBox = addEditControl(W / 2, H / 2 + 45, "Enter Display Name", boxFont, 20);
    userBox = addEditControl(W / 2, H / 2 - 25, "Enter User Name", boxFont, 10);
    passwordBox = addEditControl(W / 2, H / 2 - 95, "Enter Password", boxFont, 10);
    emailBox = addEditControl(W / 2, H / 2 - 165, "Enter Emailid", boxFont, 64);
    messageLabel = online::addBoxLabel(*this, W / 2, H - 110, "", kTextUnits, eng::Size(450, 100),
                                       eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kRed);
    const float x = static_cast<float>((screenWidth - 398) / 2);
    addLabelButton(x, H - 130, &LoginDialog::loginCallback, "New Account", signupMode, nullptr);
    addLabelButton(x + 199, H - 130, &LoginDialog::closeCallback, "Close", 0, nullptr);
    if (displayNameBox) displayNameBox->setName("displayname");
    if (userBox) userBox->setName("user");
    if (passwordBox) {
        passwordBox->setName("password");
        passwordBox->setInputFlag(eng::EditBox::InputFlag::PASSWORD);
    }
    if (emailBox) {
        emailBox->setName("email");
        emailBox->setInputMode(eng::EditBox::InputMode::EMAIL_ADDRESS);
    }
}

// Builds the profile panel and asks for the stored profile of pid, which is also kept in
// profilePid for use after this call.
void LoginDialog::getEditProfileLayer(const std::string& pid) {
    initBase(panelWidth, panelHeight);
    profilePid = pid;
    mode = editProfileMode;
    observeOnPress = true;
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float boxFont = kTextUnits * textUnit();
    addBackground(false);
    addPanelText(W / 2, 320, "Modify Morva Account info", eng::Size(450, 200));
    // Five boxes have to fit, so they are 60 apart and only 5 remains between them.
    displayNameBox = addEditControl(W / 2, H / 2 + 75, "Enter Display Name", boxFont, 20);
    cityBox = addEditControl(W / 2, H / 2 + 15, "Enter City name", boxFont, 10);
    countryBox = addEditControl(W / 2, H / 2 - 45, "Enter Country Name", boxFont, 10);
    passwordBox = addEditControl(W / 2, H / 2 - 105, "Enter Password", boxFont, 10);
    emailBox = addEditControl(W / 2, H / 2 - 165, "Enter Emailid", boxFont, 64);
    messageLabel = online::addBoxLabel(*this, W / 2, H - 110, "", kTextUnits, eng::Size(450, 100),
                                       eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP, kRed);
    const float x = static_cast<float>((screenWidth - 398) / 2);
    // Only the button picture shrinks, from 150 by 69 to about 105 by 48; its text is a separate
    // label and keeps its size.
    if (eng::MenuItemImage* modify =
            addLabelButton(x, H - 135, &LoginDialog::loginCallback, "Modify", editProfileMode, nullptr))
        modify->setScale(kEditButtonScale);
    if (eng::MenuItemImage* close = addLabelButton(x + 199, H - 135, &LoginDialog::closeCallback, "Close", 0, nullptr))
        close->setScale(kEditButtonScale);
    const std::pair<eng::EditBox*, const char*> names[] = {{displayNameBox, "displayname"},
                                                           {cityBox, "city"},
                                                           {countryBox, "country"},
                                                           {passwordBox, "password"},
                                                           {emailBox, "email"}};
    for (const auto& [box, boxName] : names)
        if (box) box->setName(boxName);
    if (passwordBox) passwordBox->setInputFlag(eng::EditBox::InputFlag::PASSWORD);
    // The check keeps a panel that already observes from registering a second time and handling
    // each reply twice.
    if (!observing) {
        startObserving();
        observing = true;
    }
    // Comes last, so that the boxes exist and the panel is observing before a reply can arrive.
    getProfile(pid);
}

// --- requests ---

void LoginDialog::isValid(const std::string& userName, const std::string& password) {
    // Returns no verdict in spite of its name: it only sends the login, and the outcome comes with
    // the service's reply. Like the other requests it is static and needs no open panel.
    online::sendLogin(userName, password);
}

void LoginDialog::recoverPwd(const std::string& email) { online::sendPasswordReset(email); }

// The values are passed on as given; checking what the player typed is up to the caller.
void LoginDialog::createAccount(const std::string& displayName, const std::string& userName, const std::string& email,
                                const std::string& password, int type) {
    online::sendCreateAccount(displayName, userName, email, password, type);
}

void LoginDialog::getProfile(const std::string& pid) { online::sendGetProfile(pid); }

// Sends all the fields together, so the caller has to supply the unchanged ones as well.
void LoginDialog::updateProfile(const std::string& pid, const std::string& displayName, const std::string& email,
                                const std::string& password, const std::string& city, const std::string& country) {
    online::sendUpdateProfile(pid, displayName, email, password, city, country);
}
