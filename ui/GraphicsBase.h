#pragma once
// The base layer of every scene and dialog.
//
// Placement: the helpers take positions in the layer's own top-left design
// coordinates (x to the right from the left edge, y downward from the top edge).
// Pictures and buttons are placed by their top-left corner, labels by their centre.
//
// Parent and z-order: the last argument of each helper names the node to add to;
// the new node gets that node's number of children + 1 as z-order. With a null
// parent the node goes onto this layer with z-order zCounter, which then grows by one.
//
// Modal dialogs: an opener sets bPopup while its dialog is on screen (handlers of
// the opener return at once while it is set); the dialog knows its opener through
// popupParent and closes with removeDialogZoomed.
#include <functional>
#include <string>

#include "cards/PicturePlacer.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace eng {
class MenuItemImage;
class PictureSet;
class Sprite;
}  // namespace eng

class GraphicsBase : public eng::Layer, public cards::PicturePlacer {
public:
    using ButtonCallback = std::function<void(eng::Object* sender)>;

    static constexpr const char* fontName = "Arial Bold";       // every label and bubble
    static constexpr const char* BMfontName = "fonts/fnt.fnt";  // addBMLabel
    static constexpr const char* advertFontFile = "fonts/advertregular.ttf";

    // A plain layer initialised by the engine layer alone; callers then give it
    // its panel size with initBase(width, height).
    static GraphicsBase* create();

    GraphicsBase();
    ~GraphicsBase() override;

    // The text size unit U: design width / 480 * 21 (56 at 1280 points).
    static float textUnit();

    // Full-screen set-up: engine layer, back key, visible size and origin, ratios.
    bool initBase();
    // Panel set-up: a width x height panel anchored at its bottom-left corner,
    // placement ratios 1; helper positions are relative to its top-left corner.
    bool initBase(float width, float height);

    // A one-item menu at (0, 0) holding a button whose picture's top-left is at (x, y).
    eng::MenuItemImage* addButton(float x, float y, const char* normalImage, const char* selectedImage,
                                  const char* disabledImage, const ButtonCallback& callback,
                                  eng::Node* parent = nullptr);
    // A picture with its top-left at (x, y), scaled by the placement ratios.
    eng::Sprite* addGraphics(float x, float y, const char* file, eng::Node* parent = nullptr) override;
    // A centred system-font label at (x, y) of size * 1.1 points; fontFile counts
    // only when it is exactly advertFontFile, any other name gives fontName.
    eng::Label* addLabel(float x, float y, const char* text, const char* fontFile, int size,
                         eng::Node* parent = nullptr);
    // The same in fontName.
    eng::Label* addLabel(float x, float y, const char* text, int size, eng::Node* parent = nullptr);
    // A bitmap-font label centred at (x, y), scaled by size / U.
    eng::BMFontLabel* addBMLabel(float x, float y, const char* text, int size, eng::Node* parent = nullptr);

    // A white message that rises rise + 50 points over 3 s above everything, then
    // goes; a new one replaces the one on screen.
    eng::Label* showMessageBubble(float x, float y, const char* text, int size, float rise);
    // End of a message bubble: removes it and forgets it.
    void removeMessageBubble1(eng::Node* node);

    // Opens `dialog` over this layer, centred, with z-order `zOrder`, zooming in
    // 0.1 -> 1.2 (0.2 s) -> 1.0 (0.1 s). Does nothing and returns false while a
    // dialog of this layer is already open.
    bool showDialogZoomed(GraphicsBase* dialog, int zOrder);
    // The same with the dialog's bottom-left corner at `position` (engine coordinates).
    bool showDialogZoomed(GraphicsBase* dialog, int zOrder, const eng::Vec2& position);
    // Closes a dialog: its opener takes input again at once; it zooms to 0.1 in 0.3 s, then goes.
    void removeDialogZoomed(GraphicsBase* dialog);
    // End of the zoom-out: removes the dialog from its parent.
    void removeDialogZoomedDone(eng::Node* node);

    // Unregisters `observer` from every name of observedNames, last first.
    void removeCallback();

    // Text to store in an online score backup.
    virtual std::string getBackupData();
    // Takes back a backup; true when it was accepted.
    virtual bool restoreData(std::string data);
    // Score notification hook.
    virtual void notificationScore(int value, std::string object);

    // Engine position of a picture of `contentSize` whose top-left is at (x, y).
    eng::Vec2 picturePosition(float x, float y, const eng::Size& contentSize) const;
    // Engine position of a label centred at (x, y).
    eng::Vec2 labelPosition(float x, float y) const;
    // Adds `node` by the parent and z-order rule.
    void addByRule(eng::Node* node, eng::Node* parent);

    int screenWidth = 0;
    int screenHeight = 0;
    float ratioX = 1;
    float ratioY = 1;
    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    float layerWidth = 0;
    float layerHeight = 0;
    int zCounter = 0;
    bool bPopup = false;
    GraphicsBase* popupParent = nullptr;
    // Names (eng::String) this layer observes with `observer` as the target
    // pointer; they are unregistered on destruction.
    eng::RefPtr<eng::Array> observedNames;
    eng::Object* observer = nullptr;
    eng::RefPtr<eng::Label> messageBubble;

private:
    // A game table's dialog pictures, made ready before it opens one.
    eng::RefPtr<eng::PictureSet> dialogPictures;

    void setUpPlacement(float width, float height, bool wholePanel);
    static void addBubbleShadow(eng::Label* bubble);
};
