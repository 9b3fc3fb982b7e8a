#pragma once
// The settings dialog the main menu opens over itself: the master sound switch,
// the music and sound-effect volumes, the choice of one of five card backs and
// the host's consent form. Every change is applied and stored at once; closing
// stores the two volumes once more and hands input back to the opener. A touch
// on the dialog's board is the dialog's: nothing of the opener under it sees it.
#include "engine/base/Array.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/Slider.h"
#include "ui/GraphicsBase.h"

namespace eng {
class String;
}

class SettingsScene : public GraphicsBase {
public:
    static constexpr int WIDTH = 723, HEIGHT = 553;
    // Tags of the controls.
    static constexpr int SOUND_TAG = 1;
    static constexpr int MUSIC_TAG = 1, EFFECTS_TAG = 2;

    // A full-screen base layer; getBackGroundLayer() makes it the dialog.
    static SettingsScene* create();
    bool init() override;

    // Re-initialises this layer as the 723 x 553 panel and builds its controls.
    SettingsScene* getBackGroundLayer();

    // A white label with `text` centred at (x, y), then a check box with its
    // top-left at (x + 250, y - 55), selected when `on`.
    eng::CheckBox* addCheckBox(float x, float y, bool on, eng::String* text, int tag);

    void selectedStateEvent(eng::Object* sender);
    void slidervalueChanged(eng::Object* sender, eng::Slider::EventType event);
    void cardbackground(eng::Object* sender);
    // Marks card back `index` and stores it; an index that is no card back marks none.
    void showSelectedCard(int index);
    void showConsent(eng::Object* sender);
    void menuCloseCallback(eng::Object* sender);

    float effectVolume = 0;
    float musicVolume = 0;
    eng::RefPtr<eng::Array> cardBackButtons;  // eng::MenuItemImage, tag k = card back k

    eng::CheckBox* soundCheckBox = nullptr;
    eng::Slider* musicSlider = nullptr;
    eng::Slider* effectsSlider = nullptr;
    eng::Sprite* board = nullptr;  // the dialog's background picture

private:
    void takeTouchesOnTheBoard();
    eng::Label* addSettingLabel(float x, float y, const char* text);
    eng::Slider* addVolumeSlider(float centreX, float top, float value, int tag);
    // Once the close button is pressed the dialog is on its way out: every press is ignored.
    bool closing = false;
};
