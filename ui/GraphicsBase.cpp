/*
 * Gives layers a common way to place pictures, labels and buttons, show a rising message and open
 * a dialog over themselves. One of the two initBase forms must run first: it sets the origin, size
 * and ratios that the add methods use to turn coordinates measured from the top left, y downwards,
 * into the scene's, y upwards. showDialogZoomed and removeDialogZoomed work as a pair around the
 * opener's bPopup flag, which admits one dialog at a time. The destructor unregisters observers,
 * drops the children and then sweeps the texture cache.
 */
#include "ui/GraphicsBase.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/ExitLayer.h"
#include "ui/GameTable.h"

namespace {

constexpr float labelSizeFactor = 1.1f;
constexpr int bubbleZOrder = 15000;
constexpr float bubbleRiseExtra = 50;
constexpr float bubbleRiseTime = 3.0f;
// A message is white and may pass over white cards: a dark copy of its text
// just below and to the right keeps it readable on any background.
constexpr float bubbleShadowOffset = 0.06f;  // of the font size
constexpr uint8_t bubbleShadowOpacity = 170;
// A dialog opens from a tenth of its size to 1.2 times in 0.2 s and settles to full size in
// another 0.1 s; closing shrinks it back to a tenth.
constexpr float dialogStartScale = 0.1f;
constexpr float dialogOvershootScale = 1.2f;
constexpr float dialogOvershootTime = 0.2f;
constexpr float dialogSettleTime = 0.1f;
constexpr float dialogCloseTime = 0.3f;

// Callers pass C strings straight from their tables; a null one means "none".
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// Keeps a node alive until the end of the frame, so that it may be removed from
// its parent by one of its own actions.
void removeFromParentSafely(eng::Node* node) {
    if (!node) return;
    // The pair leaves the reference count balanced: the autorelease pool gives back what retain
    // took, but only after the running action has returned.
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

}  // namespace

GraphicsBase* GraphicsBase::create() { return eng::createAutoreleased<GraphicsBase>(); }

GraphicsBase::GraphicsBase() : observedNames(eng::Array::create()) {}

GraphicsBase::~GraphicsBase() {
    // Let go before the texture sweep at the end, so that the set itself no longer has a claim on
    // its pictures by then.
    dialogPictures.reset();
    // Covers the registrations made under the stored observer, which need not be this layer; the
    // call after it covers those made under this layer itself.
    removeCallback();
    // A subclass that registered without naming its observer must not be called
    // after it is gone.
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    // The children go first, so that the textures only they used are unused now.
    removeAllChildrenWithCleanup(true);
    // Comes last because it works on the cache shared by the whole program and drops what nobody
    // uses at this moment.
    eng::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

float GraphicsBase::textUnit() {
    // The font size that counts as one unit, in proportion to the window: 21 at a width of 480, 42
    // at 960. addBMLabel divides by it to get a scale.
    return eng::Director::getInstance()->getWinSize().width * 21.0f / 480.0f;
}

// For layers that fill the visible screen. Call it once the object is fully constructed: inside
// this class's constructor the cast to GameTable would yield null and no dialog pictures would be
// prepared.
bool GraphicsBase::initBase() {
    if (!eng::Layer::init()) return false;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    setUpPlacement(visible.width, visible.height, false);
    // A game table may open its pause, result or exit dialog at any moment: the
    // renderer makes the dialog's pictures ready in idle time, not in its first frame.
    if (const auto* table = dynamic_cast<const GameTable*>(this))
        dialogPictures = eng::PictureSet::create(ExitLayer::pictureNames(table->dialogAnswers()));
    return true;
}

// For panels of a fixed size, such as a dialog. It prepares no dialog pictures, and its anchor
// stays at the corner until showDialogZoomed moves it to the middle.
bool GraphicsBase::initBase(float width, float height) {
    if (!eng::Layer::init()) return false;
    setUpPlacement(width, height, true);
    setContentSize(eng::Size(width, height));
    setAnchorPoint(eng::Vec2(0, 0));
    return true;
}

// Starts the layer's state afresh, so a second call forgets the opener, clears bPopup and numbers
// new children from zero again.
void GraphicsBase::setUpPlacement(float width, float height, bool panel) {
    setKeyboardEnabled(true);
    zCounter = 0;
    bPopup = false;
    popupParent = nullptr;
    eng::Director* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    screenWidth = static_cast<int>(width);
    screenHeight = static_cast<int>(height);
    if (panel) {
        // A panel uses its size cut to whole units and is never stretched, so its coordinates are
        // plain panel units.
        layerWidth = static_cast<float>(screenWidth);
        layerHeight = static_cast<float>(screenHeight);
        ratioX = ratioY = 1;
    } else {
        layerWidth = width;
        layerHeight = height;
        // Differs from 1 only when the size has a fraction: 1280.5 becomes 1280 / 1280.5, a little
        // under 1. The test avoids dividing by zero.
        ratioX = width > 0 ? screenWidth / width : 1;
        ratioY = height > 0 ? screenHeight / height : 1;
    }
}

// Takes the picture's top left corner and returns its centre, to match the centred anchors. On a
// panel 533 high with the origin at zero, a 100 by 40 picture at (10, 20) lands at (60, 493).
eng::Vec2 GraphicsBase::picturePosition(float x, float y, const eng::Size& contentSize) const {
    return {visibleOrigin.x + (contentSize.width * 0.5f + x) * ratioX,
            visibleOrigin.y + layerHeight - (contentSize.height * 0.5f + y) * ratioY};
}

// Unlike a picture, a label is placed by its centre, so its size plays no part and longer text
// grows to both sides.
eng::Vec2 GraphicsBase::labelPosition(float x, float y) const {
    return {visibleOrigin.x + x * ratioX, visibleOrigin.y + layerHeight - y * ratioY};
}

// Later additions lie on top. Under a given parent the order comes from its child count, so a
// third child gets 3; otherwise the layer's own counter is used and advanced.
void GraphicsBase::addByRule(eng::Node* node, eng::Node* parent) {
    if (parent) {
        parent->addChild(node, static_cast<int>(parent->getChildrenCount()) + 1);
    } else {
        addChild(node, zCounter);
        ++zCounter;
    }
}

eng::MenuItemImage* GraphicsBase::addButton(float x, float y, const char* normalImage, const char* selectedImage,
                                            const char* disabledImage, const ButtonCallback& callback,
                                            eng::Node* parent) {
    eng::MenuItemImage* item =
        eng::MenuItemImage::create(text(normalImage), text(selectedImage), text(disabledImage), callback);
    // Callers must expect null here, for instance when they go on to name or tag the button.
    if (!item) return nullptr;
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    item->setPosition(picturePosition(x, y, item->getContentSize()));
    // Each button has a menu of its own at (0, 0), so the item's position can be given directly in
    // layer coordinates. The menu is what joins the parent; the returned item belongs to it.
    eng::Menu* menu = eng::Menu::createWithItem(item);
    menu->setPosition(0, 0);
    addByRule(menu, parent);
    return item;
}

eng::Sprite* GraphicsBase::addGraphics(float x, float y, const char* file, eng::Node* parent) {
    eng::Sprite* sprite = eng::Sprite::create(text(file));
    if (!sprite) return nullptr;
    // The ratios are applied to the sprite and again in picturePosition, which expects the
    // unscaled content size; passing a scaled size would count them twice.
    sprite->setScale(ratioX, ratioY);
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(picturePosition(x, y, sprite->getContentSize()));
    addByRule(sprite, parent);
    return sprite;
}

eng::Label* GraphicsBase::addLabel(float x, float y, const char* labelText, const char* fontFile, int size,
                                   eng::Node* parent) {
    // The advert font is the one file name that is honoured. Another name, or null, falls back to
    // fontName.
    const bool advertFont = fontFile && std::strcmp(fontFile, advertFontFile) == 0;
    // The size is enlarged by a tenth: a request for 33 makes a label of 36.3.
    eng::Label* label = eng::Label::createWithSystemFont(text(labelText), advertFont ? advertFontFile : fontName,
                                                         size * labelSizeFactor, eng::Size::ZERO,
                                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(labelPosition(x, y));
    addByRule(label, parent);
    return label;
}

eng::Label* GraphicsBase::addLabel(float x, float y, const char* labelText, int size, eng::Node* parent) {
    return addLabel(x, y, labelText, fontName, size, parent);
}

eng::BMFontLabel* GraphicsBase::addBMLabel(float x, float y, const char* labelText, int size, eng::Node* parent) {
    eng::BMFontLabel* label =
        eng::BMFontLabel::create(text(labelText), BMfontName, 0, eng::TextHAlignment::LEFT, eng::Vec2::ZERO);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(labelPosition(x, y));
    addByRule(label, parent);
    // The bitmap font is made at its own size and scaled to fit: at a window width of 960 a size
    // of 105 gives 105 / 42 = 2.5.
    label->setScale(size / textUnit());
    return label;
}

eng::Label* GraphicsBase::showMessageBubble(float x, float y, const char* bubbleText, int size, float rise) {
    // One message at a time: a new one takes the old one off at once, without waiting for its rise
    // to end.
    if (messageBubble) {
        messageBubble->removeFromParent();
        messageBubble.reset();
    }
    // Naming this layer as the parent orders the label by child count and leaves zCounter
    // untouched, so messages do not shift the numbering of later items.
    eng::Label* bubble = addLabel(x, y, bubbleText, fontName, size, this);
    if (!bubble) return nullptr;
    bubble->setColor(eng::Color3B::WHITE);
    bubble->setTextColor(eng::Color4B{255, 255, 255, 255});
    bubble->setLocalZOrder(bubbleZOrder);
    bubble->setGlobalZOrder(bubbleZOrder);
    addBubbleShadow(bubble);
    messageBubble = bubble;
    // Rises by the caller's distance plus 50 over three seconds, so a rise of 30 moves it 80, and
    // then removes itself.
    bubble->runAction(eng::Sequence::create(eng::MoveBy::create(bubbleRiseTime, eng::Vec2(0, rise + bubbleRiseExtra)),
                                            eng::CallFuncN::create([this](eng::Node* node) {
                                                removeMessageBubble1(node);
                                            })));
    return bubble;
}

// The shadow is a child of the message, so it moves and disappears with it. If it cannot be made,
// the message is shown without one.
void GraphicsBase::addBubbleShadow(eng::Label* bubble) {
    eng::Label* shadow =
        eng::Label::createWithSystemFont(bubble->getString(), bubble->getSystemFontName(), bubble->getSystemFontSize(),
                                         bubble->getDimensions(), bubble->getHorizontalAlignment(),
                                         bubble->getVerticalAlignment());
    if (!shadow) return;
    shadow->setName("shadow");
    shadow->setTextColor(eng::Color4B{0, 0, 0, 255});
    shadow->setColor(eng::Color3B::BLACK);
    shadow->setOpacity(bubbleShadowOpacity);
    shadow->setAnchorPoint(bubble->getAnchorPoint());
    // At least one unit, so that small text still shows an edge: size 36.3 gives about 2.2, while
    // size 10 would give 0.6 and gets 1.
    const float offset = std::max(1.0f, bubble->getSystemFontSize() * bubbleShadowOffset);
    // A child's position counts from its parent's corner, so the parent's anchor point has to be
    // added for the two texts to line up.
    shadow->setPosition(bubble->getAnchorPointInPoints() + eng::Vec2(offset, -offset));
    // Drawn just before the text (a child below zero), in the same global layer.
    shadow->setGlobalZOrder(bubbleZOrder);
    bubble->addChild(shadow, -1);
}

void GraphicsBase::removeMessageBubble1(eng::Node* node) {
    // Called from the message's own action, so the node must outlive its removal; that also keeps
    // the comparison below valid.
    removeFromParentSafely(node);
    // Forgets the message only if it is still the current one, so a newer message keeps its
    // reference.
    if (messageBubble.get() == node) messageBubble.reset();
}

bool GraphicsBase::showDialogZoomed(GraphicsBase* dialog, int zOrder) {
    if (!dialog) return false;
    // Works out the lower left corner that centres the dialog: on a 1280 by 720 layer a 723 by 533
    // dialog goes to (279, 94), with halves rounded down.
    return showDialogZoomed(dialog, zOrder,
                            eng::Vec2(static_cast<float>(screenWidth / 2 - dialog->screenWidth / 2),
                                      static_cast<float>(screenHeight / 2 - dialog->screenHeight / 2)));
}

bool GraphicsBase::showDialogZoomed(GraphicsBase* dialog, int zOrder, const eng::Vec2& position) {
    // On false the dialog has not been added or changed, and whoever made it still has to deal
    // with it.
    if (!dialog || bPopup) return false;
    bPopup = true;
    dialog->popupParent = this;
    dialog->setPosition(position);
    addChild(dialog, zOrder);
    // Moves the pivot to the middle, so the dialog grows from its centre and not from a corner.
    dialog->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    dialog->setScale(dialogStartScale);
    dialog->runAction(eng::Sequence::create(eng::ScaleTo::create(dialogOvershootTime, dialogOvershootScale),
                                            eng::ScaleTo::create(dialogSettleTime, 1.0f)));
    return true;
}

namespace {

// A dialog that has answered takes no more touches while it zooms out: they go
// to the table below.
void disableMenus(eng::Node* node) {
    // Searches the whole subtree, because buttons can sit under a parent other than the dialog
    // itself.
    if (auto* menu = dynamic_cast<eng::Menu*>(node)) menu->setEnabled(false);
    for (eng::Node* child : node->getChildren()) disableMenus(child);
}

}  // namespace

// May be called by the dialog on itself, as ExitLayer does. The opener's flag is cleared at once,
// so it can open another dialog while this one is still shrinking.
void GraphicsBase::removeDialogZoomed(GraphicsBase* dialog) {
    if (!dialog) return;
    if (dialog->popupParent) dialog->popupParent->bPopup = false;
    disableMenus(dialog);
    // Stops an opening zoom that is still running, which would otherwise compete with the closing
    // one over the scale.
    dialog->stopAllActions();
    dialog->runAction(eng::Sequence::create(
        eng::ScaleTo::create(dialogCloseTime, dialogStartScale),
        eng::CallFuncN::create(removeFromParentSafely)));  // the closer may be gone by then
}

void GraphicsBase::removeDialogZoomedDone(eng::Node* node) { removeFromParentSafely(node); }

void GraphicsBase::removeCallback() {
    if (!observedNames || observedNames->empty() || !observer) return;
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    // Runs from the end so that removing an entry does not shift those still to come. The test
    // comes before the decrement, which lets the unsigned index stop cleanly at zero.
    for (std::size_t i = observedNames->count(); i-- > 0;) {
        if (auto* observedName = dynamic_cast<eng::String*>(observedNames->objectAtIndex(i))) {
            centre->removeObserver(observer, observedName->str());
        }
        // Entries are dropped even if they are not strings, so the list ends up empty and a second
        // call returns early.
        observedNames->removeObjectAtIndex(i);
    }
}

// The base layer has nothing to save.
std::string GraphicsBase::getBackupData() { return std::string(); }

// Ignores its argument and reports success, so the empty string from getBackupData is accepted
// too.
bool GraphicsBase::restoreData(std::string /*data*/) { return true; }

void GraphicsBase::notificationScore(int /*value*/, std::string /*object*/) {}
