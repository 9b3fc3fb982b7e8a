// The account dialog's buttons and its handling of the service replies.
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "online/LeaderboardScene.h"
#include "online/LoginDialog.h"
#include "online/OnlineControls.h"
#include "online/ServiceReply.h"
#include "online/ServiceRequests.h"
#include "record/gameData.h"

namespace {

using online::kGreen;
using online::kRed;

constexpr int kPanelHalfWidth = 287, kPanelHalfHeight = 360;
constexpr float kBubbleRise = 100;
// Player ids and service error texts are outside input: kept to a sane length.
constexpr int kMaxPidLength = 64, kMaxErrorLength = 80;
// The longest names and places the service keeps, and the longest address.
constexpr int kMaxNameLength = 20, kMaxEmailLength = 64;
constexpr int kAccountFromSignup = 1;

// Accepts 1 to 64 bytes from 0x21 to 0x7E, so an id holding a blank, a control character or a byte
// outside ASCII is refused as a whole. For example "a b" fails at its second byte.
bool isPlayerId(const std::string& pid) {
    if (pid.empty() || pid.size() > static_cast<std::size_t>(kMaxPidLength)) return false;
    for (unsigned char c : pid)
        if (c <= ' ' || c >= 0x7F) return false;
    return true;
}

}  // namespace

std::string LoginDialog::boxText(const eng::EditBox* box) { return box ? box->getText() : std::string(); }

void LoginDialog::editBoxTextChanged(eng::EditBox* box, const std::string& text) { box->setText(text); }

// Both handlers capture this, so they must be removed before the panel goes away. The method sets
// no flag itself: its callers set observing or observingForEditing, and closePanel and loginReply
// remove the observers only when one of the two is set.
void LoginDialog::startObserving() {
    online::observe(*this, notifications::httpreqstatus, [this](eng::Object* status) { requestStatus(status); });
    online::observe(*this, notifications::httpresponse, [this](eng::Object* reply) { requestResponse(reply); });
}

void LoginDialog::stopObservingReplies() {
    online::stopObserving(*this, notifications::httpreqstatus);
    online::stopObserving(*this, notifications::httpresponse);
}

// The list holds controls of different kinds, so each entry is tested for both types and anything
// that is neither a menu nor an edit box is passed over.
void LoginDialog::setControlsEnabled(bool enabled) {
    for (std::size_t i = 0; i < controls_->count(); ++i) {
        eng::Object* control = controls_->objectAtIndex(i);
        if (auto* menu = dynamic_cast<eng::Menu*>(control)) menu->setEnabled(enabled);
        if (auto* box = dynamic_cast<eng::EditBox*>(control)) box->setEnabled(enabled);
    }
}

// ownerMadeQuiet_ records that this panel raised the leaderboard's flag. Calling with false is
// therefore harmless at any exit: if this panel never raised the flag, a quiet state set elsewhere
// stays as it is. An owner that is null or not a leaderboard is left alone.
void LoginDialog::setOwnerQuiet(bool quiet) {
    auto* board = dynamic_cast<LeaderboardScene*>(popupParent);
    if (!board) return;
    if (quiet) {
        board->bQuiet = true;
        ownerMadeQuiet_ = true;
    } else if (ownerMadeQuiet_) {
        board->bQuiet = false;
        ownerMadeQuiet_ = false;
    }
}

// --- buttons ---

void LoginDialog::loginCallback(eng::Object* sender) {
    if (closed_) return;
    if (messageLabel) messageLabel->setString("");
    // Observing starts before the switch sends anything, so the reply finds its handler in place.
    if (observeOnPress) {
        observing = true;
        startObserving();
    }
    const auto* button = dynamic_cast<const eng::Node*>(sender);
    // The pressed button's tag selects the request. The value stays in mode after this call,
    // because loginReply reads it when the answer arrives to decide whether and how to use it.
    mode = button ? button->getTag() : 0;
    // A refusal keeps the label's colour.
    switch (mode) {
        case loginMode:
            if (!boxText(userBox).empty() && !boxText(passwordBox).empty())
                isValid(boxText(userBox), boxText(passwordBox));
            else if (messageLabel)
                messageLabel->setString(invalidLoginText);
            break;
        case forgotPasswordMode:
            if (!boxText(userBox).empty())
                recoverPwd(boxText(userBox));
            else if (messageLabel)
                messageLabel->setString(invalidEmailText);
            break;
        case signupMode:
            if (!boxText(userBox).empty() && !boxText(passwordBox).empty())
                createAccount(boxText(displayNameBox), boxText(userBox), boxText(emailBox), boxText(passwordBox),
                              kAccountFromSignup);
            else if (messageLabel)
                messageLabel->setString(invalidLoginText);
            break;
        case editProfileMode:
            // The mode moves on before the request goes out, so an answer handled during the call
            // already sees the new value.
            mode = profileSentMode;
            updateProfile(profilePid, boxText(displayNameBox), boxText(emailBox), boxText(passwordBox),
                          boxText(cityBox), boxText(countryBox));
            break;
        default: break;
    }
}

