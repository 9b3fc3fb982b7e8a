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

    // The short sounds of the tables and menus, each a file below the sound folder.
    enum class Effect { CardPlaced, CardTurned, CardDealt, InvalidMove, GameWon, ButtonPressed };
    // Plays the effect at the effects volume ("effectvol") while sound and effects
    // ("sound", "soundeffect") are both on and the volume is above 0; otherwise does nothing.
    static void playEffect(Effect effect);
    // The file of an effect, below the sound folder ("cardplace.wav").
    static const char* effectFile(Effect effect);
};
