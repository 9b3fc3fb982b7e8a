#pragma once
// The names of the named notifications the game posts and observes.
namespace notifications {

inline constexpr const char* gotoMenuScreen = "gotoMenuScreen";          // host text: leave the splash
inline constexpr const char* assigninappads = "assigninappads";          // host text: video reward earned
inline constexpr const char* rankupdate = "rankupdate";                  // the player's rank text
inline constexpr const char* userloggedin = "userloggedin";              // "1" logged in, "0" not
inline constexpr const char* httpresponse = "httpresponse";              // {"data", "command"} JSON text
inline constexpr const char* httpreqstatus = "httpreqstatus";            // posted by nobody
inline constexpr const char* enabledisbalelead = "enabledisbalelead";    // "1" show, "0" hide the submit screen
inline constexpr const char* enableDisableControls = "enableDisableControls";  // "0" or "1"
inline constexpr const char* updateinventory = "updateinventory";        // the restored score as text
inline constexpr const char* menuenabledisable = "menuenabledisable";    // "1"
inline constexpr const char* networkconnection = "networkconnection";    // "1" connected, "0" not
inline constexpr const char* challengestart = "challengestart";          // no object
inline constexpr const char* videoAdsAvailable = "videoAdsAvailable";    // posted by nobody

}  // namespace notifications