// Editing needs the player id, which only a login reply supplies. This method therefore sends a
// login first, and loginReply opens the editor once the answer is accepted.
void LoginDialog::editprofileCallback(eng::Object*) {
    if (closed_) return;
    if (boxText(userBox).empty() || boxText(passwordBox).empty()) {
        online::showMessage(messageLabel, invalidLoginText, kRed);
        return;
    }
    if (messageLabel) messageLabel->setString("");
    // The observers, the flag, the mode and the owner's quiet state must all be in place before
    // isValid sends the login, since the reply handling depends on each of them.
    startObserving();
    observingForEditing = true;
    mode = loginBeforeEditingMode;
    // The leaderboard must not take the coming replies for its own.
    setOwnerQuiet(true);
    isValid(boxText(userBox), boxText(passwordBox));
}

// Centres the panel on the owner by subtracting half the panel's size from the owner's middle. An
// owner 1000 wide and 1000 high gives x = 500 - 287 = 213 and y = 500 - 360 = 140. The owner is
// marked as having a popup until closePanel finds no other open panel.
void LoginDialog::openOverOwner(LoginDialog* panel) {
    GraphicsBase* owner = popupParent;
    if (!panel || !owner) return;
    owner->bPopup = true;
    panel->popupParent = owner;
    panel->setPosition(eng::Vec2(static_cast<float>(owner->screenWidth / 2 - kPanelHalfWidth),
                                 static_cast<float>(owner->screenHeight / 2 - kPanelHalfHeight)));
    owner->addChild(panel, static_cast<int>(owner->getChildrenCount()) + 1);
}

void LoginDialog::signupCallback(eng::Object*) {
    if (closed_) return;
    // A login sent by editprofileCallback may still be unanswered. Dropping its observers keeps a
    // late answer from opening the editor over the signup panel, and the leaderboard may take
    // replies again.
    if (observingForEditing) {
        observingForEditing = false;
        stopObservingReplies();
        setOwnerQuiet(false);
    }
    // Posted before the new panel exists, so it reaches only those already observing and not the
    // panel about to open.
    online::postText(notifications::enableDisableControls, "0");
    LoginDialog* panel = create();
    if (!panel) return;
    panel->getSignupLayer();
    openOverOwner(panel);
}

void LoginDialog::forgotPwdCallback(eng::Object*) {
    if (closed_) return;
    // As in signupCallback, a pending login for editing is given up first, so its answer cannot
    // open the editor over this panel.
    if (observingForEditing) {
        observingForEditing = false;
        stopObservingReplies();
        setOwnerQuiet(false);
    }
    online::postText(notifications::enableDisableControls, "0");
    LoginDialog* panel = create();
    if (!panel) return;
    panel->getForgotPasswordLayer();
    openOverOwner(panel);
}

void LoginDialog::closeCallback(eng::Object*) {
    if (closed_) return;
    closePanel();
}

// The steps run in a fixed order. closed_ is set first, so button presses and replies arriving
// during the rest return at once; the notifications follow, then the observers and the owner's
// flags are released, and the removal from the parent comes last.
void LoginDialog::closePanel() {
    closed_ = true;
    eng::RefPtr<LoginDialog> keepAlive(this);  // until the end of the frame: it may be closing from its own button
    // This extra notification goes out only when the panel closes in one of the two login modes.
    if (mode == loginMode || mode == loginBeforeEditingMode)
        online::postText(notifications::enabledisbalelead, "1");
    // Counterpart of the "0" posted whenever this dialog opens a further panel.
    online::postText(notifications::enableDisableControls, "1");
    if (observing || observingForEditing) {
        // Both flags stand for the same two observers, so one removal serves both and both are
        // cleared together.
        observing = observingForEditing = false;
        stopObservingReplies();
    }
    setOwnerQuiet(false);
    GraphicsBase* owner = popupParent;
    // The owner takes input again once no panel of its own is left over it.
    bool otherPanelOpen = false;
    // This panel is still among the children here and must skip itself, as well as panels already
    // closing. If the editor closes above a login panel that is still open, bPopup stays true; it
    // becomes false when the login panel closes too.
    if (owner)
        for (eng::Node* child : owner->getChildren()) {
            auto* panel = dynamic_cast<LoginDialog*>(child);
            if (panel && panel != this && !panel->closed_) otherPanelOpen = true;
        }
    if (owner && !otherPanelOpen) owner->bPopup = false;
    // keepAlive ends with this function, and removeFromParent may drop the owner's reference. This
    // pair holds the panel until the autorelease pool is emptied, so a button handler further up
    // the call can still finish on a live object.
    retain();
    autorelease();
    removeFromParent();
}

// --- replies ---

void LoginDialog::requestStatus(eng::Object*) {}

