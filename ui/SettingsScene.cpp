/*
 * Lays out the settings dialog and passes each change of sound, volume or card back on to the
 * shared game data as it happens. init does only the base set-up; getBackGroundLayer, called
 * separately, reads the current values and adds the controls. The callbacks tell the controls
 * apart by tag. The two volumes are also kept in the dialog, so that closing can write them once
 * more. Closing sets a flag that makes later callbacks return at once while the dialog zooms out.
 */
#include "ui/SettingsScene.h"

#include <string>

#include "cards/CardNames.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"

namespace {

constexpr float CLOSE_BUTTON_SCALE = 0.9f;
constexpr float LABEL_SIZE_UNITS = 0.6f;
// Text is right-aligned in this box, which is centred on the label's position, so it ends 150 to
// the right of x.
const eng::Size LABEL_BOX(300, 70);
// From the label's centre to the box picture's top-left corner: a label at (150, 130) has its
// check box at (400, 75).
constexpr float CHECK_BOX_SHIFT_X = 250, CHECK_BOX_SHIFT_Y = -55;
constexpr float CARD_BACK_BUTTON_SCALE = 1.2f;
constexpr float CARD_BACK_SPACING = 100;
constexpr const char* CARD_BACK_OFF = "cardblockoff.png";
constexpr const char* CARD_BACK_ON = "cardblockon.png";
constexpr const char* TRACK_IMAGE = "gui/Trackslider.png";
constexpr const char* PROGRESS_IMAGE = "gui/Progressslider.png";
constexpr const char* THUMB_IMAGE = "gui/Thumbslider.png";

void pressed() { gameSound::playEffect(gameSound::Effect::ButtonPressed); }

}  // namespace

SettingsScene* SettingsScene::create() { return eng::createAutoreleased<SettingsScene>(); }

bool SettingsScene::init() { return initBase(); }

// Adds a full set of controls on each call, so it is meant to run once per dialog, after init. It
// returns the dialog itself.
SettingsScene* SettingsScene::getBackGroundLayer() {
    initBase(WIDTH, HEIGHT);
    gameData* data = gameData::getData();
    // Read before the sliders are made, as these are their starting values.
    effectVolume = data->effectvol;
    musicVolume = data->musicvol;
    cardBackButtons = eng::Array::create();

    board = addGraphics(WIDTH / 2.0f - 287, HEIGHT / 2.0f - 287, "popupbg.png");
    takeTouchesOnTheBoard();
    if (eng::MenuItemImage* close = addButton(WIDTH - 20, -30, "closepressed.png", "close.png", "closepressed.png",
                                              [this](eng::Object* sender) { menuCloseCallback(sender); }))
        close->setScale(CLOSE_BUTTON_SCALE);

    soundCheckBox = addCheckBox(150, 130, data->sound, eng::String::create("Sound"), SOUND_TAG);

    addSettingLabel(100, 260, "Music");
    // Sliders take engine coordinates, so HEIGHT - 210 lies 210 below the panel's top edge, while
    // the label's 260 is counted from the top.
    musicSlider = addVolumeSlider(340, HEIGHT - 210, musicVolume, MUSIC_TAG);
    addSettingLabel(410, 260, "Effects");
    effectsSlider = addVolumeSlider(650, HEIGHT - 210, effectVolume, EFFECTS_TAG);

    // The tag is the card back's index, which showSelectedCard later compares and stores. The
    // buttons start at x 183, 283, 383 and so on.
    for (int k = 0; k < gameData::cardBackCount; ++k) {
        eng::MenuItemImage* button = addButton(183 + CARD_BACK_SPACING * k, 330, CARD_BACK_OFF, CARD_BACK_ON,
                                               CARD_BACK_OFF, [this](eng::Object* sender) { cardbackground(sender); });
        // A skipped button makes array positions differ from card back numbers, which is why later
        // look-ups go by tag.
        if (!button) continue;
        button->setTag(k);
        button->setScale(CARD_BACK_BUTTON_SCALE, CARD_BACK_BUTTON_SCALE);
        cardBackButtons->addObject(button);
    }
    // A second loop, so every card picture gets a higher z-order than the buttons and lies over
    // them.
    for (int k = 0; k < gameData::cardBackCount; ++k)
        addGraphics(190 + CARD_BACK_SPACING * k, 370, cards::cardBackName(k).c_str());

    if (eng::MenuItemImage* consent = addButton(WIDTH / 2.0f - 15, 575, "gui/consent.png", "gui/consent.png",
                                                "gui/consent.png", [this](eng::Object* sender) { showConsent(sender); }))
        consent->setScale(1.0f);

    // Has to come after the buttons are in the array. It also saves the selection again,
    // unchanged, when a button with that tag exists.
    showSelectedCard(data->selectedcard);
    return this;
}

// Claims touches that begin on the board picture. The point is converted to the board's own space,
// so the test stays right while the dialog is zooming or placed elsewhere.
void SettingsScene::takeTouchesOnTheBoard() {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        if (!board || !board->isVisibleInTree()) return false;
        const eng::Size size = board->getContentSize();
        return eng::Rect(0, 0, size.width, size.height).containsPoint(board->convertToNodeSpace(touch->getLocation()));
    };
    // Ranked with the dialog itself: under its own controls, over everything of the opener.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Adds a white label centred at (x, y) in design coordinates; null, with nothing added, when it
