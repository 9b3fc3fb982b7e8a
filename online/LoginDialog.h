#pragma once
// The account dialog: the panel through which the player logs in to the game
// service, creates an account, asks for a forgotten password and edits the
// account's profile. Each of the four panels is a fresh LoginDialog built by
// one of the panel builders, opened over the leaderboard scene; a verified
// login is told to the rest of the game with "userloggedin".
//
// User names, passwords, e-mail addresses and display names travel encrypted
// by the host with the key parts of the service settings. A typed password is
// never logged and is drawn masked.
//
// Set-up and the panels are in LoginDialog.cpp; the buttons and the replies
// in LoginDialogActions.cpp.
#include <string>

#include "engine/base/Array.h"
#include "engine/widgets/EditBox.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Label;
class MenuItemImage;
}  // namespace eng
namespace online {
class ServiceReply;
}

class LoginDialog : public GraphicsBase, public eng::EditBoxDelegate {
public:
    using Handler = void (LoginDialog::*)(eng::Object* sender);

    static constexpr const char* fontName = "Arial Bold";
    static constexpr const char* pref = "leaderboard/";
    // The key parts the host's Encrypt and Decrypt take, from the service settings.
    static const std::string& modulus();
    static const std::string& delement();

    static constexpr float panelWidth = 574, panelHeight = 720;

    // What the panel is doing.
    enum Mode {
        loginMode = 1,
        forgotPasswordMode = 2,
        signupMode = 3,
        loginBeforeEditingMode = 4,
        editProfileMode = 5,
        profileSentMode = 6,
    };

    // A new panel, observing nothing; one of the builders then makes it.
    static LoginDialog* create();
    bool init() override;
    ~LoginDialog() override;

    void getLoginLayer(bool observeOnPress);
    void getForgotPasswordLayer();
    void getSignupLayer();
    void getEditProfileLayer(const std::string& pid);

    // --- requests ---
    static void isValid(const std::string& userName, const std::string& password);
    static void recoverPwd(const std::string& email);
    static void createAccount(const std::string& displayName, const std::string& userName, const std::string& email,
                              const std::string& password, int type);
    static void getProfile(const std::string& pid);
    static void updateProfile(const std::string& pid, const std::string& displayName, const std::string& email,
                              const std::string& password, const std::string& city, const std::string& country);

    // --- buttons ---
    // The action button of every panel, by its tag (a Mode).
    void loginCallback(eng::Object* sender);
    void closeCallback(eng::Object* sender);
    void editprofileCallback(eng::Object* sender);
    void signupCallback(eng::Object* sender);
    void forgotPwdCallback(eng::Object* sender);

    // --- notifications ---
    void requestResponse(eng::Object* envelope);
    void requestStatus(eng::Object* status);

    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;

    // --- building blocks ---
    // A (W - 75) x 55 edit box centred at (x, y) in the panel's engine coordinates.
    eng::EditBox* addEditControl(float x, float y, const char* placeholder, float fontSize, int maxLength);
    // A 150 x 69 button with its text; the picture's top-left at (x, y).
    eng::MenuItemImage* addLabelButton(float x, float y, Handler handler, const char* text, int tag, eng::Array* array);

    int mode = 0;
    eng::EditBox* userBox = nullptr;
    eng::EditBox* passwordBox = nullptr;
    eng::EditBox* emailBox = nullptr;
    eng::EditBox* displayNameBox = nullptr;
    eng::EditBox* cityBox = nullptr;
    eng::EditBox* countryBox = nullptr;
    eng::Label* messageLabel = nullptr;
    bool observing = false;
    bool observingForEditing = false;
    bool observeOnPress = false;
    std::string profilePid;

    // Texts the panel shows.
    static constexpr const char* invalidLoginText = "Enter valid username and password";
    static constexpr const char* invalidEmailText = "Enter valid emailid";

private:
    void addBackground(bool withDimming);
    eng::Label* addPanelText(float x, float y, const char* text, const eng::Size& box);
    void startObserving();
    void stopObservingReplies();
    // Opens a new panel over this panel's owner, centred on it.
    void openOverOwner(LoginDialog* panel);
    // Disables this panel's buttons and boxes while another panel covers it.
    void setControlsEnabled(bool enabled);
    void closePanel();
    // Marks the leaderboard that opened the panel quiet, or takes back the mark this panel set.
    void setOwnerQuiet(bool quiet);
    static std::string boxText(const eng::EditBox* box);

    void loginReply(const online::ServiceReply& reply);
    void accountReply(const online::ServiceReply& reply);
    void profileReply(const online::ServiceReply& reply);

    eng::RefPtr<eng::Array> controls_;  // the menus and boxes of this panel
    bool closed_ = false;
    bool ownerMadeQuiet_ = false;
};