// Sends each reply to the handler for its command; an unknown command is ignored. The reference
// held here matters because loginReply may call closePanel, which removes the panel while this
// method is still running.
void LoginDialog::requestResponse(eng::Object* envelope) {
    if (closed_) return;
    eng::RefPtr<LoginDialog> keepAlive(this);
    const online::ServiceReply reply = online::readServiceReply(envelope);
    // An envelope that did not parse also ends here, since its data reads as empty.
    if (!reply.hasData()) return;
    namespace cmd = online::commands;
    if (reply.is(cmd::login)) {
        loginReply(reply);
    } else if (reply.is(cmd::pwdreset)) {
        if (reply.succeeded())
            online::showMessage(messageLabel, "Password has been send to the registered email id", kGreen);
        else
            online::showMessage(messageLabel,
                                "Error! while retrieving password, please check that email id is correct", kRed);
    } else if (reply.is(cmd::account)) {
        accountReply(reply);
    } else if (reply.is(cmd::profile)) {
        profileReply(reply);
    } else if (reply.is(cmd::updateprofile)) {
        if (reply.succeeded())
            online::showMessage(messageLabel, "Updated successfully!", kGreen);
        else
            online::showMessage(messageLabel, "Error - updating profile", kRed);
    }
}

void LoginDialog::loginReply(const online::ServiceReply& reply) {
    // Only a panel that asked for a login takes its answer.
    if (mode != loginMode && mode != loginBeforeEditingMode) return;
    const std::string pid = reply.text("pid");
    // The id is checked only when the service accepts the login, because a refusal need not carry
    // one. With status "success", "valid" set to "no" and no "pid", this test passes and the next
    // one reports the wrong password instead of a general error.
    if (!reply.succeeded() || (reply.text("valid") == "yes" && !isPlayerId(pid))) {
        online::showMessage(messageLabel, "Error! while aurhentication, please re-try after some time", kRed);
        // Ends the quiet state if editprofileCallback set it. The panel stays open for another
        // try.
        setOwnerQuiet(false);
        return;
    }
    if (reply.text("valid") != "yes") {
        online::showMessage(messageLabel, "User name or Password incorrect!", kRed);
        setOwnerQuiet(false);
        return;
    }
    profilePid = pid;
    if (mode == loginMode) {
        gameData* data = gameData::getData();
        data->uid = boxText(userBox);
        // The stored password is emptied before save, so the record keeps the user name and player
        // id without it.
        data->pwd.clear();
        data->pid = pid;
        data->save();
        online::showMessage(messageLabel, "User Verified Successfully!", kGreen);
        // Posted after the save, so whoever reacts to it finds the new player id already stored.
        online::postText(notifications::userloggedin, "1");
        closePanel();
        return;
    }
    // The editor takes the profile replies from here on; this panel has its answer.
    if (observing || observingForEditing) {
        observing = observingForEditing = false;
        stopObservingReplies();
    }
    setOwnerQuiet(false);
    online::postText(notifications::enableDisableControls, "0");
    // This panel is not closed but stays beneath the editor, which receives the player id to work
    // with.
    LoginDialog* panel = create();
    if (!panel) return;
    panel->getEditProfileLayer(pid);
    openOverOwner(panel);
}

// Shows the result twice, in the label and in a bubble at the middle of the screen, with the same
// text and colour. A failure without an error text reads just "Error - ".
void LoginDialog::accountReply(const online::ServiceReply& reply) {
    const std::string text = reply.succeeded() ? std::string("Account created successfully!")
                                               : "Error - " + online::clipToLength(reply.error, kMaxErrorLength);
    const eng::Color4B& colour = reply.succeeded() ? kGreen : kRed;
    online::showMessage(messageLabel, text, colour);
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    if (eng::Label* bubble =
            showMessageBubble(W / 2, H / 2, text.c_str(), static_cast<int>(textUnit()), kBubbleRise))
        bubble->setTextColor(colour);
}

// The profile is awaited once, so the observers go on success and failure alike. A later answer
// needs them set up again, as loginCallback does when observeOnPress is set. On failure the boxes
// keep their contents.
void LoginDialog::profileReply(const online::ServiceReply& reply) {
    if (observing) {
        observing = false;
        stopObservingReplies();
    }
    if (!reply.succeeded()) {
        online::showMessage(messageLabel, "Error! while retrieving info", kRed);
        return;
    }
    // Name, email and password travel encrypted while city and country are plain, the same split
    // that sendUpdateProfile uses. The two sides must change together.
    auto decrypted = [&reply](const char* name) { return javaInvoke::Decrypt(reply.text(name), modulus(), delement()); };
    const std::string name = decrypted("name"), email = decrypted("email"), password = decrypted("pass");
    // Outside texts are cut before they reach a box: a name of 25 characters keeps its first 20. A
    // layer without one of these boxes skips it.
    if (displayNameBox) displayNameBox->setText(online::clipToLength(name, kMaxNameLength));
    if (cityBox) cityBox->setText(online::clipToLength(reply.text("city"), kMaxNameLength));
    if (countryBox) countryBox->setText(online::clipToLength(reply.text("cont"), kMaxNameLength));
    if (emailBox) emailBox->setText(online::clipToLength(email, kMaxEmailLength));
    if (passwordBox) passwordBox->setText(online::clipToLength(password, kMaxNameLength));
    online::showMessage(messageLabel, "", kGreen);
}