// cannot be made.
eng::Label* SettingsScene::addSettingLabel(float x, float y, const char* text) {
    eng::Label* label = eng::Label::createWithSystemFont(text, fontName, textUnit() * LABEL_SIZE_UNITS, LABEL_BOX,
                                                         eng::TextHAlignment::RIGHT, eng::TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(labelPosition(x, y));
    label->setColor(eng::Color3B::WHITE);
    label->setTextColor(eng::Color4B{255, 255, 255, 255});
    addByRule(label, nullptr);
    return label;
}

// Adds the label first and then the box. A null text gives an empty label, and the label stays
// even when the box cannot be made.
eng::CheckBox* SettingsScene::addCheckBox(float x, float y, bool on, eng::String* text, int tag) {
    addSettingLabel(x, y, text ? text->getCString() : "");
    eng::CheckBox* box = eng::CheckBox::create("gui/chekbox.png", "gui/chekboxnonfocus.png", "gui/chekboxnonfocus.png");
    if (!box) return nullptr;
    // picturePosition needs the picture's size to turn a top-left corner into an engine position.
    box->setPosition(picturePosition(x + CHECK_BOX_SHIFT_X, y + CHECK_BOX_SHIFT_Y, box->getContentSize()));
    box->setTag(tag);
    box->setCallback([this](eng::Object* sender, eng::CheckBox::EventType) { selectedStateEvent(sender); });
    if (on) box->setSelected(true);
    addByRule(box, nullptr);
    return box;
}

eng::Slider* SettingsScene::addVolumeSlider(float centreX, float top, float value, int tag) {
    eng::Slider* slider = eng::Slider::create(TRACK_IMAGE, PROGRESS_IMAGE, THUMB_IMAGE);
    if (!slider) return nullptr;
    // The anchor is the middle of the top edge, so the position means centre x and top y.
    slider->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    slider->setPosition(centreX, top);  // engine coordinates of the panel
    slider->setRange(0, 1);
    // Set after the range, so it is taken on the 0 to 1 scale, and before the callback, so the
    // starting value is not reported as a change.
    slider->setValue(value);
    slider->setTag(tag);
    slider->setValueChangedCallback(
        [this](eng::Object* sender, eng::Slider::EventType event) { slidervalueChanged(sender, event); });
    addByRule(slider, nullptr);
    return slider;
}

// Flips the stored setting and then makes the box show it, whatever state the box reported, so the
// two cannot drift apart.
void SettingsScene::selectedStateEvent(eng::Object* sender) {
    auto* box = dynamic_cast<eng::CheckBox*>(sender);
    if (closing || !box || box->getTag() != SOUND_TAG) return;
    gameData* data = gameData::getData();
    const bool on = !data->sound;
    box->setSelected(on);
    data->setSound(on);
    data->save();
    pressed();  // heard only when the sound has just come on
}

// Each change takes effect at once, and only the one value is written to the store, without a full
// save of the game data. A tag of neither slider changes nothing.
void SettingsScene::slidervalueChanged(eng::Object* sender, eng::Slider::EventType event) {
    auto* slider = dynamic_cast<eng::Slider*>(sender);
    if (closing || !slider || event != eng::Slider::EventType::VALUE_CHANGED) return;
    gameData* data = gameData::getData();
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    const float value = slider->getValue();
    switch (slider->getTag()) {
        case MUSIC_TAG:
            musicVolume = value;
            data->musicvol = value;
            store->setFloatForKey("musicvol", value);
            audio->setBackgroundMusicVolume(value);
            break;
        case EFFECTS_TAG:
            effectVolume = value;
            data->effectvol = value;
            store->setFloatForKey("effectvol", value);
            audio->setEffectsVolume(value);
            break;
        default: break;
    }
}

void SettingsScene::cardbackground(eng::Object* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (closing || !button) return;
    pressed();
    showSelectedCard(button->getTag());
}

// Goes through all the buttons, because the one chosen before has to be switched off too. With
// index 1, the button tagged 1 turns on and is saved, and the others turn off. An index no button
// carries turns them all off and saves nothing.
void SettingsScene::showSelectedCard(int index) {
    if (!cardBackButtons) return;
    for (std::size_t k = 0; k < cardBackButtons->count(); ++k) {
        auto* button = cardBackButtons->at<eng::MenuItemImage>(k);
        if (button->getTag() == index) {
            button->setNormalImage(CARD_BACK_ON);
            gameData* data = gameData::getData();
            data->selectedcard = index;
            data->save();
        } else {
            button->setNormalImage(CARD_BACK_OFF);
        }
    }
}

void SettingsScene::showConsent(eng::Object*) {
    if (closing) return;
    pressed();
    javaInvoke::ShowConsent();
}

// The flag is set first, so a second tap during the zoom-out does nothing.
void SettingsScene::menuCloseCallback(eng::Object*) {
    if (closing) return;
    closing = true;
    pressed();
    // Lets the opener take input again; a dialog without an opener skips this.
    if (popupParent) popupParent->bPopup = false;

    gameData* data = gameData::getData();
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // Writes both volumes from the dialog's own copies, even if no slider was moved.
    data->effectvol = effectVolume;
    store->setFloatForKey("effectvol", effectVolume);
    audio->setEffectsVolume(effectVolume);
    data->musicvol = musicVolume;
    store->setFloatForKey("musicvol", musicVolume);
    audio->setBackgroundMusicVolume(musicVolume);

    eng::NotificationCenter::getInstance()->postNotification(notifications::menuenabledisable,
                                                             eng::String::create("1"));
    // Comes last, as it starts the zoom-out that ends with this dialog's removal.
    removeDialogZoomed(this);
}
