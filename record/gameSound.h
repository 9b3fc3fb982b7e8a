#pragma once
// The sound switches the audio code consults, and the background music.
// A holder of statics; never instantiated.
class gameSound {
public:
    gameSound() = delete;

    static inline bool bMusic = true;   // background music allowed ("music")
    static inline bool bSound = true;   // any sound allowed ("sound")
    static inline bool bEffect = true;  // sound effects allowed ("soundeffect")
    static constexpr const char* pref = "sfx/";  // folder of the sound files

    // Loops "soli.mp3" from the sound folder while music and sound are both on;
    // otherwise does nothing. The argument is unused.
    static void playMusic(int unused = 0);
};
