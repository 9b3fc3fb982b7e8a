#pragma once
// The one record of everything kept between runs: overall score and statistics,
// sound settings, the chosen card back, the online account and the leaderboard
// profile. A process-wide singleton loaded from the key-value store on first use.
#include <string>

#include "engine/base/Object.h"

class gameData : public eng::Object {
public:
    // The singleton: created, loaded and retained on the first call.
    static gameData* getData();
    // Tests only: drops the singleton so the next getData() loads it afresh.
    static void resetForTests();

    // Reads every persisted field from the store (missing keys give the defaults)
    // and hands the sound switches and volumes to gameSound and the audio engine.
    void load();
    // Writes the statistics, profile and card back; not the sound switches, the
    // volumes or "pwd", whose handlers write them themselves.
    void save();
    // Master sound switch: stored at once; off stops all audio, on restarts the music.
    void setSound(bool on);

    // Persisted fields, named after their store keys.
    double games = 0;
    int score = 0;
    bool bonus = false;
    double bonustime = 0;
    bool ranknoti = false;
    bool giftnoti = false;
    int selectedcard = 0;
    int gameswin = 0;
    int gamesdraw = 0;
    int hand = 0;
    int handwin = 0;
    int handdraw = 0;
    std::string pid;
    std::string uid;
    std::string pwd;  // read by load(), never written by save()
    std::string pname;
    std::string devid;
    std::string name;
    std::string city;
    std::string country;
    bool soundeffect = false;
    bool music = false;
    bool sound = false;
    float musicvol = 0;
    float effectvol = 0;
    float fpoints = 0;
    bool gmHint = false;

    // Not persisted: whether the host shows app-open advertisements.
    bool bAppOpenAd = false;

    // Build-time configuration.
    static constexpr const char* gameName = "Solitaire";
    static constexpr const char* packageID = "com.zentu.solitair";
    static inline int DownloadMarket = 1;
    static inline int inAppMarket = 1;
    static inline bool bAdSupported = true;

    static inline gameData* mydata = nullptr;

    // Number of card backs a player can choose from ("selectedcard" 0..4).
    static constexpr int cardBackCount = 5;
};
